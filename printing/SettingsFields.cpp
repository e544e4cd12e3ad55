#include "printing/SettingsFields.h"

#include "base/Clock.h"
#include "base/Globals.h"
#include "controls/CMyComboBox.h"
#include "store/ComboBoxList.h"
#include "store/PlzSuche.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSignalBlocker>
#include <QTextCursor>

#include <algorithm>

namespace printing::settings {

namespace {

// The list of a combo box as the postal-code look-ups fill it, sorted as the address fields keep it; what the
// user typed into the box stays.
class ComboList : public ComboBoxList {
public:
    explicit ComboList(QComboBox* combo) : m_combo(combo), m_text(combo->currentText()) {}
    ~ComboList() override = default;
    void clearItems() override {
        const QSignalBlocker block(m_combo);
        m_combo->clear();
        keepText();
    }
    void addItem(const QString& text) override {
        const QSignalBlocker block(m_combo);
        int at = 0;
        while (at < m_combo->count() && QString::compare(m_combo->itemText(at), text, Qt::CaseInsensitive) <= 0)
            ++at;
        m_combo->insertItem(at, text);
        m_combo->setCurrentIndex(-1);
        keepText();
    }

private:
    void keepText() {
        if (m_combo->isEditable() && m_combo->currentText() != m_text)
            m_combo->setEditText(m_text);
    }

    QComboBox* m_combo;
    QString m_text;
};

void showFound(CMyComboBox* combo, const QString& found) {
    combo->setEditText(found);
    combo->setFocus();
    if (combo->lineEdit())
        combo->lineEdit()->end(false);
}

// The days the calendar picker can show.
const QDate kFirstCalendarDay(1850, 4, 15);
const QDate kLastCalendarDay(2030, 6, 5);

int number(const QString& text) {
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? value : 0;
}

} // namespace

bool IsEnterKey(const QKeyEvent* event) {
    const auto modifiers = event->modifiers();
    if (event->key() == Qt::Key_Return)
        return modifiers == Qt::NoModifier;
    return event->key() == Qt::Key_Enter && (modifiers == Qt::NoModifier || modifiers == Qt::KeypadModifier);
}

void LimitPlainText(QPlainTextEdit* edit, int limit) {
    QObject::connect(edit, &QPlainTextEdit::textChanged, edit, [edit, limit]() {
        const QString text = edit->toPlainText();
        if (text.size() <= limit)
            return;
        // Cut what went beyond the limit where it was typed or pasted: just before the caret, or at the end
        // when the text was set as a whole.
        const int excess = int(text.size()) - limit;
        QTextCursor cursor = edit->textCursor();
        int end = cursor.position();
        if (end < excess)
            end = int(text.size());
        cursor.setPosition(end - excess);
        cursor.setPosition(end, QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        edit->setTextCursor(cursor);
    });
}

void LimitCombo(QComboBox* combo, int limit) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    if (combo->lineEdit())
        combo->lineEdit()->setMaxLength(limit);
}

QString PlainText(const QPlainTextEdit* edit) {
    return edit->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
}

void SetPlainText(QPlainTextEdit* edit, const QString& text) {
    edit->setPlainText(QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
}

void ShowStoredText(QPlainTextEdit* edit, const QString& text) {
    const QSignalBlocker noLimit(edit);
    SetPlainText(edit, text);
}

QString PlzDatabasePath() {
    return WithTrailingSlash(ProgramFolder) + QStringLiteral("PDB/plz.mdb");
}

void CompletePlz(CMyComboBox* plz, CMyComboBox* ort) {
    const QString town = ort->currentText();
    if (town.isEmpty() || !plz->currentText().isEmpty())
        return;
    QString found;
    ComboList list(plz);
    if (PlzZuOrtSuchen(PlzDatabasePath(), QStringLiteral("PLZ"), town, found, &list) == 1)
        showFound(plz, found);
}

void CompleteOrt(CMyComboBox* plz, CMyComboBox* ort) {
    const QString code = plz->currentText();
    if (code.isEmpty() || !ort->currentText().isEmpty())
        return;
    QString found;
    ComboList list(ort);
    if (OrtZuPlzSuchen(PlzDatabasePath(), QStringLiteral("PLZ"), code, found, &list) == 1)
        showFound(ort, found);
}

QDate CalendarStart(const QString& text) {
    if (text.size() == 10) {
        const QDate date(number(text.mid(6, 4)), number(text.mid(3, 2)), number(text.mid(0, 2)));
        if (date.isValid() && date >= kFirstCalendarDay && date <= kLastCalendarDay)
            return date;
    }
    return Clock::TodayUtc();
}

} // namespace printing::settings
