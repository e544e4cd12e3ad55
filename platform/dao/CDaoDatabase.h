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

    // Creates a new, empty file and opens it; a ";pwd=" in `locale` gives the file that password from
    // its first page on. `locale` is otherwise accepted for the general locale and `options` for Jet
    // 4.0; the file is always of the engine's one format. The file is made under a temporary name in
    // the same folder and takes its own name only at Close, when all the work of the open is
    // committed: a creation that is ended early (error, kill, power failure) leaves no file of that
    // name.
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
    QString m_creating; // the temporary file of a creation until Close
    bool m_exclusive = false;
};
