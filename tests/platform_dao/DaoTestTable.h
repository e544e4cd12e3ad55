#pragma once

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/CDaoTableDef.h"

#include <QString>
#include <QStringList>

// Test helpers: a database file with one table of text fields, and rows written into it.
namespace daotest {

// Creates `path` with table `table` of text fields `fields` (size 255) and the rows given, each a list
// of texts in field order (a null QString stays Null); then sets `password` when not empty.
void makeTable(const QString& path, const QString& table, const QStringList& fields,
               const QList<QStringList>& rows = {}, const QString& password = {});
// The texts of field `field` of every row in natural order.
QStringList column(const QString& path, const QString& table, const QString& field, const QString& password = {});
QByteArray fileBytes(const QString& path);

} // namespace daotest
