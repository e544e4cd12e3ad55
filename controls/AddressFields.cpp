/*
 * Gives the address fields of every dialog their shared Enter handling and fills the postcode or
 * town box from the other through plz.mdb. CompletePlz and CompleteOrt act only when the source
 * box has text and the target box is empty. They let the lookup fill the target's list and pass a
 * single-hit result to showFound, which sets the text, focus and caret.
 */
#include "controls/AddressFields.h"

#include "base/Globals.h"
#include "controls/CMyComboBox.h"
#include "controls/ComboItems.h"
#include "store/PlzSuche.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace controls {

namespace {

// A value the program puts into a box is never cut by the box's input limit, which bounds typing only.
void showFound(CMyComboBox* combo, const QString& found) {
    // If the found text is longer than the line edit's limit, the limit is raised first, because
    // setEditText would otherwise cut the text to the limit.
    if (QLineEdit* edit = combo->lineEdit(); edit && found.size() > edit->maxLength())
        edit->setMaxLength(int(found.size()));
    combo->setEditText(found);
    combo->setFocus();
    if (combo->lineEdit())
        combo->lineEdit()->end(false);
}

} // namespace

bool IsEnterKey(const QKeyEvent* event) {
    const auto modifiers = event->modifiers();
    // Return counts only with no modifier at all, so Shift+Return or Ctrl+Return gives false.
    if (event->key() == Qt::Key_Return)
        return modifiers == Qt::NoModifier;
    // Keypad Enter carries KeypadModifier, so it counts alone or with that flag; any other
    // combination gives false.
    return event->key() == Qt::Key_Enter && (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier);
}

bool SwallowEnter(QKeyEvent* event) {
    if (!IsEnterKey(event))
        return false;
    event->accept();
    return true;
}

QString PlzDatabasePath() {
    return WithTrailingSlash(ProgramFolder) + QStringLiteral("PDB/plz.mdb");
}

void CompletePlz(CMyComboBox* plz, CMyComboBox* ort) {
    const QString town = ort->currentText();
    // Nothing happens when the town is empty or the postcode already holds text, so a typed
    // postcode is never replaced.
    if (town.isEmpty() || !plz->currentText().isEmpty())
        return;
    QString found;
    ComboItems list(plz);
    // Only a result of 1 puts the found value into the box; any other result leaves the box text
    // as it was.
    if (PlzZuOrtSuchen(PlzDatabasePath(), QStringLiteral("PLZ"), town, found, &list) == 1)
        showFound(plz, found);
}

void CompleteOrt(CMyComboBox* plz, CMyComboBox* ort) {
    const QString code = plz->currentText();
    if (code.isEmpty() || !ort->currentText().isEmpty())
        return;
    QString found;
    ComboItems list(ort);
    if (OrtZuPlzSuchen(PlzDatabasePath(), QStringLiteral("PLZ"), code, found, &list) == 1)
        showFound(ort, found);
}

} // namespace controls
