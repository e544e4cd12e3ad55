#pragma once

#include <QString>

// Test hook of the engine: makes a later write fail with a chosen engine error, raised as the usual
// CDaoException with its German text, from the place where a real failure of the file would arise, so
// the operation's transaction is rolled back exactly as after a full disk or a broken file. A fault
// fires once and is then gone; a test clears it when it did not fire.
namespace dao {

// The `n`-th row write from now on (1 = the next one) fails with `engineError`. Row writes are the
// Update of an AddNew or Edit and the Delete of a row.
void failWriteAfter(int n, int engineError);
// The `n`-th commit from now on (1 = the next one) of an open that changed its file fails with
// `engineError`; the open's work is rolled back.
void failCommitAfter(int n, int engineError);
// Removes a fault that has not fired.
void clearWriteFault();

// Called by the back end before a row write (before a commit): raises the fault when its turn has come.
void checkWriteFault(const QString& path);
void checkCommitFault(const QString& path);

// While held, the read of an outside file does not begin: its child waits until the read is stopped
// (by the user or by the time limit), as with a file that takes long to read.
void holdOutsideReads(bool hold);
bool outsideReadsHeld();

} // namespace dao
