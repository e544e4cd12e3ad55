#pragma once

#include "platform/dao/CDaoTableDefInfo.h"
#include "platform/dao/DaoConstants.h"

#include <QString>

#include <memory>

namespace dao {
class Backend;
}

// A database file of the engine. All work between Open (or Create) and Close is one transaction:
// Close commits it; a database that is destroyed without Close (an engine error ended the operation)
// rolls it back, so the file stays as it was before the open.
class CDaoDatabase {
public:
    CDaoDatabase();
    ~CDaoDatabase();
    CDaoDatabase(const CDaoDatabase&) = delete;
    CDaoDatabase& operator=(const CDaoDatabase&) = delete;

    // Creates a new, empty file without password and opens it. `locale` and `options` are accepted
    // for the general locale and Jet 4.0; the file is always of the engine's one format.
    void Create(const QString& path, const QString& locale = QString::fromLatin1(dao::dbLangGeneral), int options = 0);
    // Opens an existing file. `connect`: empty for none, ";PWD=" or ";pwd=" plus the password.
    void Open(const QString& path, bool exclusive = false, bool readOnly = false, const QString& connect = {});
    // Commits the work of the open and closes the file.
    void Close();
    bool IsOpen() const;
    QString GetName() const { return m_path; }

    // Sets a new password; the file must be open exclusively with the old one.
    void SetPassword(const QString& oldPassword, const QString& newPassword);

    int GetTableDefCount();
    void GetTableDefInfo(int index, CDaoTableDefInfo& info);

    // The open back end (raises 3420 when the database is closed).
    std::shared_ptr<dao::Backend> backend() const;

private:
    std::shared_ptr<dao::Backend> m_backend;
    QString m_path;
    bool m_exclusive = false;
};
