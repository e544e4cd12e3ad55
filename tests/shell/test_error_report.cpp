#include "platform/dao/CDaoException.h"
#include "shell/CKorvalistoApplication.h"
#include "tests/support/UiScript.h"

#include <QTimer>

#include <gtest/gtest.h>

// A database error raised inside an event handler ends that command with the engine's text in a box;
// the program and its event loop go on.
TEST(ErrorReport, DatabaseErrorInACommandIsShownAndTheLoopGoesOn) {
    int argc = 1;
    char name[] = "test";
    char* argv[] = {name, nullptr};
    CKorvalistoApplication app(argc, argv);
    UiScript script;
    bool after = false;
    QTimer::singleShot(0, [] { throw CDaoException(3021, QStringLiteral("Kein aktueller Datensatz.")); });
    QTimer::singleShot(0, [&] {
        after = true;
        QCoreApplication::quit();
    });
    app.exec();
    EXPECT_TRUE(after);
    ASSERT_EQ(script.messages(), QStringList{"Kein aktueller Datensatz."});
    EXPECT_EQ(script.requests().first().caption, QString("Korvalisto"));
}
