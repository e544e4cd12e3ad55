/*
 * Implements the store tests' fixture helpers. They make year books, with or without the hidden
 * indexes, and read a file's bytes. They also catch an engine error code, run SQL through the
 * external sqlcipher shell with the year book's key, and run code in a forked child.
 */
#include "StoreFixture.h"

#include "platform/dao/DaoKeyCache.h"
#include "store/Passwords.h"
#include "store/StoreTable.h"
#include "tests/support/Waits.h"

#include <QFile>
#include <QProcess>
#include <QtGlobal>

#include <sys/wait.h>
#include <unistd.h>

QString StoreFixture::makeBook(const QString& name, int rows, bool bare) {
    const QString path = m_folder.file(name + QStringLiteral(".MDB"));
    CWaffenDaten::CreateYearDatabase(path);
    // A bare book is made by reading the field list of a freshly created book and creating a new
    // database from those fields alone, so the extras CreateYearDatabase adds are left out.
    if (bare) {
        QVector<CDaoFieldInfo> fields;
        {
            StoreTable model(path, store::PasswordRole::YearBook, QStringLiteral("Waffen"), false, true);
            for (int i = 0; i < model.tableDef().GetFieldCount(); ++i) {
                CDaoFieldInfo field;
                model.tableDef().GetFieldInfo(i, field);
                fields << field;
            }
            model.close();
        }
        QFile::remove(path);
        StoreTable::createDatabase(path, QStringLiteral("Waffen"), fields, store::PasswordRole::YearBook);
    }
    for (int i = 0; i < rows; ++i) {
        CWaffenDaten entry;
        entry.setValue(CWaffenDaten::Eingangsdatum, QStringLiteral("01.02.2006"));
        entry.setValue(CWaffenDaten::Waffennummer, QStringLiteral("N%1").arg(i));
        // Rows are written at -1 with Waffennummer N0, N1 and so on; a result other than 1 is
        // recorded as a failure, but the loop goes on.
        EXPECT_EQ(entry.Write(path, -1, 1, 0, 0, 0, 0), 1);
    }
    return path;
}

QByteArray StoreFixture::bytes(const QString& path) const {
    QFile file(path);
    // A missing or unreadable file gives an empty array, which cannot be told apart from an empty
    // file.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

long StoreFixture::errorOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const CDaoException& e) {
        // Only CDaoException is turned into a code; any other exception leaves the function.
        return e.GetErrorCode();
    }
    return 0;
}

std::pair<QByteArray, QByteArray> StoreFixture::inStockShell(const QString& path, const QByteArray& sql) {
    QProcess shell;
    shell.start(QStringLiteral("sqlcipher"), {path});
    // If sqlcipher cannot start, the pair carries empty output and the reason as its error text.
    if (!shell.waitForStarted(testwait::kHangGuardMs))
        return {{}, "the sqlcipher shell is needed (Debian package sqlcipher)"};
    const QByteArray key = dao::DaoKeyCache::rawKeyText(store::Password(store::PasswordRole::YearBook));
    shell.write("PRAGMA key = \"" + key + "\";\nPRAGMA cipher_page_size = 4096;\n" + sql);
    // Closing the shell's input lets it reach end of input and exit, instead of the wait running
    // out its timeout.
    shell.closeWriteChannel();
    shell.waitForFinished(testwait::kHangGuardMs);
    return {shell.readAllStandardOutput().trimmed(), shell.readAllStandardError()};
}

// The child leaves by _exit with child()'s result, skipping the exit handlers and the test
// teardown it inherited; the caller reads the raw status with the wait macros.
int inChild(const std::function<int()>& child) {
    const pid_t pid = ::fork();
    if (pid == 0)
        ::_exit(child());
    int status = 0;
    ::waitpid(pid, &status, 0);
    return status;
}
