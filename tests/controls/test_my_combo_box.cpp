/*
 * Tests that CMyComboBox posts its set-focus and kill-focus command ids to its target through the
 * event loop, so the target handles them only after the focus change is complete. Each test gets a
 * fresh shown Page from init, with focus on the plain line edit, and cleanup destroys it. Page is
 * also the CommandTarget, and it records every command together with the widget holding focus when
 * the command arrives. The tests cover where the caret lands on entry, a drop-down list that posts
 * nothing, boxes with no command ids set, and targets that are absent or already destroyed.
 */
#include "controls/CMyComboBox.h"
#include "controls/CommandTarget.h"
#include "tests/support/Waits.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QLineEdit>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// A page with a postal-code and a town box, as the record pages have them.
class Page : public QWidget, public controls::CommandTarget {
public:
    Page() {
        auto* layout = new QVBoxLayout(this);
        plz = new CMyComboBox(this);
        ort = new CMyComboBox(this);
        other = new QLineEdit(this);
        // Both boxes are made editable so that lineEdit() exists, because the tests read its caret
        // position and selection.
        for (CMyComboBox* box : {plz, ort}) {
            box->setEditable(true);
            layout->addWidget(box);
        }
        layout->addWidget(other);
    }
    // The second element is the focus widget at delivery time, which lets a test tell whether a
    // command was handled before or after the focus moved.
    void onCommand(int id) override { received << qMakePair(id, QApplication::focusWidget()); }

    CMyComboBox* plz;
    CMyComboBox* ort;
    QLineEdit* other;
    QList<QPair<int, QWidget*>> received;
};

} // namespace

class TestMyComboBox : public QObject {
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void postsItsCommandsAfterTheFocusChange();
    void dropDownListKeepsTheFocus();
    void idZeroOnlyMovesTheCaret();
    void noTargetPostsNothing();
    void destroyedTargetGetsNothing();

private:
    std::unique_ptr<Page> m_page;
};

// Each test needs an active window so that setFocus really moves the focus. Starting on `other`
// makes entering a box a genuine focus change.
void TestMyComboBox::init() {
    m_page = std::make_unique<Page>();
    m_page->show();
    QVERIFY(QTest::qWaitForWindowActive(m_page.get(), testwait::kHangGuardMs));
    m_page->other->setFocus();
    QCoreApplication::processEvents();
}

void TestMyComboBox::cleanup() {
    // Destroys the page and its child boxes, so the next init starts with no target, no command
    // ids and no recorded commands.
    m_page.reset();
}

void TestMyComboBox::postsItsCommandsAfterTheFocusChange() {
    Page& page = *m_page;
    page.plz->setTarget(&page);
    page.plz->setSetFocusCommand(5555);
    page.plz->setKillFocusCommand(5556);
    // The text is five characters long with the caret at 0. After entering, the caret is expected
    // at 5 with nothing selected, so entering puts the caret at the end rather than selecting the
    // text.
    page.plz->setEditText("12345");
    page.plz->lineEdit()->setCursorPosition(0);

    page.plz->setFocus(Qt::TabFocusReason);
    // Nothing has arrived directly after setFocus, which shows the command is posted for later and
    // not delivered during the focus change.
    QVERIFY(page.received.isEmpty()); // posted, not sent
    QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 1, testwait::kHangGuardMs);
    QCOMPARE(page.received[0].first, 5555);
    QCOMPARE(page.received[0].second, page.plz);
    QCOMPARE(page.plz->lineEdit()->cursorPosition(), 5);
    QVERIFY(!page.plz->lineEdit()->hasSelectedText());

    // Moving to the other box makes plz lose focus. Its kill-focus command must arrive while ort
    // already holds the focus.
    page.ort->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 2, testwait::kHangGuardMs);
    QCOMPARE(page.received[1].first, 5556);
    QCOMPARE(page.received[1].second, page.ort); // handled once the focus has moved on

    // Each time it is entered.
    page.plz->setFocus(Qt::MouseFocusReason);
    // A mouse focus reason triggers the set-focus command too, not only Tab.
    QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 3, testwait::kHangGuardMs);
    QCOMPARE(page.received[2].first, 5555);
}

// The set-focus command arrives first, then the list is opened and closed. The count must stay at
// 1, so showing or hiding the popup posts no kill-focus or set-focus command.
void TestMyComboBox::dropDownListKeepsTheFocus() {
    Page& page = *m_page;
    page.plz->addItems({"12345", "12346"});
    page.plz->setTarget(&page);
    page.plz->setSetFocusCommand(5555);
    page.plz->setKillFocusCommand(5556);
    page.plz->setFocus(Qt::TabFocusReason);
    QTRY_COMPARE_WITH_TIMEOUT(page.received.size(), 1, testwait::kHangGuardMs);
    page.plz->showPopup();
    QTRY_VERIFY_WITH_TIMEOUT(page.plz->view()->isVisible(), testwait::kHangGuardMs);
    page.plz->hidePopup();
    QTRY_VERIFY_WITH_TIMEOUT(!page.plz->view()->isVisible(), testwait::kHangGuardMs);
    // Flushes anything that hiding the popup may have posted before the count is checked.
    QCoreApplication::processEvents();
    QCOMPARE(page.received.size(), 1);
}

// No command ids are set on ort, so entering and leaving it must post nothing. The caret still
// moves to the end: "Musterstadt" has 11 characters, so it goes from 2 to 11.
void TestMyComboBox::idZeroOnlyMovesTheCaret() {
    Page& page = *m_page;
    page.ort->setTarget(&page);
    page.ort->setEditText("Musterstadt");
    page.ort->lineEdit()->setCursorPosition(2);
    page.ort->setFocus(Qt::TabFocusReason);
    page.other->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(page.received.isEmpty());
    QCOMPARE(page.ort->lineEdit()->cursorPosition(), 11);
}

// A command id is set but no target is, so nothing may be recorded anywhere.
void TestMyComboBox::noTargetPostsNothing() {
    Page& page = *m_page;
    page.ort->setSetFocusCommand(6666);
    page.ort->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
    QVERIFY(page.received.isEmpty());
}

// The target is deleted after the command has been posted but before the event loop delivers it.
// The box must then report a null target, and the deleted object gets nothing.
void TestMyComboBox::destroyedTargetGetsNothing() {
    Page& page = *m_page;
    auto* target = new Page;
    page.ort->setTarget(target);
    page.ort->setSetFocusCommand(6666);
    page.ort->setFocus(Qt::TabFocusReason);
    delete target; // before the posted command is delivered
    QCoreApplication::processEvents();
    QCOMPARE(page.ort->target(), nullptr);
}

QTEST_MAIN(TestMyComboBox)
#include "test_my_combo_box.moc"
