/*
 * Wraps single database-engine calls for building a database, its tables and its fields so that no
 * engine exception gets out. Each routine returns 1 or 0, and on an engine error it passes the
 * error's description through an optional message pointer. The existence checks turn a lookup into
 * a flag, and the create routines call them first, so an existing table or field gives 0 with no
 * message.
 */
#include "transfer/DaoRoutines.h"

#include "platform/dao/CDaoException.h"

#include <new>

namespace transfer {

namespace {

// A null pointer means the caller wants no text, and the text is then dropped.
void tell(QString* message, const QString& text) {
    if (message)
        *message = text;
}

// 1 for a lookup that succeeds or fails with any error but "item not found".
template <typename Lookup> int exists(Lookup lookup) {
    try {
        lookup();
        return 1;
    } catch (const CDaoException& e) {
        // Any other engine error counts as present, so the create routines refuse rather than
        // create over a state they cannot tell.
        return e.GetErrorCode() == dao::ErrItemNotFound ? 0 : 1;
    } catch (...) {
        return 1;
    }
}

} // namespace

int CreateDaoDatabase(std::unique_ptr<CDaoDatabase>& database, const QString& path, int options, QString* message) {
    // Any earlier database is closed and dropped first; on failure the pointer ends null and never
    // holds a half-made database.
    CloseDaoDatabase(database);
    try {
        database = std::make_unique<CDaoDatabase>();
        database->Create(path, QString::fromLatin1(dao::dbLangGeneral), options);
        return 1;
    } catch (const CDaoException& e) {
        tell(message, e.GetDescription());
    } catch (const std::bad_alloc&) {
    }
    database.reset();
    return 0;
}

void CloseDaoDatabase(std::unique_ptr<CDaoDatabase>& database) {
    if (!database)
        return;
    // The database is moved out before closing, so the holder is already empty even if Close
    // throws.
    std::unique_ptr<CDaoDatabase> closing = std::move(database);
    if (closing->IsOpen())
        closing->Close();
}

int TableExists(CDaoDatabase* database, const QString& name) {
    if (!database)
        return 0;
    return exists([&] {
        CDaoTableDef table(database);
        table.Open(name);
    });
}

int CreateTableDef(CDaoDatabase* database, std::unique_ptr<CDaoTableDef>& tableDef, const QString& name,
                   QString* message) {
    if (!database || TableExists(database, name))
        return 0;
    try {
        auto created = std::make_unique<CDaoTableDef>(database);
        created->Create(name, 0);
        tableDef = std::move(created);
        return 1;
    } catch (const CDaoException& e) {
        tell(message, e.GetDescription());
    } catch (const std::bad_alloc&) {
    }
    tableDef.reset();
    return 0;
}

int AppendTableDef(CDaoDatabase* database, CDaoTableDef* tableDef, QString* message) {
    if (!database || !tableDef)
        return 0;
    try {
        tableDef->Append();
        return 1;
    } catch (const CDaoException& e) {
        tell(message, e.GetDescription());
    }
    return 0;
}

int FieldExists(CDaoTableDef* tableDef, const QString& name) {
    if (!tableDef)
        return 0;
    return exists([&] {
        CDaoFieldInfo info;
        tableDef->GetFieldInfo(name, info);
    });
}

int CreateFieldIfMissing(CDaoTableDef* tableDef, const CDaoFieldInfo& field, QString* message) {
    if (!tableDef || FieldExists(tableDef, field.m_strName))
        return 0;
    try {
        tableDef->CreateField(field);
        return 1;
    } catch (const CDaoException& e) {
        tell(message, e.GetDescription());
    }
    return 0;
}

} // namespace transfer
