#pragma once

#include "tests/support/TempFolder.h"

#include <QByteArray>
#include <QString>

// A dealer's installation of its own for one test: the program folder prog/ with its data folder prog/DATA/
// in a temporary folder, a key file prog/Korvalisto.key with the passwords of every role (fresh random ones,
// or the key file text given) loaded, as an installation made before the data folder had a key file of its
// own, and the process-wide folder names pointing there. Leaving it resets every test hook (help display,
// computer name, network test, engine faults) and process-wide value, and sets the clock back at the tests'
// fixed instant, so that no test sees what another one set.
class Installation {
public:
    explicit Installation(const QByteArray& keyFileText = {});
    ~Installation();
    Installation(const Installation&) = delete;
    Installation& operator=(const Installation&) = delete;

    TempFolder temp;
    const QString prog; // ProgramFolder: temp/prog/
    const QString data; // DataFolder: prog/DATA/

    QString keyFile() const { return prog + QStringLiteral("Korvalisto.key"); }

    // The process-wide names and the sheet mode as a program that has not started has them.
    static void ResetGlobals();
    // Every test hook of the platform layer back to the real thing, the clock back at testclock::Instant().
    static void ResetHooks();
};
