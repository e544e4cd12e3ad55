/*
 * A QLineEdit subclass that asks its CDateBehavior (m_rules) about every keystroke, step, paste
 * and drop, so the text only grows, digit by digit, toward a valid date and shrinks only from its
 * end. Keys pass from keyPressEvent to OnKey, then OnTyped, OnTypedChar and OnChar, and every edit
 * goes through write, a select followed by insert. The Busy guard counts the field's own edits,
 * and textChanged reaches correctOutsideChange, which corrects only changes made outside such a
 * guard. After a refused character, m_refusing makes later characters beep until a non-typing key,
 * a mouse press or focus clears it; m_typed records that the user changed the text, and the
 * functions in controls use the fields' isTypedIncomplete to find and report an unfinished date.
 */
#include "controls/CDateEdit.h"

#include "controls/ErrorReport.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"

#include <QApplication>
#include <QClipboard>
#include <QContextMenuEvent>
#include <QFocusEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

namespace {

// An empty text counts as not printable, so keys without text fall through to the base class.
bool isPrintable(const QString& text) {
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c.isPrint(); });
}

} // namespace

CDateEdit::StandardAction CDateEdit::standardAction(const QAction* action) {
    // The entries of QLineEdit's standard menu, known by their (translated) texts.
    const QString text = action->text().section(u'\t', 0, 0);
    if (text == QCoreApplication::translate("QLineEdit", "Cu&t"))
        return StandardAction::Cut;
    if (text == QCoreApplication::translate("QLineEdit", "&Paste"))
        return StandardAction::Paste;
    if (text == QCoreApplication::translate("QLineEdit", "Delete"))
        return StandardAction::Delete;
    return StandardAction::Other;
}

// Marks the field's own edits, so that only changes from outside (a text set through the base class, a
// drop) are corrected afterwards.
class CDateEdit::Busy {
public:
    // A counter, not a flag: nested guards (keyPressEvent calling paste, then pasteText) keep
    // m_busy above zero until the outermost guard ends.
    explicit Busy(CDateEdit* edit) : m_edit(edit) { ++m_edit->m_busy; }
    ~Busy() { --m_edit->m_busy; }
    Busy(const Busy&) = delete;
    Busy& operator=(const Busy&) = delete;

private:
    CDateEdit* m_edit;
};

// Without a locale, the field uses '.' and day first.
CDateEdit::CDateEdit(QWidget* parent) : QLineEdit(parent), m_rules(u'.', true) {
    connect(this, &QLineEdit::textChanged, this, controls::Guarded(this, &CDateEdit::correctOutsideChange));
}

CDateEdit::CDateEdit(const QLocale& locale, QWidget* parent) : QLineEdit(parent), m_rules(locale) {
    connect(this, &QLineEdit::textChanged, this, controls::Guarded(this, &CDateEdit::correctOutsideChange));
}

// The text passes through GetValidText first, so an incomplete or out-of-range value is stored as
// a complete date, and it counts as untyped.
void CDateEdit::setText(const QString& text) {
    Busy busy(this);
    m_typed = false;
    m_refusing = false;
    QLineEdit::setText(m_rules.GetValidText(text));
}

// Shows the text exactly as given, without correction; the length limit is raised if the text
// would not fit, and Busy stops correctOutsideChange from rewriting it.
void CDateEdit::showStored(const QString& text) {
    Busy busy(this);
    m_typed = false;
    m_refusing = false;
    if (text.size() > maxLength())
        setMaxLength(int(text.size()));
    QLineEdit::setText(text);
}

void CDateEdit::correctOutsideChange() {
    if (m_busy > 0)
        return;
    // When the text differs, it is rewritten under Busy, so the textChanged this causes returns at
    // once instead of recursing.
    const QString valid = GetValidText();
    if (valid != text()) {
        Busy busy(this);
        QLineEdit::setText(valid);
    }
}

int CDateEdit::selStart() const {
    return hasSelectedText() ? selectionStart() : cursorPosition();
}

// Anchor is the end opposite the cursor, so the direction is kept: selecting 6-10 with the cursor
// at 6 gives anchor 10, cursor 6.
CDateEdit::Selection CDateEdit::saveSelection() const {
    if (!hasSelectedText())
        return {cursorPosition(), cursorPosition()};
    const int start = selectionStart();
    const int end = start + selectionLength();
    const int cursor = cursorPosition();
    return {cursor == start ? end : start, cursor};
}

// Both ends are cut to the current length, because the edit in between may have shortened the
// text; a negative length selects backwards and leaves the cursor at its saved place.
void CDateEdit::restoreSelection(const Selection& selection) {
    const int length = text().size();
    const int anchor = std::min(selection.anchor, length);
    const int cursor = std::min(selection.cursor, length);
    if (anchor == cursor)
        setCursorPosition(cursor);
    else
        setSelection(anchor, cursor - anchor);
}

// Position and count are clamped to the text; when nothing remains to select, only the caret is
// placed.
void CDateEdit::select(int pos, int count) {
    const int length = text().size();
    pos = std::min(pos, length);
    count = std::min(count, length - pos);
    if (count > 0)
        setSelection(pos, count);
    else
        setCursorPosition(pos);
}

// Replaces count characters at pos with replacement; with count 0 it inserts at pos.
void CDateEdit::write(int pos, int count, const QString& replacement) {
    select(pos, count);
    insert(replacement);
}

// Rewrites the day and the separator behind it (three characters), and only when a day already
// stands in the text. The user's selection survives the rewrite.
void CDateEdit::SetDay(int day) {
    const Selection selection = saveSelection();
    if (m_rules.GetDay(text()) > 0)
        write(m_rules.dayPos(), 3, QString::asprintf("%02d", day) + m_rules.separator());
    restoreSelection(selection);
}

// A day that no longer exists in the new month is lowered: "31.01.2023" set to month 2 becomes
// "28.02.2023".
void CDateEdit::SetMonth(int month) {
    const Selection selection = saveSelection();
    if (m_rules.GetMonth(text()) > 0) {
        write(m_rules.monthPos(), 3, QString::asprintf("%02d", month) + m_rules.separator());
        const QString now = text();
        const int day = m_rules.GetDay(now);
        if (day != 0 && !m_rules.IsWithinRange(m_rules.GetValidYear(now), month, day))
            SetDay(m_rules.GetMaxDay(now));
    }
    restoreSelection(selection);
}

// After the year changes, AdjustMonth pulls month and day back into range: stepping "29.02.2024"
// to 2025 gives "28.02.2025".
void CDateEdit::SetYear(int year) {
    const Selection selection = saveSelection();
    if (m_rules.GetYear(text()) > 0) {
        write(CDateBehavior::YearPos, 4, QString::asprintf("%4d", year));
        AdjustMonth();
    }
    restoreSelection(selection);
}

// Reports whether the day had to change.
bool CDateEdit::AdjustDay() {
    const QString before = text();
    const int day = m_rules.GetDay(before);
    if (day != 0 && !m_rules.IsWithinRange(m_rules.GetValidYear(before), m_rules.ClampedMonth(before), day))
        SetDay(m_rules.GetMaxDay(before));
    return text() != before;
}

// When even the clamped day gives no date in range, the month falls to the lowest allowed one, and
// SetMonth fixes the day; otherwise only the day is checked.
void CDateEdit::AdjustMonth() {
    const QString now = text();
    const int month = m_rules.GetMonth(now);
    if (month != 0) {
        const int day = std::clamp(m_rules.GetDay(now), m_rules.GetMinDay(now), m_rules.GetMaxDay(now));
        if (!m_rules.IsWithinRange(m_rules.GetValidYear(now), month, day)) {
            SetMonth(m_rules.GetMinMonth(now));
            return;
        }
    }
    AdjustDay();
}

// True only when day and month are both present and the day is longer than the month can ever be.
bool CDateEdit::impossible(const QString& candidate) const {
    // Fewer than five characters means the second part is unfinished, so nothing can be judged
    // yet.
    if (candidate.size() < 5)
        return false;
    const int day = m_rules.GetDay(candidate);
    const int month = m_rules.GetMonth(candidate);
    if (day < 1 || month < 1 || month > 12)
        return false;
    // Until the year is complete, any year of the range may follow: 29 February stays possible.
    const int year = candidate.size() >= CDateBehavior::TextLength ? m_rules.GetYear(candidate) : 0;
    const bool yearKnown = year >= CDateBehavior::MinYear && year <= CDateBehavior::MaxYear;
    return day > CDateBehavior::DaysInMonth(month, yearKnown ? year : 2000);
}

void CDateEdit::refuse() {
    QApplication::beep();
}

// Beeps and returns false, so callers can write return refused().
bool CDateEdit::refused() {
    refuse();
    return false;
}

// Returns whether the character was taken. Positions 0 and 3 start a part, 1 and 4 end it, 2 and 5
// hold the separators, and 6-9 hold the year.
bool CDateEdit::OnChar(QChar c) {
    if (isReadOnly())
        return false;
    QString now = text();
    const int pos = selStart();
    const int length = now.size();
    const QChar sep = m_rules.separator();
    if (pos >= CDateBehavior::TextLength)
        return false;

    // A digit that would make a date no calendar has is refused; the parts typed before stay as they
    // are (a day is never moved to fit a month, nor a month to fit a year).
    if (pos == 0 || pos == 3) {
        // Worked example with day first: the cursor stands at 3 in "09.05.2024" and '1' is typed.
        // "15" is no month, so the second digit drops to the lowest allowed after '1', and the
        // text becomes "09.10.2024" with the 0 selected.
        const auto first = m_rules.FirstDigitRange(now, pos);
        if (first.contains(c)) {
            QString candidate = now;
            bool fixSecond = false;
            if (pos < length) {
                candidate[pos] = c;
                fixSecond = candidate.size() > pos + 1 &&
                            !m_rules.PartGivesDate(candidate, pos, CDateBehavior::Atoi(candidate.mid(pos, 2)));
                if (fixSecond)
                    candidate[pos + 1] = m_rules.SecondDigitRange(candidate, pos, c).lo;
            } else {
                candidate += c;
            }
            if (impossible(candidate))
                return refused();
            if (pos < length) {
                write(pos, 1, c);
                // A second digit that no longer gives a date becomes the smallest one allowed.
                if (fixSecond) {
                    write(pos + 1, 1, candidate[pos + 1]);
                    select(pos + 1, 1);
                }
            } else {
                write(pos, 0, c);
            }
            return true;
        }
        // A digit too large to start a part, typed at the end, is taken as the part's second digit
        // behind a '0': in an empty day-first field '5' becomes "05".
        if (pos == length && first.lo == u'0' && m_rules.SecondDigitRange(now, pos, u'0').contains(c)) {
            if (impossible(now + u'0' + c))
                return refused();
            write(pos, 0, QString(u'0') + c);
            return true;
        }
        return false;
    }

    // The part's first digit stands just before this position.
    if (pos == 1 || pos == 4) {
        const int partPos = pos - 1;
        if (m_rules.SecondDigitRange(now, partPos, now[partPos]).contains(c)) {
            const bool replaced = pos < length;
            QString candidate = now;
            if (replaced)
                candidate[pos] = c;
            else
                candidate += c;
            if (impossible(candidate))
                return refused();
            write(pos, replaced ? 1 : 0, c);
            return true;
        }
        // A separator typed after a single digit pads that part to two digits: "3" followed by '.'
        // gives "03.".
        if (c == sep && pos == length && m_rules.FirstDigitRange(now, partPos).lo == u'0' &&
            m_rules.PartGivesDate(now, partPos, CDateBehavior::Atoi(now.mid(partPos, 1)))) {
            if (impossible(now.left(partPos) + u'0' + now[partPos] + sep))
                return refused();
            write(partPos, 1, QString(u'0') + now[partPos] + sep);
            return true;
        }
        return false;
    }

    if (pos == 2 || pos == 5) {
        if (c == sep) {
            write(pos, pos < length ? 1 : 0, sep);
            return true;
        }
        // A digit typed where a separator belongs is accepted if it could start the next part:
        // "03" followed by '1' gives "03.1".
        bool accepted = false;
        if (pos == 2) {
            const auto first = m_rules.FirstDigitRange(now, 3);
            accepted = first.contains(c) ||
                       (pos == length && first.lo == u'0' && m_rules.SecondDigitRange(now, 3, u'0').contains(c));
        } else {
            accepted = m_rules.YearDigitRange(now, 0).contains(c);
        }
        if (accepted) {
            // The separator first, then the same character once more, so that it lands behind it.
            write(pos, pos < length ? 1 : 0, sep);
            // The separator moved the caret to 3 or 6, which is no separator position, so the
            // recursion ends after one step.
            return OnChar(c);
        }
        return false;
    }

    // Which year digit is typed, 0-3.
    const int k = pos - CDateBehavior::YearPos;
    if (!m_rules.YearDigitRange(now, k).contains(c))
        return false;
    const bool replaced = pos < length;
    QString candidate = now;
    if (replaced)
        candidate[pos] = c;
    else
        candidate += c;
    // After a replaced digit, the first following digit that is no longer allowed and all after it become
    // the smallest allowed ones.
    int fixFrom = -1;
    // Worked example: in "31.12.1999", typing '9' over the first year digit gives 9999. "999"
    // allows at most '8' for the last digit, so it becomes '0', giving "31.12.9990" with that
    // digit selected.
    const int end = std::min<int>(candidate.size(), CDateBehavior::TextLength);
    if (replaced) {
        for (int j = k + 1; CDateBehavior::YearPos + j < end; ++j) {
            if (m_rules.YearDigitRange(candidate, j).contains(candidate[CDateBehavior::YearPos + j]))
                continue;
            fixFrom = CDateBehavior::YearPos + j;
            for (int i = j; CDateBehavior::YearPos + i < end; ++i)
                candidate[CDateBehavior::YearPos + i] = m_rules.YearDigitRange(candidate, i).lo;
            break;
        }
    }
    if (impossible(candidate))
        return refused();
    write(pos, replaced ? 1 : 0, c);
    if (fixFrom >= 0) {
        write(fixFrom, end - fixFrom, candidate.mid(fixFrom, end - fixFrom));
        select(fixFrom, end - fixFrom);
    }
    return true;
}

// While refusing, every character only beeps, so digits after a refused one cannot land in the
// wrong parts.
void CDateEdit::OnTyped(QChar c) {
    if (isReadOnly())
        return;
    if (m_refusing)
        return refuse();
    const QString before = text();
    const int pos = selStart();
    if (OnTypedChar(c))
        return;
    // Refused. A separator where one stands already, or before any digit, says nothing about the date; after
    // any other character the digits typed next would stand in the wrong places.
    const QChar sep = m_rules.separator();
    // The test for pos == 0 comes first, so pos - 1 is never read at -1.
    if (c == sep && (pos == 0 || (pos <= before.size() && before.at(pos - 1) == sep)))
        return;
    m_refusing = true;
}

bool CDateEdit::OnTypedChar(QChar c) {
    const int length = text().size();
    if (!hasSelectedText() || selectionStart() + selectionLength() != length)
        return OnChar(c);
    // Typing over a selection that reaches the end (the whole preset date, or its year) starts that part
    // afresh, as in a field holding only what stands before the selection: what is shown is what was typed.
    // Overwriting digit by digit from the selection's start would make another valid date of it.
    const Selection selection = saveSelection();
    // Saved before del, so the exact selection can be put back if the character is refused.
    const int start = selectionStart();
    const QString removed = selectedText();
    del();
    if (OnChar(c))
        return true;
    // A refused character leaves the date and its selection as they were.
    if (text().size() > start)
        write(start, int(text().size()) - start, QString());
    write(start, 0, removed);
    restoreSelection(selection);
    return false;
}

// Only a plain Backspace at the end of the text, or with a selection ending there, reaches the
// base class.
void CDateEdit::OnBackspace(QKeyEvent* event) {
    if (isReadOnly())
        return;
    if (selStart() != text().size()) {
        // Only the caret moves: a date cannot lose a character in its middle.
        QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
        QLineEdit::keyPressEvent(&left);
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// Deletes only what reaches the end: a selection running to the end, or the caret before the last
// character. Any other Delete does nothing, so the text only shortens from its end.
void CDateEdit::OnDelete() {
    const int length = text().size();
    const bool selected = hasSelectedText();
    const bool reachesEnd = selected ? selectionStart() + selectionLength() == length : cursorPosition() == length;
    const bool beforeLast = !selected && cursorPosition() == length - 1;
    if (reachesEnd || beforeLast)
        del();
}

// The caret counts as in a part from its start through the separator behind it, and as in the year
// from 6 through 10.
void CDateEdit::OnStep(int delta) {
    if (isReadOnly())
        return;
    const QString now = text();
    const int pos = selStart();
    const auto inPart = [pos](int partPos) { return pos >= partPos && pos <= partPos + 2; };
    // Up steps a value from at least its smallest to below its largest, Down one above its smallest.
    const auto canStep = [delta](int value, int lo, int hi) {
        // Up needs the value at least at its lowest, so a missing part (0) is never stepped; the
        // year stops at 9998 going up and 1900 going down.
        return delta > 0 ? value >= lo && value < hi : value > lo;
    };
    if (pos >= CDateBehavior::YearPos && pos <= CDateBehavior::TextLength) {
        const int year = m_rules.GetYear(now);
        if (canStep(year, CDateBehavior::MinYear, CDateBehavior::MaxYear))
            SetYear(year + delta);
    } else if (inPart(m_rules.monthPos())) {
        const int month = m_rules.GetMonth(now);
        if (canStep(month, m_rules.GetMinMonth(now), m_rules.GetMaxMonth(now)))
            SetMonth(month + delta);
    } else if (inPart(m_rules.dayPos())) {
        const int day = m_rules.GetDay(now);
        if (canStep(day, m_rules.GetMinDay(now), m_rules.GetMaxDay(now)))
            SetDay(day + delta);
    }
}

// Busy keeps correctOutsideChange out of the key's own edits; m_typed is set only if the text
// really changed.
void CDateEdit::keyPressEvent(QKeyEvent* event) {
    Busy busy(this);
    const QString before = text();
    OnKey(event);
    if (text() != before)
        m_typed = true;
}

void CDateEdit::OnKey(QKeyEvent* event) {
    if (endsRefusing(event))
        m_refusing = false;
    // Paste and cut shortcuts go through the field's own rules, not the base class.
    if (event->matches(QKeySequence::Paste)) {
        paste();
        return;
    }
    if (event->matches(QKeySequence::Cut)) {
        cut();
        return;
    }
    if (event->matches(QKeySequence::DeleteStartOfWord) || event->matches(QKeySequence::DeleteEndOfWord) ||
        event->matches(QKeySequence::DeleteEndOfLine) || event->matches(QKeySequence::DeleteCompleteLine)) {
        return; // would take characters out of the middle of the date
    }
    // Keypad and Shift are masked, so keypad arrows and Shift with Up or Down also step, and Shift
    // with Delete or Backspace also deletes.
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~(Qt::KeypadModifier | Qt::ShiftModifier);
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (modifiers == Qt::NoModifier) {
            OnStep(event->key() == Qt::Key_Up ? 1 : -1);
            return;
        }
        break;
    case Qt::Key_Delete:
        if (modifiers == Qt::NoModifier) {
            OnDelete();
            return;
        }
        break;
    case Qt::Key_Backspace:
        if (modifiers == Qt::NoModifier) {
            OnBackspace(event);
            return;
        }
        break;
    default:
        break;
    }
    // Printable text without Control or Meta is typed character by character; everything else
    // (caret moves, selection, other shortcuts) goes to the base class.
    const QString typed = event->text();
    if (isPrintable(typed) && !(event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))) {
        for (QChar c : typed)
            OnTyped(c);
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

// True for any key that types nothing printable, or is held with Control or Meta.
bool CDateEdit::endsRefusing(const QKeyEvent* event) {
    // A key that only changes what the next key types (Shift for a digit on some keyboards) goes on typing.
    switch (event->key()) {
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
    case Qt::Key_unknown:
        return false;
    default:
        break;
    }
    const QString typed = event->text();
    // So Tab, arrows and the like end the refusal, while a further digit keeps it.
    return !isPrintable(typed) || (event->modifiers() & (Qt::ControlModifier | Qt::MetaModifier));
}

// Clicking into the field ends a refusal, because the user is placing the caret anew.
void CDateEdit::mousePressEvent(QMouseEvent* event) {
    m_refusing = false;
    QLineEdit::mousePressEvent(event);
}

void CDateEdit::focusInEvent(QFocusEvent* event) {
    m_refusing = false;
    QLineEdit::focusInEvent(event);
}

// Committed input-method text is typed as if from keys; m_typed is set whether or not the text
// changes.
void CDateEdit::inputMethodEvent(QInputMethodEvent* event) {
    Busy busy(this);
    m_typed = true;
    for (QChar c : event->commitString())
        OnTyped(c);
    event->accept();
}

// The base class's Cut, Paste and Delete entries are rewired: every receiver of triggered is
// disconnected, and the field's own slot is connected instead.
void CDateEdit::contextMenuEvent(QContextMenuEvent* event) {
    Busy busy(this);
    QMenu* menu = createStandardContextMenu();
    // Cut, paste and delete of the menu follow the field's own rules.
    for (QAction* action : menu->actions()) {
        void (CDateEdit::*handler)() = nullptr;
        switch (standardAction(action)) {
        case StandardAction::Cut:
            handler = &CDateEdit::cut;
            break;
        case StandardAction::Paste:
            handler = &CDateEdit::paste;
            break;
        case StandardAction::Delete:
            handler = &CDateEdit::deleteSelection;
            break;
        case StandardAction::Other:
            break;
        }
        if (handler) {
            disconnect(action, &QAction::triggered, nullptr, nullptr);
            connect(action, &QAction::triggered, this, handler);
        }
    }
    menu->exec(event->globalPos());
    // The menu belongs to the caller once created, so it is deleted after exec returns.
    delete menu;
}

// Cuts only a selection and only when the field is writable; m_typed marks the change.
void CDateEdit::cut() {
    Busy busy(this);
    if (hasSelectedText() && !isReadOnly()) {
        m_typed = true;
        QLineEdit::cut();
    }
}

void CDateEdit::paste() {
    pasteText(QApplication::clipboard()->text());
}

// The trimmed text is tried alone first, then spliced into the current text in place of the
// selection. In a field holding "07.03." with the caret at the end, pasting "2026" gives
// "07.03.2026". Returns whether a date was taken; tell controls whether a refusal is reported in a
// message.
bool CDateEdit::pasteText(const QString& pasted, bool tell) {
    Busy busy(this);
    const QString clip = pasted.trimmed();
    if (isReadOnly() || clip.isEmpty())
        return false;
    // Never read at fixed places and corrected: a text that is not a date would become another date.
    QString date = m_rules.PastedDate(clip);
    if (date.isNull()) {
        const QString now = text();
        const int start = selStart();
        const int end = hasSelectedText() ? start + selectionLength() : start;
        date = m_rules.PastedDate(now.left(start) + clip + now.mid(end));
    }
    if (date.isNull()) {
        refuse();
        if (tell)
            controls::ReportRefusedPaste(this, clip);
        return false;
    }
    m_refusing = false;
    // The whole text is replaced, because the paste yields a full date and not a fragment; the
    // caret goes to the end either way.
    if (date != text()) {
        m_typed = true;
        selectAll();
        insert(date);
    }
    setCursorPosition(int(text().size()));
    return true;
}

// A middle click pastes the primary selection, where the platform has one, through the same checks
// as a normal paste.
void CDateEdit::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton && QApplication::clipboard()->supportsSelection() && !isReadOnly()) {
        pasteText(QApplication::clipboard()->text(QClipboard::Selection));
        event->accept();
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// Text drops go through pasteText without a message; other drops, or drops on a read-only field,
// are left to the base class.
void CDateEdit::dropEvent(QDropEvent* event) {
    const QMimeData* mime = event->mimeData();
    if (isReadOnly() || !mime || !mime->hasText()) {
        QLineEdit::dropEvent(event);
        return;
    }
    // A refused drop is ignored, so that a source that moves its text keeps it.
    if (pasteText(mime->text(), false))
        event->acceptProposedAction();
    else
        event->ignore();
}

// The menu's Delete removes a selection only where OnDelete allows it, that is, when it reaches
// the end.
void CDateEdit::deleteSelection() {
    Busy busy(this);
    if (hasSelectedText() && !isReadOnly()) {
        m_typed = true;
        OnDelete();
    }
}

namespace controls {

namespace {

// The caption of the label that names `field` ("Ausgan&gsdatum:" gives "Ausgangsdatum"), or its object name.
QString fieldCaption(const QWidget* field) {
    // Only labels whose buddy is this field are used, and the first one with a caption wins.
    for (const QLabel* label : field->window()->findChildren<QLabel*>()) {
        if (label->buddy() != field)
            continue;
        QString caption = label->text();
        caption.remove(u'&');
        caption = caption.trimmed();
        // Trailing '*', ':' and spaces are dropped, so "Date *:" gives "Date".
        while (caption.endsWith(u'*') || caption.endsWith(u':') || caption.endsWith(u' '))
            caption.chop(1);
        if (!caption.isEmpty())
            return caption;
    }
    return field->objectName();
}

} // namespace

// within itself is checked first, then its children; only fields that are enabled and writable
// count.
CDateEdit* IncompleteTypedDate(QWidget* within) {
    if (!within)
        return nullptr;
    QList<CDateEdit*> fields = within->findChildren<CDateEdit*>();
    if (auto* self = qobject_cast<CDateEdit*>(within))
        fields.prepend(self);
    for (CDateEdit* field : fields) {
        if (field->isEnabled() && !field->isReadOnly() && field->isTypedIncomplete())
            return field;
    }
    return nullptr;
}

// The message names the field by its caption; afterwards focus returns to the field with the caret
// at its end.
void ReportIncompleteDate(CDateEdit* field) {
    ui::MessageBox(field->window(), resources::LoadString(2140).arg(fieldCaption(field)), resources::LoadString(1000),
                   ui::MB_OK | ui::MB_ICONINFORMATION);
    field->setFocus();
    field->end(false);
}

void ReportRefusedPaste(CDateEdit* field, const QString& pasted) {
    // A long text is named by its beginning.
    constexpr int kShown = 40;
    // Longer texts are cut to 40 characters plus an ellipsis, so the message stays short.
    const QString shown = pasted.size() > kShown ? pasted.left(kShown) + QChar(0x2026) : pasted;
    ui::MessageBox(field->window(), resources::LoadString(2141).arg(shown, fieldCaption(field)),
                   resources::LoadString(1000), ui::MB_OK | ui::MB_ICONINFORMATION);
    field->setFocus();
}

// True when no field needs attention; otherwise the first incomplete field is reported and false
// is returned.
bool CheckTypedDates(QWidget* within) {
    CDateEdit* field = IncompleteTypedDate(within);
    if (!field)
        return true;
    ReportIncompleteDate(field);
    return false;
}

} // namespace controls
