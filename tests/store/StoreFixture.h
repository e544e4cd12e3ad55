#pragma once

#include "platform/dao/CDaoException.h"
#include "store/CWaffenDaten.h"
#include "tests/support/Installation.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

// Runs `child` in a forked process and waits for it; its exit status (as waitpid gives it).
int inChild(const std::function<int()>& child);

// An installation with known passwords (its key file loaded) and helpers for year books in its temporary
// folder.
class StoreFixture : public ::testing::Test {
protected:
    // The passwords every store test runs with.
    static inline const QByteArray kKeyFile = "[Kennwoerter]\nJahrbuch=jahr-pw\nBehoerden=beh-pw\nKunden=kun-pw\n"
                                              "Layout=lay-pw\nKatalog=kat-pw\n";

    // A new year book in the folder with `rows` entries written at -1 (weapon block: Waffennummer "N<i>").
    // A bare book has the same fields but none of the hidden indexes, as a book made elsewhere: every
    // operation must give the same results on both.
    QString makeBook(const QString& name, int rows = 0, bool bare = false);
    QByteArray bytes(const QString& path) const;
    // Runs `sql` in the stock sqlcipher shell on the year book at `path`; its standard output and error.
    static std::pair<QByteArray, QByteArray> inStockShell(const QString& path, const QByteArray& sql);
    // The engine error number `action` raises (0 for none).
    static long errorOf(const std::function<void()>& action);

    Installation m_installation{kKeyFile};
    TempFolder& m_folder = m_installation.temp;
};
