#pragma once

#include "platform/system/FolderLock.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QString>

#include <functional>
#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

// Another program beside the test, in a process of its own: it takes the lock of a data folder as a
// running program (shared) or a restore (exclusive) would, holds it, does its work when told to, and ends
// when told to (or when the test's end of the pipe closes). With `user` it runs as that user (the test then
// runs as root): the dealer meeting what a program started as root left behind.
class LockingProcess {
public:
    LockingProcess(const QString& folder, sys::FolderLock::Mode mode, uid_t user = 0, std::function<int()> work = {}) {
        int toChild[2];
        int fromChild[2];
        if (::pipe(toChild) != 0 || ::pipe(fromChild) != 0)
            return;
        const passwd* entry = user != 0 ? ::getpwuid(user) : nullptr;
        const gid_t group = entry ? entry->pw_gid : gid_t(user);
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(toChild[1]);
            ::close(fromChild[0]);
            // The pipes of the test's other processes are theirs: kept open here, they would not see their end.
            for (const int fd : testEnds())
                ::close(fd);
            sys::FolderLock::LeaveParentsLocks();
            if (user != 0 && (::setgroups(0, nullptr) != 0 || ::setgid(group) != 0 || ::setuid(user) != 0))
                ::_exit(90);
            sys::FolderLock lock = sys::FolderLock::Take(folder, mode);
            const char status[2] = {char('0' + lock.status()), char(lock.error())};
            (void)!::write(fromChild[1], status, 2);
            char command = 0;
            while (::read(toChild[0], &command, 1) == 1 && command == 'w') {
                const char result = char(work ? work() : 0);
                (void)!::write(fromChild[1], &result, 1);
            }
            // A program that ends lets its lock go in order.
            lock.release();
            ::_exit(0);
        }
        ::close(toChild[0]);
        ::close(fromChild[1]);
        m_to = toChild[1];
        m_from = fromChild[0];
        testEnds().push_back(m_to);
        testEnds().push_back(m_from);
        char status[2] = {};
        if (m_pid > 0 && ::read(m_from, status, 2) == 2) {
            m_status = sys::FolderLock::Status(status[0] - '0');
            m_error = status[1];
        }
    }
    LockingProcess(const LockingProcess&) = delete;
    LockingProcess& operator=(const LockingProcess&) = delete;
    ~LockingProcess() { end(); }

    // What the process got; Failed also when it could not be started.
    sys::FolderLock::Status status() const { return m_status; }
    int error() const { return m_error; }
    // Tells it to do its work (two processes told one after the other work at the same time), then waits
    // for the work's result (-1 when the process is gone).
    void startWork() {
        const char command = 'w';
        if (m_to >= 0 && ::write(m_to, &command, 1) != 1)
            end();
    }
    int workResult() {
        char result = 0;
        return m_from >= 0 && ::read(m_from, &result, 1) == 1 ? result : -1;
    }
    // Tells it to end and waits for that; its lock is let go. Returns its exit code.
    int end() {
        std::erase_if(testEnds(), [this](int fd) { return fd == m_to || fd == m_from; });
        if (m_to >= 0)
            ::close(m_to);
        if (m_from >= 0)
            ::close(m_from);
        m_to = m_from = -1;
        int code = -1;
        if (m_pid > 0) {
            int status = 0;
            if (::waitpid(m_pid, &status, 0) == m_pid && WIFEXITED(status))
                code = WEXITSTATUS(status);
            m_pid = -1;
        }
        return code;
    }

    // An unprivileged user for the tests that run as root.
    static uid_t Nobody() {
        const passwd* entry = ::getpwnam("nobody");
        return entry ? entry->pw_uid : 65534;
    }
    // Gives the whole tree below `folder` (the folder too) to `user`, and lets him reach it.
    static bool GiveTree(const QString& folder, uid_t user) {
        bool ok = ::chown(QFile::encodeName(folder).constData(), user, gid_t(-1)) == 0 &&
                  ::chmod(QFile::encodeName(folder).constData(), 0755) == 0;
        QDirIterator it(folder, QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            ok = ::lchown(QFile::encodeName(it.next()).constData(), user, gid_t(-1)) == 0 && ok;
        return ok;
    }

private:
    // The test's ends of the pipes of every process that runs.
    static std::vector<int>& testEnds() {
        static std::vector<int> ends;
        return ends;
    }

    pid_t m_pid = -1;
    int m_to = -1;
    int m_from = -1;
    sys::FolderLock::Status m_status = sys::FolderLock::Failed;
    int m_error = 0;
};
