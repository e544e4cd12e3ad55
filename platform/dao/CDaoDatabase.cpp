/*
 * Wraps one back end so that all work between Open (or Create) and Close forms one transaction:
 * Close commits before closing, and the destructor rolls back. Create builds the file under a
 * temporary name, keeps that name in m_creating, and only Close moves it to the final path once
 * the commit has succeeded. The destructor deletes any temporary file still recorded there. Every
 * other method reaches the back end through backend(), which raises 3420 once the database is
 * closed.
 */
#include "platform/dao/CDaoDatabase.h"

#include "platform/dao/CDaoException.h"
#include "platform/dao/DaoBackend.h"

#include <QFile>

#include <utility>

CDaoDatabase::CDaoDatabase() = default;

// Rolling back before closing discards the work of an open that never reached Close.
CDaoDatabase::~CDaoDatabase() {
    if (m_backend) {
        m_backend->rollback();
        m_backend->close();
    }
    // A creation that did not reach Close leaves nothing behind.
    if (!m_creating.isEmpty())
        QFile::remove(m_creating);
}

// An open database is closed first, which commits its work.
void CDaoDatabase::Create(const QString& path, const QString& locale, int /*options*/) {
    if (m_backend)
        Close();
    const QString temporary = dao::createDatabaseFile(path, locale);
    const QString password = dao::passwordOf(locale);
    try {
        // The password from `locale` becomes a ";PWD=" connect string; an empty one opens without
        // any.
        Open(temporary, false, false, password.isEmpty() ? QString() : QStringLiteral(";PWD=") + password);
    } catch (...) {
        QFile::remove(temporary);
        throw;
    }
    // Open has just set m_path to the temporary name; it is replaced by the final name, which
    // GetName reports and Close moves the file to.
    m_path = path;
    m_creating = temporary;
}

void CDaoDatabase::Open(const QString& path, bool exclusive, bool readOnly, const QString& connect) {
    if (m_backend)
        Close();
    m_backend = dao::openBackend(path, exclusive, readOnly, connect);
    m_path = path;
    m_exclusive = exclusive;
}

void CDaoDatabase::Close() {
    if (!m_backend)
        return;
    // m_backend is emptied before the commit, so a failing commit still leaves the object closed
    // and the destructor does not roll back a closed back end.
    std::shared_ptr<dao::Backend> backend = std::move(m_backend);
    m_backend.reset();
    try {
        backend->commit();
    } catch (...) {
        backend->close();
        throw;
    }
    backend->close();
    if (!m_creating.isEmpty()) {
        // m_creating is cleared before the move, so the destructor never removes the file
        // afterwards.
        const QString temporary = std::exchange(m_creating, QString());
        dao::moveIntoPlace(temporary, m_path);
    }
}

bool CDaoDatabase::IsOpen() const {
    return m_backend != nullptr;
}

// Changing the password needs an exclusive open; a shared one raises ErrFileLocked.
void CDaoDatabase::SetPassword(const QString& /*oldPassword*/, const QString& newPassword) {
    // The old password has already been proven by the open.
    if (!m_exclusive)
        CDaoException::Throw(dao::ErrFileLocked, m_path);
    backend()->changePassword(newPassword);
}

int CDaoDatabase::GetTableDefCount() {
    return int(backend()->tableNames().size());
}

void CDaoDatabase::GetTableDefInfo(int index, CDaoTableDefInfo& info) {
    const QStringList names = backend()->tableNames();
    if (index < 0 || index >= names.size())
        CDaoException::Throw(dao::ErrItemNotFound, QString::number(index));
    // The info is reset so that only its name comes from the back end.
    info = CDaoTableDefInfo();
    info.m_strName = names[index];
}

std::shared_ptr<dao::Backend> CDaoDatabase::backend() const {
    if (!m_backend)
        CDaoException::Throw(dao::ErrObjectClosed);
    return m_backend;
}
