/*
 * Tests CDateEdit, a line edit for dates, and its CDateBehavior rules through simulated keys,
 * pastes, setText calls and the context menu. Every test runs with Clock set to noon on kToday, so
 * the texts that fall back to today or to the current year are fixed. cleanupTestCase afterwards
 * returns Clock to the shared test instant. The data-driven slots give a locale, a start text, a
 * caret or selection, and the input, then compare the text, caret and selection that result.
 * script.messages() is compared with the expected message texts to tell a refused paste from a
 * taken one.
 */
#include "base/Clock.h"
#include "controls/CDateEdit.h"
#include "resources/StringTable.h"
#include "tests/support/ContextMenu.h"
#include "tests/support/TestClock.h"
#include "tests/support/UiScript.h"
#include "tests/support/Waits.h"

#include <QApplication>
#include <QClipboard>
#include <QDate>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QtTest>

#include <algorithm>
#include <memory>

namespace {

const QLocale kGerman(QLocale::German, QLocale::Germany);
const QLocale kUs(QLocale::English, QLocale::UnitedStates);

// The local day every test here runs on.
const QDate kToday(2026, 12, 15);

// Formats kToday with the field's own behavior, so the expected text has that locale's order and
// separator.
QString today(const CDateEdit& edit) {
    const QDate date = kToday;
    return edit.behavior().FormatDate(date.year(), date.month(), date.day());
}

QString currentYear() {
    return QString::number(kToday.year());
}

// Types `keys` into the field: plain characters are typed as they are, {Name} is a special key.
void type(QWidget* widget, const QString& keys) {
    // A name in braces maps to a key and modifiers; Ctrl+Z, Ctrl+V and Ctrl+X stand for undo,
    // paste and cut.
    static const QHash<QString, QPair<Qt::Key, Qt::KeyboardModifiers>> special = {
        {"Up", {Qt::Key_Up, Qt::NoModifier}},        {"Down", {Qt::Key_Down, Qt::NoModifier}},
        {"Left", {Qt::Key_Left, Qt::NoModifier}},    {"Right", {Qt::Key_Right, Qt::NoModifier}},
        {"Home", {Qt::Key_Home, Qt::NoModifier}},    {"End", {Qt::Key_End, Qt::NoModifier}},
        {"BS", {Qt::Key_Backspace, Qt::NoModifier}}, {"Del", {Qt::Key_Delete, Qt::NoModifier}},
        {"Undo", {Qt::Key_Z, Qt::ControlModifier}},  {"Paste", {Qt::Key_V, Qt::ControlModifier}},
        {"Cut", {Qt::Key_X, Qt::ControlModifier}},
    };
    for (int i = 0; i < keys.size(); ++i) {
        if (keys[i] == u'{') {
            // Everything between a brace and the next closing brace is one name: "3{BS}1" sends 3,
            // Backspace, 1.
            const int end = keys.indexOf(u'}', i);
            const auto key = special.value(keys.mid(i + 1, end - i - 1));
            QTest::keyClick(widget, key.first, key.second);
            i = end;
        } else {
            QTest::keyClick(widget, keys[i].toLatin1());
        }
    }
}

bool isPaste(QAction* action) {
    // Matches the context-menu entry that CDateEdit classifies as its paste action.
    return CDateEdit::standardAction(action) == CDateEdit::StandardAction::Paste;
}

// Pastes the clipboard into `edit` the way `how` names: "Ctrl+V" or "menu" (the paste of its context menu).
void pasteInto(CDateEdit* edit, const QString& how) {
    if (how == "menu")
        QVERIFY(TriggerContextMenuEntry(edit, isPaste));
    else
        type(edit, "{Paste}");
}

} // namespace

class TestDateEdit : public QObject {
    Q_OBJECT
private slots:
    // Noon local time on kToday; setText falls back to this day and this year.
    void initTestCase() { Clock::setNow(QDateTime(kToday, QTime(12, 0))); }
    // Returns Clock to the fixed test instant that the other tests expect.
    void cleanupTestCase() { testclock::Fix(); }
    void locales_data();
    void locales();
    void keystrokes_data();
    void keystrokes();
    void typingOverASelectedPresetDate_data();
    void typingOverASelectedPresetDate();
    void setTextCorrects_data();
    void setTextCorrects();
    void textSetThroughTheBaseClassIsCorrected();
    void pastedTextIsTheDatePastedOrNothing_data();
    void pastedTextIsTheDatePastedOrNothing();
    void refusalSaysWhatTheFieldTakes();
    void pasteOverAPartCompletesTheDate_data();
    void pasteOverAPartCompletesTheDate();
    void pastedDateRules_data();
    void pastedDateRules();
    void cutAndClearFollowTheirRules();
    void leavingTheFieldKeepsAnIncompleteDate();
    void typingCanBeUndone();
    void readOnlyFieldIgnoresKeys();
    void germanWhateverTheLocale();
    void storedTextIsShownAsItStands();
    void contextMenuActionsAreRewired();
};

void TestDateEdit::locales_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<bool>("dayFirst");
    QTest::newRow("German") << kGerman << QChar(u'.') << true;
    QTest::newRow("US") << kUs << QChar(u'/') << false;
    QTest::newRow("British") << QLocale(QLocale::English, QLocale::UnitedKingdom) << QChar(u'/') << true;
    QTest::newRow("French") << QLocale(QLocale::French, QLocale::France) << QChar(u'/') << true;
    // The Swedish short format puts the year first and separates with '-', so it is neither day
    // first nor '.'.
    QTest::newRow("Swedish year first") << QLocale(QLocale::Swedish, QLocale::Sweden) << QChar(u'-') << false;
}

void TestDateEdit::locales() {
    QFETCH(QLocale, locale);
    QFETCH(QChar, separator);
    QFETCH(bool, dayFirst);
    const CDateBehavior rules(locale);
    QCOMPARE(rules.separator(), separator);
    QCOMPARE(rules.dayFirst(), dayFirst);
    QCOMPARE(rules.flags(), dayFirst ? CDateBehavior::DayFirst : 0);
}

void TestDateEdit::keystrokes_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("start"); // set with setText before typing
    QTest::addColumn<int>("caret");     // caret before typing, -1 = end
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<int>("selStart"); // expected selection start or caret, -1 = not checked
    QTest::addColumn<int>("selLength");

    // German: day first, "." between the parts.
    QTest::newRow("de full date") << kGerman << "" << -1 << "31122006"
                                  << "31.12.2006" << 10 << 0;
    // No day begins with a digit above 3, so 5 is taken as 05 and the caret moves past it.
    QTest::newRow("de 5 gets a leading zero") << kGerman << "" << -1 << "5"
                                              << "05" << 2 << 0;
    QTest::newRow("de 3 and separator") << kGerman << "" << -1 << "3."
                                        << "03." << 3 << 0;
    QTest::newRow("de one-digit parts") << kGerman << "" << -1 << "3.4."
                                        << "03.04." << 6 << 0;
    // 4 becomes day 04. 5 cannot be a second day digit (45), so a separator is inserted and 5
    // starts the month as 05.
    QTest::newRow("de 4 then 5 inserts the separator") << kGerman << "" << -1 << "45"
                                                       << "04.05" << 5 << 0;
    // Day 0 cannot be closed by a separator, so the '.' is refused.
    QTest::newRow("de 0 and separator refused") << kGerman << "" << -1 << "0."
                                                << "0" << 1 << 0;
    QTest::newRow("de second separator refused") << kGerman << "" << -1 << "31.."
                                                 << "31." << 3 << 0;
    // A refused character makes the field refuse what is typed after it, until the dealer does anything but
    // type (here Backspace): the digits after it would stand in the wrong places and make another date.
    QTest::newRow("de a letter stops the typing") << kGerman << "" << -1 << "3a1x"
                                                  << "3" << 1 << 0;
    // After 03.1, the 3 would make month 13. It is refused and, by the rule above, so are all the
    // keys after it.
    QTest::newRow("de 3.13.2026 stays 03.1") << kGerman << "" << -1 << "3.13.2026"
                                             << "03.1" << 4 << 0;
    QTest::newRow("de typing goes on after Backspace") << kGerman << "" << -1 << "3.13{BS}12.2026"
                                                       << "03.12.2026" << 10 << 0;
    // Left and End are not typing, so they lift the block; End puts the caret back at the end.
    QTest::newRow("de typing goes on after an arrow key") << kGerman << "" << -1 << "3.13{Left}{End}2.2026"
                                                          << "03.12.2026" << 10 << 0;
    // A repeated separator is dropped without stopping what follows, unlike a refused digit or
    // letter.
    QTest::newRow("de a repeated separator types on") << kGerman << "" << -1 << "31..12..2026"
                                                      << "31.12.2026" << 10 << 0;
    // 3 over the 1 makes 35, which no month has, so the second digit becomes 0 and is selected for
    // the next key.
    QTest::newRow("de overwrite first day digit") << kGerman << "15.04.2006" << 0 << "3"
                                                  << "30.04.2006" << 1 << 1;
    // February has neither a 30th nor a 31st, so 3 over the first day digit is refused and the
    // caret stays.
    QTest::newRow("de 3 refused in February") << kGerman << "15.02.2006" << 0 << "3"
                                              << "15.02.2006" << 0 << 0;
    QTest::newRow("de 29 February refused in 2007") << kGerman << "20.02.2007" << 1 << "9"
                                                    << "20.02.2007" << 1 << 0;
    QTest::newRow("de 29 February of a leap year") << kGerman << "20.02.2008" << 1 << "9"
                                                   << "29.02.2008" << 2 << 0;
    // Three Backspaces leave 29.02.2. Then 0 and 0 are taken, but 7 would give 2007, which has no
    // 29 February, and is refused.
    QTest::newRow("de year without 29 February refused") << kGerman << "29.02.2008" << -1 << "{BS}{BS}{BS}007"
                                                         << "29.02.200" << 9 << 0;
    // While the year is still open, 29.02 is kept; 2028 then completes it as a leap year.
    QTest::newRow("de 29 February waits for its year") << kGerman << "" << -1 << "29022028"
                                                       << "29.02.2028" << 10 << 0;
    // The second 1 would make month 11, which has no 31st. It is refused, and the digits after it
    // are refused too.
    QTest::newRow("de 31 November refused") << kGerman << "" << -1 << "31111"
                                            << "31.1" << 4 << 0;
    QTest::newRow("de 31 November stops the typing") << kGerman << "" << -1 << "31112026"
                                                     << "31.1" << 4 << 0;
    // 2 after 3 would make day 32, so it is refused and blocks the remaining digits.
    QTest::newRow("de 32 stops the typing") << kGerman << "" << -1 << "32132026"
                                            << "3" << 1 << 0;
    // 30 is a day, so a separator is inserted. Then 2 would begin month 02, and February has no
    // 30th, so it is refused.
    QTest::newRow("de 30 February refused") << kGerman << "" << -1 << "302"
                                            << "30." << 3 << 0;
    QTest::newRow("de 31 and separator before February") << kGerman << "" << -1 << "31.2."
                                                         << "31." << 3 << 0;
    // 1 over the first year digit would lead to 1900, which has no 29 February, so nothing
    // changes.
    QTest::newRow("de 1900 without 29 February") << kGerman << "29.02.2008" << 6 << "1"
                                                 << "29.02.2008" << 6 << 0;
    // No year in range begins with 0.
    QTest::newRow("de 0 refused as first year digit") << kGerman << "" << -1 << "01010"
                                                      << "01.01" << 5 << 0;
    // Years run from 1900 to 9998, so after a first digit 1 only 9 can follow: 18 is refused and
    // 19 is taken.
    QTest::newRow("de 1 then 8 refused") << kGerman << "" << -1 << "010118"
                                         << "01.01.1" << 7 << 0;
    QTest::newRow("de 19 accepted") << kGerman << "" << -1 << "0101190"
                                    << "01.01.190" << 9 << 0;
    // The fourth 9 would give 9999, which is above the range.
    QTest::newRow("de 9999 cannot be typed") << kGerman << "" << -1 << "01019999"
                                             << "01.01.999" << 9 << 0;
    QTest::newRow("de 9998 can") << kGerman << "" << -1 << "01019998"
                                 << "01.01.9998" << 10 << 0;
    // 1 over the 2 of 2006 cannot keep 1006. The rest becomes the smallest year that fits, 1900,
    // and the three digits that were set are selected.
    QTest::newRow("de replaced year digit fixes the rest") << kGerman << "15.04.2006" << 6 << "1"
                                                           << "15.04.1900" << 7 << 3;
    QTest::newRow("de month 04 of 31.03. refused") << kGerman << "31.03.2006" << 3 << "04"
                                                   << "31.03.2006" << 4 << 0;
    // 1 over the 0 of 03 would make month 13, so the second digit is set to 0 and selected.
    QTest::newRow("de month 13 impossible") << kGerman << "05.03.2006" << 3 << "1"
                                            << "05.10.2006" << 4 << 1;
    // From before the separator, the key goes to the month's first digit. A 0 there would make
    // 31.02, which is refused, but the caret still moves past the separator.
    QTest::newRow("de typing over the separator") << kGerman << "31.12.2006" << 2 << "0"
                                                  << "31.12.2006" << 3 << 0;
    // On the 28th the same 0 gives February, which has a 28th, so it is taken.
    QTest::newRow("de typing over the separator of a 28th") << kGerman << "28.12.2006" << 2 << "0"
                                                            << "28.02.2006" << 4 << 0;
    // A complete date takes no further digit.
    QTest::newRow("de nothing after the year") << kGerman << "31.12.2006" << -1 << "5"
                                               << "31.12.2006" << 10 << 0;
    // Up on the year steps to 2009, which has no 29 February, so the day drops to 28.
    QTest::newRow("de up on year of 29 February") << kGerman << "29.02.2008" << 7 << "{Up}"
                                                  << "28.02.2009" << 7 << 0;
    // Up on the month gives February, and day 31 is lowered to February's last day, the 28th in
    // 2006.
    QTest::newRow("de up on month into February") << kGerman << "31.01.2006" << 3 << "{Up}"
                                                  << "28.02.2006" << 3 << 0;
    QTest::newRow("de up and down on the day") << kGerman << "15.04.2006" << 0 << "{Up}{Up}{Down}"
                                               << "16.04.2006" << 0 << 0;
    // Steps stop at the ends and never wrap: the last day of April, day 01, the year 1900 and the
    // year 9998 all stay as they are.
    QTest::newRow("de up on the last day") << kGerman << "30.04.2006" << 1 << "{Up}"
                                           << "30.04.2006" << 1 << 0;
    QTest::newRow("de down on the first year") << kGerman << "01.01.1900" << 8 << "{Down}"
                                               << "01.01.1900" << 8 << 0;
    QTest::newRow("de down on the first day") << kGerman << "01.01.1900" << 0 << "{Down}"
                                              << "01.01.1900" << 0 << 0;
    QTest::newRow("de up on the last year") << kGerman << "31.12.9998" << 6 << "{Up}"
                                            << "31.12.9998" << 6 << 0;
    // Backspace deletes only at the end; anywhere else it just moves the caret one place left.
    QTest::newRow("de backspace in the middle moves") << kGerman << "31.12.2006" << 5 << "{BS}"
                                                      << "31.12.2006" << 4 << 0;
    QTest::newRow("de backspace at the end deletes") << kGerman << "31.12.2006" << -1 << "{BS}"
                                                     << "31.12.200" << 9 << 0;
    // Delete likewise removes only the last character, when the caret stands right before it.
    QTest::newRow("de delete in the middle ignored") << kGerman << "31.12.2006" << 3 << "{Del}"
                                                     << "31.12.2006" << 3 << 0;
    QTest::newRow("de delete before the last digit") << kGerman << "31.12.2006" << 9 << "{Del}"
                                                     << "31.12.200" << 9 << 0;

    // US: month first, "/" between the parts.
    QTest::newRow("us full date") << kUs << "" << -1 << "12312006"
                                  << "12/31/2006" << 10 << 0;
    QTest::newRow("us 5 gets a leading zero") << kUs << "" << -1 << "5"
                                              << "05" << 2 << 0;
    QTest::newRow("us 3 and separator") << kUs << "" << -1 << "3/"
                                        << "03/" << 3 << 0;
    // Month 12 is complete, and 5 cannot begin a day, so a separator and a leading zero are added.
    QTest::newRow("us 1 2 5 inserts separator and zero") << kUs << "" << -1 << "125"
                                                         << "12/05" << 5 << 0;
    // A month cannot pass 12, so 3 after 1 is refused.
    QTest::newRow("us month 13 refused") << kUs << "" << -1 << "13"
                                         << "1" << 1 << 0;
    QTest::newRow("us 3 refused in February") << kUs << "02/15/2006" << 3 << "3"
                                              << "02/15/2006" << 3 << 0;
    // 0 keeps month 03. Then 4 would make 04/31, and April has no 31st, so it is refused with the
    // caret after the 0.
    QTest::newRow("us month 04 of 03/31 refused") << kUs << "03/31/2006" << 0 << "04"
                                                  << "03/31/2006" << 1 << 0;
    QTest::newRow("us up on year of 29 February") << kUs << "02/29/2008" << 8 << "{Up}"
                                                  << "02/28/2009" << 8 << 0;
    // Up and Down act on the part under the caret in the locale's order, so here the day is the
    // middle part.
    QTest::newRow("us up on the day") << kUs << "01/15/2006" << 3 << "{Up}"
                                      << "01/16/2006" << 3 << 0;
    QTest::newRow("us up on the month") << kUs << "01/15/2006" << 0 << "{Up}"
                                        << "02/15/2006" << 0 << 0;
}

void TestDateEdit::keystrokes() {
    QFETCH(QLocale, locale);
    QFETCH(QString, start);
    QFETCH(int, caret);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(int, selStart);
    QFETCH(int, selLength);

    CDateEdit edit(locale);
    edit.setText(start);
    QCOMPARE(edit.text(), start);
    // A caret of -1 in the data means the end of the start text.
    edit.setCursorPosition(caret < 0 ? edit.text().size() : caret);
    type(&edit, keys);
    QCOMPARE(edit.text(), expected);
    // A positive selLength checks the selection; 0 checks that nothing is selected and where the
    // caret stands.
    if (selStart >= 0) {
        if (selLength > 0) {
            QCOMPARE(edit.selectionStart(), selStart);
            QCOMPARE(edit.selectionLength(), selLength);
        } else {
            QVERIFY(!edit.hasSelectedText());
            QCOMPARE(edit.cursorPosition(), selStart);
        }
    }
}

void TestDateEdit::typingOverASelectedPresetDate_data() {
    QTest::addColumn<int>("selStart"); // the selection over the preset 16.12.2026 runs from here
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("incomplete"); // a save would refuse it

    // The whole date selected, as Tab selects it: it is typed afresh, as in an emptied field.
    QTest::newRow("7.3.26 asks for the year") << 0 << 10 << "7.3.26"
                                              << "07.03.26" << true;
    QTest::newRow("5.11.2026") << 0 << 10 << "5.11.2026"
                               << "05.11.2026" << false;
    QTest::newRow("digits only") << 0 << 10 << "07032026"
                                 << "07.03.2026" << false;
    QTest::newRow("day and month only") << 0 << 10 << "3112"
                                        << "31.12" << true;
    QTest::newRow("31 November refused") << 0 << 10 << "31112026"
                                         << "31.1" << true;
    QTest::newRow("3.13.2026 refused") << 0 << 10 << "3.13.2026"
                                       << "03.1" << true;
    // A refused key over the whole selection leaves the preset date and its selection untouched.
    QTest::newRow("a letter keeps the date") << 0 << 10 << "x"
                                             << "16.12.2026" << false;
    QTest::newRow("a separator keeps the date") << 0 << 10 << "."
                                                << "16.12.2026" << false;
    // A selection from the month or the year to the end: that part is typed afresh.
    QTest::newRow("year 25 asks for the rest") << 6 << 4 << "25"
                                               << "16.12.25" << true;
    QTest::newRow("year 2025") << 6 << 4 << "2025"
                               << "16.12.2025" << false;
    // Selected from the month on, 3 becomes 03, and the separator leads on to the new year.
    QTest::newRow("month and year") << 3 << 7 << "3.2027"
                                    << "16.03.2027" << false;
    // A selection inside the date is overwritten in place, digit by digit.
    QTest::newRow("month inside") << 3 << 2 << "03"
                                  << "16.03.2026" << false;
}

// A dealer types over the preset date every day: what is shown is what he typed, completed or refused, never
// another date made of his digits and the rest of the preset.
void TestDateEdit::typingOverASelectedPresetDate() {
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, keys);
    QFETCH(QString, expected);
    QFETCH(bool, incomplete);
    CDateEdit edit;
    edit.setText("16.12.2026");
    edit.setSelection(selStart, selLength);
    QTest::keyClicks(&edit, keys);
    QCOMPARE(edit.text(), expected);
    QCOMPARE(edit.isTypedIncomplete(), incomplete);
    if (expected == "16.12.2026") {
        // Refused, the date keeps its selection; what is typed next is refused as well until the dealer does
        // anything but type (so that a refused first digit never lets the others make another date).
        QCOMPARE(edit.selectionStart(), selStart);
        QCOMPARE(edit.selectionLength(), selLength);
    }
}

void TestDateEdit::setTextCorrects_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // "today" for today's date
    // Both 06 and 1850 fall short of a year from 1900 on and are replaced by the test clock's
    // current year; 99999 instead is lowered to 9998.
    QTest::newRow("de short date") << kGerman << "1.1.06"
                                   << "01.01." + currentYear();
    // Blanks, or a text with no date in it, become today's date in the field's format; only an
    // empty text stays empty.
    QTest::newRow("de blanks") << kGerman << "   "
                               << "today";
    QTest::newRow("de no date at all") << kGerman << "heute"
                                       << "today";
    QTest::newRow("de empty") << kGerman << ""
                              << "";
    QTest::newRow("de valid") << kGerman << "15.04.2006"
                              << "15.04.2006";
    // Parts beyond their range are lowered to the largest value that fits: 31 February gives 28,
    // and 45.13 gives 31.12.
    QTest::newRow("de 31 February") << kGerman << "31.02.2006"
                                    << "28.02.2006";
    QTest::newRow("de parts too large") << kGerman << "45.13.2006"
                                        << "31.12.2006";
    QTest::newRow("de year below the range") << kGerman << "01.01.1850"
                                             << "01.01." + currentYear();
    QTest::newRow("de year above the range") << kGerman << "01.01.99999"
                                             << "01.01.9998";
    // Text after a complete date is dropped.
    QTest::newRow("de trailing text") << kGerman << "24.12.2006 abends"
                                      << "24.12.2006";
    QTest::newRow("us short date") << kUs << "1/1/06"
                                   << "01/01/" + currentYear();
    // Read month first, 31.12.2006 comes out as 12/12 of the current year.
    QTest::newRow("us German date") << kUs << "31.12.2006"
                                    << "12/12/" + currentYear();
    QTest::newRow("us blanks") << kUs << "  "
                               << "today";
}

void TestDateEdit::setTextCorrects() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    CDateEdit edit(locale);
    edit.setText(text);
    QCOMPARE(edit.text(), expected == "today" ? today(edit) : expected);
}

void TestDateEdit::textSetThroughTheBaseClassIsCorrected() {
    CDateEdit edit(kGerman);
    // QLineEdit::setText is not virtual, so this checks that the correction also applies through
    // the base class and through the text property.
    static_cast<QLineEdit&>(edit).setText("1.1.06");
    QCOMPARE(edit.text(), "01.01." + currentYear());
    edit.setProperty("text", "31.02.2006");
    QCOMPARE(edit.text(), "28.02.2006");
    // clear() leaves an empty field, not today's date.
    edit.clear();
    QCOMPARE(edit.text(), QString());
}

// Every case runs both as Ctrl+V and through the context menu, and both over a preset date and
// into an empty field.
void TestDateEdit::pastedTextIsTheDatePastedOrNothing_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("preset"); // selected as a whole before the paste; empty: an empty field
    QTest::addColumn<QString>("expected");
    QTest::addColumn<bool>("incomplete"); // a save refuses it, as it refuses the same date typed
    QTest::addColumn<bool>("refused");    // the field stays as it was, and the dealer is told
    struct Case {
        const char* pasted;
        const char* date; // what the field then holds; nullptr: refused
        bool incomplete;
    };
    const Case cases[] = {
        {"5.11.2026", "05.11.2026", false},
        {"1.2.2026", "01.02.2026", false},
        {"05.11.2026", "05.11.2026", false},
        {"2026-03-04", "04.03.2026", false},
        {" 7.3.2026\n", "07.03.2026", false}, // as a spreadsheet's cell is copied
        {"29.2.2028", "29.02.2028", false},
        // A year of two digits waits for the rest of it, as when it is typed.
        {"1.2.26", "01.02.26", true},
        {"7.3.26", "07.03.26", true},
        {"29.2.26", "29.02.26", true},
        // No date: nothing of it is taken.
        {"31.2.2026", nullptr, false},
        {"29.2.2027", nullptr, false},
        {"31.4.26", nullptr, false},
        {"2026-02-30", nullptr, false},
        {"2026-3-4", nullptr, false},
        {"1.13.2026", nullptr, false},
        {"0.1.2026", nullptr, false},
        {"1.1.1850", nullptr, false},
        {"24.12.06", nullptr, false}, // a year cannot begin with 0, typed or pasted
        {"5/11/2026", nullptr, false},
        {"5.11.2026 abends", nullptr, false},
        {"5.11", nullptr, false},
        {"abc", nullptr, false},
    };
    for (const char* how : {"Ctrl+V", "menu"}) {
        for (const Case& c : cases) {
            for (const char* preset : {"16.12.2026", ""}) {
                // A refused row expects the field to keep its preset, which is empty in the
                // empty-field rows.
                const bool refused = c.date == nullptr;
                // The row name trims the pasted text, so the case with a newline still gets a
                // one-line name. Twenty-two cases, two ways and two presets make 88 rows.
                const QString name =
                    QString("%1 %2 %3")
                        .arg(how, QString(c.pasted).trimmed(), *preset ? "over the preset" : "into an empty field");
                QTest::newRow(qPrintable(name))
                    << how << c.pasted << preset << (refused ? preset : c.date) << c.incomplete << refused;
            }
        }
    }
}

// A pasted text is the date it is or nothing: never read at fixed places and made into another date. Checked
// through what the field shows once the dealer has left it.
// The message of a refused paste tells what the field takes instead, by examples: each form it takes (a day and
// month of one or two digits with a year of four, the form YYYY-MM-DD, a year of two digits that waits for the
// rest) is shown, and every example it shows is taken when pasted into an empty field.
void TestDateEdit::refusalSaysWhatTheFieldTakes() {
    const QString text = resources::LoadString(2141);
    // The message must not use that generic wording; it must give examples instead.
    QVERIFY(!text.contains("vollständiges Datum"));
    // Matches date-shaped texts: one to four digits, two separators of '.' or '-', and a last part
    // of two to four digits. It therefore matches both 7.3.2026 and 2026-03-04.
    static const QRegularExpression example(QStringLiteral("\\b[0-9]{1,4}[.-][0-9]{1,2}[.-][0-9]{2,4}\\b"));
    QStringList examples;
    for (const QRegularExpressionMatch& match : example.globalMatch(text))
        examples << match.captured();
    // At least three examples are needed, one for each form checked below.
    QVERIFY2(examples.size() >= 3, qPrintable(text));
    const auto shows = [&](const QString& pattern) {
        const QRegularExpression form(QStringLiteral("^") + pattern + QStringLiteral("$"));
        return std::any_of(examples.begin(), examples.end(),
                           [&](const QString& e) { return form.match(e).hasMatch(); });
    };
    // One example per form is required: a one-digit day and month with a four-digit year, the ISO
    // form, and a two-digit year.
    QVERIFY2(shows("[0-9]\\.[0-9]\\.[0-9]{4}"), qPrintable(text));
    QVERIFY2(shows("[0-9]{4}-[0-9]{2}-[0-9]{2}"), qPrintable(text));
    QVERIFY2(shows("[0-9]{1,2}\\.[0-9]{1,2}\\.[0-9]{2}"), qPrintable(text));
    UiScript script;
    for (const QString& e : examples) {
        CDateEdit edit;
        QApplication::clipboard()->setText(e);
        type(&edit, "{Paste}");
        QVERIFY2(!edit.text().isEmpty(), qPrintable(e));
    }
    // Pasting the message's own examples must raise no message.
    QCOMPARE(script.messages(), QStringList());
}

void TestDateEdit::pastedTextIsTheDatePastedOrNothing() {
    QFETCH(QString, how);
    QFETCH(QString, pasted);
    QFETCH(QString, preset);
    QFETCH(QString, expected);
    QFETCH(bool, incomplete);
    QFETCH(bool, refused);
    UiScript script;
    QWidget window;
    // The label is the field's buddy, so the expected message names the field Ausgangsdatum,
    // without the '&' and the colon.
    auto* label = new QLabel("Ausgan&gsdatum:", &window);
    auto* edit = new CDateEdit(&window);
    label->setBuddy(edit);
    edit->move(0, 30);
    auto* other = new QLineEdit(&window);
    other->move(0, 70);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, testwait::kHangGuardMs));
    window.activateWindow();
    // The window must be shown and active for the focus to move between the two fields.
    QVERIFY(QTest::qWaitForWindowActive(&window, testwait::kHangGuardMs));
    edit->setFocus();
    edit->setText(preset);
    edit->selectAll();
    QApplication::clipboard()->setText(pasted);
    pasteInto(edit, how);
    QCOMPARE(edit->text(), expected);
    // Moving the focus to the other field runs the field's leaving logic, and the text must come
    // through it unchanged.
    other->setFocus();
    QCoreApplication::processEvents();
    QCOMPARE(edit->text(), expected);
    QCOMPARE(edit->isTypedIncomplete(), incomplete);
    // A refused paste shows exactly one message: the loaded text with the trimmed clipboard text
    // and the label's name filled in. Any other paste shows none.
    const QStringList told =
        refused ? QStringList{resources::LoadString(2141).arg(pasted.trimmed(), "Ausgangsdatum")} : QStringList();
    QCOMPARE(script.messages(), told);
    // Undo is checked only where the paste actually changed the text.
    if (!refused && expected != preset) {
        // Undone, the field holds what it held before.
        edit->setFocus();
        type(edit, "{Undo}");
        QCOMPARE(edit->text(), preset);
    }
}

void TestDateEdit::pasteOverAPartCompletesTheDate_data() {
    QTest::addColumn<int>("selStart"); // of the selection over 16.12.2026; -1: the text ends at the caret
    QTest::addColumn<int>("selLength");
    QTest::addColumn<QString>("start");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("expected");
    // A pasted part is checked together with the rest of the date, so a year or a month alone is
    // enough.
    QTest::newRow("year over the year") << 6 << 4 << "16.12.2026"
                                        << "2025"
                                        << "16.12.2025";
    // Two digits pasted over the year stand as they are and wait for the rest, as a typed year
    // does.
    QTest::newRow("two digits over the year") << 6 << 4 << "16.12.2026"
                                              << "27"
                                              << "16.12.27";
    QTest::newRow("month over the month") << 3 << 2 << "16.12.2026"
                                          << "3"
                                          << "16.03.2026";
    QTest::newRow("year behind a typed day and month") << -1 << 0 << "16.12."
                                                       << "2027"
                                                       << "16.12.2027";
    // With no selection and a whole date on the clipboard, the field's text is replaced, not
    // extended.
    QTest::newRow("a whole date replaces the field") << -1 << 0 << "16.12.2026"
                                                     << "5.11.2026"
                                                     << "05.11.2026";
    // 30 over the day of a February date would make 30.02, so the paste is refused and the text
    // stays.
    QTest::newRow("a day no month has") << 0 << 2 << "16.02.2026"
                                        << "30"
                                        << "16.02.2026";
    // 2027 over 2028 would leave 29 February in a common year, so the paste is refused.
    QTest::newRow("a year that spoils the date") << 6 << 4 << "29.02.2028"
                                                 << "2027"
                                                 << "29.02.2028";
}

// Pasted over a part of the date, the text counts with the rest of the field: it is taken when the whole is a
// date, and otherwise refused.
void TestDateEdit::pasteOverAPartCompletesTheDate() {
    QFETCH(int, selStart);
    QFETCH(int, selLength);
    QFETCH(QString, start);
    QFETCH(QString, pasted);
    QFETCH(QString, expected);
    UiScript script;
    CDateEdit edit;
    // showStored puts the start text in unchanged, as storedTextIsShownAsItStands checks.
    edit.showStored(start);
    if (selStart < 0)
        edit.end(false);
    else
        edit.setSelection(selStart, selLength);
    QApplication::clipboard()->setText(pasted);
    type(&edit, "{Paste}");
    QCOMPARE(edit.text(), expected);
    // A refused paste, recognised by the text staying as it started, must show exactly one
    // message; a taken paste shows none.
    QCOMPARE(script.messages().size(), expected == start ? 1 : 0);
}

void TestDateEdit::pastedDateRules_data() {
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected"); // null: not a date
    QTest::newRow("de 9998") << kGerman << "31.12.9998"
                             << "31.12.9998";
    QTest::newRow("de 9999") << kGerman << "1.1.9999" << QString();
    QTest::newRow("de 1900") << kGerman << "1.1.1900"
                             << "01.01.1900";
    QTest::newRow("de 1 then 8 cannot begin a year") << kGerman << "1.1.18" << QString();
    // Pasted, 19 may still become a year in range; 18 never can.
    QTest::newRow("de 19 can") << kGerman << "1.1.19"
                               << "01.01.19";
    // A two-digit year waits for the rest, but a three-digit year is refused.
    QTest::newRow("de three-digit year") << kGerman << "1.1.202" << QString();
    QTest::newRow("de three-digit day") << kGerman << "001.1.2026" << QString();
    // Digits of another script are not taken as digits.
    QTest::newRow("de other digits") << kGerman << QString::fromUtf8("١.١.٢٠٢٦") << QString();
    QTest::newRow("us month first") << kUs << "12/31/2006"
                                    << "12/31/2006";
    QTest::newRow("us one-digit parts") << kUs << "2/3/2006"
                                        << "02/03/2006";
    QTest::newRow("us German date") << kUs << "31.12.2006" << QString();
    // The ISO order is read in the US locale as in the German one, and the result is shown in the
    // locale's own order.
    QTest::newRow("us ISO") << kUs << "2006-02-03"
                            << "02/03/2006";
}

void TestDateEdit::pastedDateRules() {
    QFETCH(QLocale, locale);
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const CDateBehavior rules(locale);
    QCOMPARE(rules.PastedDate(text), expected);
    // The result is also compared through isNull, because QCOMPARE treats a null and an empty
    // QString as equal.
    QCOMPARE(rules.PastedDate(text).isNull(), expected.isNull());
}

void TestDateEdit::cutAndClearFollowTheirRules() {
    CDateEdit edit(kGerman);
    edit.setText("31.12.2006");
    edit.setSelection(6, 4);
    // Cut takes the year at the end: it leaves the field and goes to the clipboard.
    type(&edit, "{Cut}");
    QCOMPARE(edit.text(), "31.12.");
    QCOMPARE(QApplication::clipboard()->text(), "2006");

    // Clearing a selection follows the Delete key: only a selection reaching the end goes.
    edit.setText("31.12.2006");
    edit.setSelection(3, 2);
    edit.deleteSelection();
    QCOMPARE(edit.text(), "31.12.2006");
    edit.setSelection(5, 5);
    edit.deleteSelection();
    QCOMPARE(edit.text(), "31.12");
}

void TestDateEdit::leavingTheFieldKeepsAnIncompleteDate() {
    QWidget window;
    auto* edit = new CDateEdit(kGerman, &window);
    auto* other = new QLineEdit(&window);
    other->move(0, 40);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, testwait::kHangGuardMs));
    edit->setFocus();
    type(edit, "3112");
    other->setFocus();
    QCoreApplication::processEvents();
    // The typed day and month stay as typed; leaving the field does not add a year.
    QCOMPARE(edit->text(), "31.12");
}

void TestDateEdit::typingCanBeUndone() {
    CDateEdit edit(kGerman);
    edit.setText("15.04.2006");
    edit.setCursorPosition(0);
    type(&edit, "3");
    QCOMPARE(edit.text(), "30.04.2006");
    QVERIFY(edit.isUndoAvailable());
    // Undo is repeated up to four times, stopping as soon as the preset is back.
    for (int i = 0; i < 4 && edit.text() != "15.04.2006"; ++i)
        type(&edit, "{Undo}");
    QCOMPARE(edit.text(), "15.04.2006");
}

void TestDateEdit::readOnlyFieldIgnoresKeys() {
    CDateEdit edit(kGerman);
    edit.setText("15.04.2006");
    edit.setReadOnly(true);
    edit.setCursorPosition(0);
    // While read-only, digits, arrows, Delete and Backspace at the end all change nothing.
    type(&edit, "2{Up}{Del}");
    edit.setCursorPosition(10);
    type(&edit, "{BS}");
    QCOMPARE(edit.text(), "15.04.2006");
}

// The books hold German dates: a field built without a locale writes DD.MM.YYYY whatever the desktop's.
void TestDateEdit::germanWhateverTheLocale() {
    // The default locale is saved before the loop and set back after it.
    const QLocale saved;
    for (const char* name : {"C", "en_US", "sv_SE", "en_GB"}) {
        QLocale::setDefault(QLocale(QString::fromLatin1(name)));
        CDateEdit edit;
        QCOMPARE(edit.behavior().separator(), QChar(u'.'));
        QVERIFY(edit.behavior().dayFirst());
        edit.setText("08.07.2006");
        QCOMPARE(edit.text(), QString("08.07.2006"));
        edit.clear();
        // Under each of these default locales, typed digits still get '.' separators in day-first
        // order.
        type(&edit, "08072006");
        QCOMPARE(edit.text(), QString("08.07.2006"));
    }
    QLocale::setDefault(saved);
}

// A stored text that is no complete date is shown and kept as it stands until the dealer types.
void TestDateEdit::storedTextIsShownAsItStands() {
    CDateEdit edit;
    edit.setMaxLength(20);
    for (const QString& stored : {QString("1.12.2006"), QString("1.2.2006"), QString(), QString("etwa 2005")}) {
        edit.showStored(stored);
        // A partial date, an empty text and plain words are all shown unchanged.
        QCOMPARE(edit.text(), stored);
    }
}

void TestDateEdit::contextMenuActionsAreRewired() {
    CDateEdit edit(kGerman);
    // The menu from createStandardContextMenu belongs to the caller, hence the unique_ptr.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QList<CDateEdit::StandardAction> found;
    for (QAction* action : menu->actions())
        found << CDateEdit::standardAction(action);
    QCOMPARE(found.count(CDateEdit::StandardAction::Cut), 1);
    QCOMPARE(found.count(CDateEdit::StandardAction::Paste), 1);
    QCOMPARE(found.count(CDateEdit::StandardAction::Delete), 1);

    // Paste from the field's own context menu follows the field's rules as well.
    edit.show();
    QVERIFY(QTest::qWaitForWindowExposed(&edit, testwait::kHangGuardMs));
    QApplication::clipboard()->setText("2026-03-04");
    QVERIFY(TriggerContextMenuEntry(&edit, isPaste));
    // The ISO text pasted from the menu is reformatted to the German order, as with Ctrl+V.
    QCOMPARE(edit.text(), QString("04.03.2026"));
}

QTEST_MAIN(TestDateEdit)
#include "test_date_edit.moc"
