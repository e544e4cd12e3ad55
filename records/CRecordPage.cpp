/*
 * Shared machinery of the record pages. Each page binds book fields to members and controls, and
 * keeps three copies of its block: the row in the book, the members, and the controls' texts.
 * m_stored holds the block as last read or written and lets writeMembers skip an unchanged block.
 * m_shown holds the controls' texts as last shown and lets hasUnsavedInput spot typing. create
 * runs the page's OnInitDialog once and then takes the shown snapshot. Static helpers read and set
 * control texts, limit fields, open the calendar, complete postal codes and towns, and load pick
 * lists.
 */
#include "records/CRecordPage.h"

#include "base/Clock.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/AddressFields.h"
#include "controls/CDateEdit.h"
#include "controls/CKalender.h"
#include "controls/CMyComboBox.h"
#include "controls/ComboItems.h"
#include "controls/PickListCombo.h"
#include "platform/ui/Ui.h"
#include "records/CAdr_Kunde_neu.h"
#include "records/EntryForm.h"
#include "resources/StringTable.h"
#include "store/PlzSuche.h"

#include <QComboBox>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>

// The Qt::Widget flag embeds this dialog as a child widget instead of a separate window.
CRecordPage::CRecordPage(QWidget* parent) : QDialog(parent, Qt::Widget) {}

CRecordPage::~CRecordPage() = default;

void CRecordPage::create() {
    // A second call does nothing, so limits, locks and presets are set once.
    if (m_created)
        return;
    m_created = true;
    OnInitDialog();
    // This snapshot comes after OnInitDialog so that presets such as today's date are not counted
    // as typed.
    markShown();
}

void CRecordPage::onCommand(int) {}

void CRecordPage::keyPressEvent(QKeyEvent* event) {
    if (controls::SwallowEnter(event))
        return;
    // Ignoring the key passes it on to the sheet. QDialog::keyPressEvent would instead reject this
    // page on Escape.
    event->ignore();
}

QString CRecordPage::controlText(const QWidget* control) {
    if (auto* edit = qobject_cast<const QLineEdit*>(control))
        return edit->text();
    if (auto* combo = qobject_cast<const QComboBox*>(control))
        return combo->currentText();
    // Multi-line texts are stored with CR LF line ends.
    if (auto* text = qobject_cast<const QPlainTextEdit*>(control))
        return text->toPlainText().replace(QLatin1Char('\n'), QStringLiteral("\r\n"));
    // A control of any other type reads as empty.
    return {};
}

namespace {

// The dynamic property that holds a multi-line edit's limit, in stored characters.
constexpr char kTextLimit[] = "textLimit";

// A multi-line text's length as the book stores it: each line break is CR LF, two characters.
int storedLength(const QString& plainText) {
    // Example: "a\nb" has 3 characters and one '\n', giving 4, the same length as "a\r\nb".
    return int(plainText.size() + plainText.count(QLatin1Char('\n')));
}

// Limits bound typing only: a text the program puts into a field (a loaded entry, a picked customer, a
// completion) is shown whole, so storing the form never cuts it short.
void makeRoomFor(QLineEdit* edit, const QString& text) {
    // Example: with a limit of 128 and a loaded name of 150 characters, the limit becomes 150. A
    // null edit, as from a non-editable combo box, is skipped.
    if (edit && text.size() > edit->maxLength())
        edit->setMaxLength(int(text.size()));
}

} // namespace

QWidget* CRecordPage::initialFocus() const {
    // The walk follows the focus chain from the page and stops when the chain returns to it.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // isAncestorOf skips widgets of the chain that lie outside this page.
        if (isAncestorOf(w) && w->isEnabled() && w->isVisibleTo(this) && (w->focusPolicy() & Qt::TabFocus))
            return w;
    }
    return nullptr;
}

void CRecordPage::setControlText(QWidget* control, const QString& text) {
    // Date controls are tested first so that they show the text through showStored.
    if (auto* date = qobject_cast<CDateEdit*>(control)) {
        date->showStored(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(control)) {
        makeRoomFor(edit, text);
        edit->setText(text);
    } else if (auto* combo = qobject_cast<QComboBox*>(control)) {
        makeRoomFor(combo->lineEdit(), text);
        combo->setEditText(text);
    } else if (auto* plain = qobject_cast<QPlainTextEdit*>(control)) {
        // The book's CR LF line ends are shown as '\n'. controlText converts them back.
        const QString shown = QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        const QVariant limit = plain->property(kTextLimit);
        // The limit is raised only where limitPlainText set one. Example: limit 254 and a loaded
        // text of 300 stored characters give a limit of 300.
        if (limit.isValid() && storedLength(shown) > limit.toInt())
            plain->setProperty(kTextLimit, storedLength(shown));
        plain->setPlainText(shown);
    }
}

void CRecordPage::takeRow(const CWaffenDaten& row) {
    for (const Binding& b : m_bindings)
        *b.member = row.value(b.field);
    markStored();
}

void CRecordPage::showRow(const CWaffenDaten& row, std::initializer_list<const QWidget*> onlyWhenSet) {
    // The previous stored list is copied before takeRow replaces it.
    const std::vector<QString> before = m_stored;
    takeRow(row);
    // A page never created has no shown list. Building one keeps m_shown[i] in range.
    if (m_shown.size() != m_bindings.size())
        markShown();
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        const Binding& b = m_bindings[i];
        if (b.member->isEmpty() && std::find(onlyWhenSet.begin(), onlyWhenSet.end(), b.control) != onlyWhenSet.end())
            continue;
        const bool typed = controlText(b.control) != m_shown[i];
        // Typing is kept only while the book still holds what was last read there. Example: a
        // street typed on a removal page without a buyer's name is not written and survives the
        // reload. If the book changed in between, the book's value wins. On a first read, before
        // is empty, so the row always wins.
        if (typed && i < before.size() && before[i] == *b.member)
            continue;
        setControlText(b.control, *b.member);
        // The text is recorded as the control reports it, so a control that alters the text on
        // display is not later taken for typing.
        m_shown[i] = controlText(b.control);
    }
}

void CRecordPage::takeControls() {
    for (const Binding& b : m_bindings)
        *b.member = controlText(b.control);
}

void CRecordPage::putMembers(CWaffenDaten& row) const {
    for (const Binding& b : m_bindings)
        row.setValue(b.field, *b.member);
}

void CRecordPage::markStored() {
    m_stored.clear();
    for (const Binding& b : m_bindings)
        m_stored.push_back(*b.member);
}

void CRecordPage::markShown() {
    m_shown.clear();
    for (const Binding& b : m_bindings)
        m_shown.push_back(controlText(b.control));
}

bool CRecordPage::hasUnsavedInput() const {
    // Before create, or before any snapshot, the page reports nothing typed.
    if (!m_created || m_shown.size() != m_bindings.size())
        return false;
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        if (controlText(m_bindings[i].control) != m_shown[i])
            return true;
    }
    return false;
}

QString CRecordPage::storedValue(CWaffenDaten::Field field) const {
    // Before any read m_stored is empty, and every field reads as empty.
    for (size_t i = 0; i < m_bindings.size() && i < m_stored.size(); ++i) {
        if (m_bindings[i].field == field)
            return m_stored[i];
    }
    return {};
}

bool CRecordPage::membersUnchanged() const {
    // A block never read counts as changed, so its first write always goes.
    if (m_stored.size() != m_bindings.size())
        return false;
    for (size_t i = 0; i < m_bindings.size(); ++i) {
        if (*m_bindings[i].member != m_stored[i])
            return false;
    }
    return true;
}

void CRecordPage::writeMembers(int block) {
    // A block the dealer did not change is not written: opening or storing a sheet never rewrites a
    // stored value, and a locked block is never written at all.
    if (!membersUnchanged()) {
        CWaffenDaten row;
        putMembers(row);
        // block must lie in 0..4: it indexes this five-flag array.
        int flags[5] = {0, 0, 0, 0, 0};
        flags[block] = 1;
        row.Write(BookPath, Position, flags[0], flags[1], flags[2], flags[3], flags[4]);
        // After the write, the same members count as unchanged, so the next store skips them.
        markStored();
    }
    markShown();
}

CWaffenDaten CRecordPage::readRow() const {
    CWaffenDaten row;
    row.Read(BookPath, Position);
    return row;
}

void CRecordPage::limitCombo(QComboBox* combo, int limit) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    CompleteByPopup(combo);
    // A non-editable combo box has no line edit and gets no limit.
    if (combo->lineEdit())
        combo->lineEdit()->setMaxLength(limit);
}

void CRecordPage::limitPlainText(QPlainTextEdit* edit, int limit) {
    edit->setProperty(kTextLimit, limit);
    // The edit is the context object, so the connection ends with the edit.
    connect(edit, &QPlainTextEdit::textChanged, edit, [edit]() {
        const int allowed = edit->property(kTextLimit).toInt();
        const QString text = edit->toPlainText();
        if (storedLength(text) <= allowed) {
            // A text that became shorter than a long stored one cannot grow back beyond the limit.
            edit->setProperty(kTextLimit, std::max(storedLength(text), allowed));
            return;
        }
        // Cut at the caret's line end as the book counts it: what was typed last goes.
        QString kept = text;
        // Characters are removed from the end of the whole text. A removed '\n' frees two.
        // Example: allowed 10 and "abcde\nfghi" (11) lose the 'i'.
        while (!kept.isEmpty() && storedLength(kept) > allowed)
            kept.chop(1);
        QTextCursor cursor = edit->textCursor();
        // The caret is clamped to the shortened text.
        const int at = std::min<int>(cursor.position(), int(kept.size()));
        // The blocker stops setPlainText from re-entering this handler through textChanged.
        const QSignalBlocker blocker(edit);
        edit->setPlainText(kept);
        cursor = edit->textCursor();
        cursor.setPosition(at);
        edit->setTextCursor(cursor);
    });
}

void CRecordPage::fillAnrede(QComboBox* combo) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    CompleteByPopup(combo);
    combo->clear();
    for (int id : {539, 540, 555})
        combo->addItem(resources::LoadString(id));
    combo->setCurrentIndex(0);
}

void CRecordPage::pickDate(QLineEdit* field) {
    const QDate start = CAdr_Kunde_neu::CalendarStart(field->text().left(19));
    QString chosen;
    // Only OK changes the field. Cancel leaves it as it was.
    if (ShowKalender(start.day(), start.month(), start.year(), chosen) == ui::IDOK)
        field->setText(chosen);
}

namespace {

// Puts a found text into `combo`, gives it the focus and the caret at the end.

} // namespace

void CRecordPage::completePlz(CMyComboBox* plz, CMyComboBox* ort) {
    controls::CompletePlz(plz, ort);
}

void CRecordPage::completeOrt(CMyComboBox* plz, CMyComboBox* ort) {
    controls::CompleteOrt(plz, ort);
}

namespace records {

QString TodayUtcText() {
    return Clock::TodayUtcText();
}

void LoadPickList(QComboBox* combo, const QString& fileName) {
    combo->setInsertPolicy(QComboBox::NoInsert);
    CompleteByPopup(combo);
    // The count Anzahl of section Eintrag is read from the file in DataFolder, with "0" as the
    // default. At 0 or less the box keeps its items, but the policy and completion above already
    // apply.
    if (NumberValue(ReadSettingString(QStringLiteral("Eintrag"), QStringLiteral("Anzahl"), QStringLiteral("0"),
                                      DataFolder + fileName)) <= 0)
        return;
    LoadListIntoCombo(combo, fileName);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i)
        entries << combo->itemText(i);
    SortPickList(entries);
    combo->clear();
    combo->addItems(entries);
    // No entry is preselected, and the edit text starts empty.
    combo->setCurrentIndex(-1);
    combo->setEditText(QString());
}

} // namespace records
