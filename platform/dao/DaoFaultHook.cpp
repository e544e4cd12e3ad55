/*
 * Keeps two one-shot counters, one for row writes and one for commits, behind one mutex:
 * failWriteAfter and failCommitAfter arm them, and the back end's checkWriteFault and
 * checkCommitFault count them down and raise the stored engine error when one reaches zero. The
 * flag for held outside reads is a separate atomic taken without the lock.
 */
#include "platform/dao/DaoFaultHook.h"

#include "platform/dao/CDaoException.h"

#include <QMutex>

#include <atomic>

namespace dao {

namespace {

struct Fault {
    // The number of checks until the fault fires; 0 means disarmed.
    int remaining = 0; // 0: none
    int error = 0;
};

struct Faults {
    QMutex mutex;
    Fault write;
    Fault commit;
};

std::atomic<bool> readsHeld{false};

Faults& faults() {
    static Faults instance;
    return instance;
}

void arm(Fault Faults::*which, int n, int engineError) {
    Faults& all = faults();
    QMutexLocker lock(&all.mutex);
    // Arming replaces any earlier fault of the same kind; an `n` below 1 counts as 1, the next
    // check.
    all.*which = Fault{n < 1 ? 1 : n, engineError};
}

void check(Fault Faults::*which, const QString& path) {
    Faults& all = faults();
    int error = 0;
    {
        QMutexLocker lock(&all.mutex);
        Fault& fault = all.*which;
        // With failWriteAfter(2, e), the first check lowers 2 to 1 and returns, and the second
        // lowers it to 0 and raises e.
        if (fault.remaining == 0 || --fault.remaining > 0)
            return;
        error = fault.error;
        // Reset before raising, so the fault fires once; the exception is thrown only after the
        // lock is released.
        fault = Fault{};
    }
    CDaoException::Throw(error, path);
}

} // namespace

void failWriteAfter(int n, int engineError) {
    arm(&Faults::write, n, engineError);
}

void failCommitAfter(int n, int engineError) {
    arm(&Faults::commit, n, engineError);
}

void clearWriteFault() {
    Faults& all = faults();
    QMutexLocker lock(&all.mutex);
    all.write = Fault{};
    all.commit = Fault{};
}

void checkWriteFault(const QString& path) {
    check(&Faults::write, path);
}

void checkCommitFault(const QString& path) {
    check(&Faults::commit, path);
}

void holdOutsideReads(bool hold) {
    readsHeld = hold;
}

bool outsideReadsHeld() {
    return readsHeld;
}

} // namespace dao
