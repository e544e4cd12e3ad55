/*
 * Builds one test's own installation in a temporary folder. The constructor resets every hook and
 * process-wide value, creates prog/DATA/, and then makes the key file: it either draws random
 * passwords for the keyed roles and writes them, or writes the given text and loads it. Only then
 * are ProgramFolder and DataFolder pointed at the folders. The destructor runs both resets again,
 * so the next test starts from the same state.
 */
#include "tests/support/Installation.h"

#include "base/Globals.h"
#include "base/SheetMode.h"
#include "platform/dao/DaoFaultHook.h"
#include "platform/help/Help.h"
#include "platform/system/System.h"
#include "store/Passwords.h"
#include "tests/support/TestClock.h"

#include <QDir>

#include <optional>

namespace {

// Only these five roles get a fresh random password when no key file text is given.
constexpr store::PasswordRole kKeyedRoles[] = {store::PasswordRole::YearBook, store::PasswordRole::AuthorityBook,
                                               store::PasswordRole::CustomerBook, store::PasswordRole::Layout,
                                               store::PasswordRole::Catalogue};

} // namespace

Installation::Installation(const QByteArray& keyFileText)
    : prog(temp.path() + QStringLiteral("prog/")), data(prog + QStringLiteral("DATA/")) {
    // Resetting first means hooks, clock or folder names left by an earlier test cannot affect the
    // key file steps below.
    ResetHooks();
    ResetGlobals();
    QDir().mkpath(data);
    // An empty text means a fresh key file; qFatal ends the program, since no test could run
    // without a key file.
    if (keyFileText.isEmpty()) {
        for (store::PasswordRole role : kKeyedRoles)
            store::SetPassword(role, store::RandomPassword());
        if (!store::WriteKeyFile(keyFile()))
            qFatal("The test installation's key file cannot be written");
    } else {
        // The given text goes to prog/Korvalisto.key, the same path keyFile() returns, so
        // LoadPasswords reads back exactly this text.
        temp.write(QStringLiteral("prog/Korvalisto.key"), keyFileText);
        if (!store::LoadPasswords(keyFile()))
            qFatal("The test installation's key file cannot be read");
    }
    // The key file holds every role's password, as that of an installation made before the data folder had a
    // key file of its own: a data folder without one gets it written from these values.
    store::LoadProgramKeyFile(keyFile());
    // The process-wide names are set last, once the folders and the key file exist.
    ProgramFolder = prog;
    DataFolder = data;
}

Installation::~Installation() {
    ResetHooks();
    ResetGlobals();
}

void Installation::ResetGlobals() {
    ProgramFolder.clear();
    DataFolder.clear();
    ComputerFolder.clear();
    CurrentBookName.clear();
    CurrentBookPath.clear();
    ShowFirstSteps = 1;
    SheetMode = 0;
}

void Installation::ResetHooks() {
    help::setChmOpener({});
    help::setFirstStepsOpener({});
    help::setDisplayHook({});
    sys::setComputerNameOverride(std::nullopt);
    sys::setNetworkFolderOverride(std::nullopt);
    // The clock goes back to testclock::Instant() even after a test called UseRealClock.
    testclock::Fix();
    dao::clearWriteFault();
}
