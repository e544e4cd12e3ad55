#pragma once

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoFieldInfo.h"
#include "platform/dao/CDaoTableDef.h"

#include <QString>

#include <memory>

// The small database routines with which the text import builds its temporary database. Each reports
// success as 1 and failure as 0. Where the engine refuses an operation, its German description is put
// into `message` (when given), for the caller to show in a message box; an existing table or field
// makes the create routines return 0 without a message.
namespace transfer {

// Closes and drops a database held by `database`, makes a new one and creates the file at `path`
// (general locale, `options` as the engine takes them, dao::dbVersion40 for the import).
int CreateDaoDatabase(std::unique_ptr<CDaoDatabase>& database, const QString& path, int options,
                      QString* message = nullptr);
// Closes the database (committing its work) when it is open and drops it.
void CloseDaoDatabase(std::unique_ptr<CDaoDatabase>& database);

// 1 when the database has a table of that name. Only "item not found" (3265) counts as missing.
int TableExists(CDaoDatabase* database, const QString& name);
// A new, not yet appended table definition of that name in `tableDef`; 0 (and `tableDef` as it was)
// when the table exists.
int CreateTableDef(CDaoDatabase* database, std::unique_ptr<CDaoTableDef>& tableDef, const QString& name,
                   QString* message = nullptr);
// Appends the definition to the database's tables.
int AppendTableDef(CDaoDatabase* database, CDaoTableDef* tableDef, QString* message = nullptr);

// 1 when the table definition has a field of that name. Only "item not found" (3265) counts as missing.
int FieldExists(CDaoTableDef* tableDef, const QString& name);
// Creates the field from the description unless one of that name exists.
int CreateFieldIfMissing(CDaoTableDef* tableDef, const CDaoFieldInfo& field, QString* message = nullptr);

} // namespace transfer
