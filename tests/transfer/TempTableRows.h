#pragma once

#include "platform/dao/CDaoDatabase.h"
#include "platform/dao/CDaoRecordset.h"

#include <QList>
#include <QString>
#include <QStringList>

// Every row of table Temp, the text import's table in its temporary database, each value as text; Null
// marked as "<null>".
inline QList<QStringList> tempRows(const QString& database) {
    QList<QStringList> rows;
    CDaoDatabase db;
    db.Open(database);
    CDaoRecordset records(&db);
    records.Open(dao::dbOpenDynaset, QStringLiteral("Select * from Temp"));
    while (!records.IsEOF()) {
        QStringList row;
        for (int i = 0; i < records.GetFieldCount(); ++i) {
            const QVariant value = records.GetFieldValue(i);
            row << (value.isNull() ? QStringLiteral("<null>") : value.toString());
        }
        rows << row;
        records.MoveNext();
    }
    return rows;
}
