/*
 * Helpers that build a DAO database file holding one table of text fields and read it back for
 * tests. makeTable creates the file, the table and the rows, closes everything, and only then
 * reopens the file to set a password if one was given. column reopens the file, with the password
 * when given, and collects one field's text over all rows. fileBytes returns the raw file
 * contents.
 */
#include "DaoTestTable.h"

#include <QFile>

namespace daotest {

void makeTable(const QString& path, const QString& table, const QStringList& fields, const QList<QStringList>& rows,
               const QString& password) {
    {
        CDaoDatabase db;
        db.Create(path);
        CDaoTableDef td(&db);
        td.Create(table);
        for (const QString& field : fields)
            td.CreateField(field, dao::dbText, 255, dao::dbVariableField);
        td.Append();
        CDaoRecordset rs(&db);
        rs.Open(&td);
        for (const QStringList& row : rows) {
            rs.AddNew();
            for (int i = 0; i < row.size(); ++i) {
                // A null QString is skipped, so the field keeps Null instead of receiving an empty
                // text.
                if (!row[i].isNull())
                    rs.SetFieldValue(i, row[i]);
            }
            rs.Update();
        }
        rs.Close();
        db.Close();
    }
    if (!password.isEmpty()) {
        CDaoDatabase db;
        // The file has no password yet, so it is reopened with an empty ";pwd=" connect string.
        // SetPassword then changes the password from none to `password`.
        db.Open(path, true, false, QStringLiteral(";pwd="));
        db.SetPassword(QString(), password);
        db.Close();
    }
}

QStringList column(const QString& path, const QString& table, const QString& field, const QString& password) {
    CDaoDatabase db;
    // An empty password gives an empty connect string; otherwise it is ";PWD=" followed by the
    // password.
    db.Open(path, false, true, password.isEmpty() ? QString() : QStringLiteral(";PWD=") + password);
    CDaoRecordset rs(&db);
    rs.Open(dao::dbOpenDynaset, QStringLiteral("Select * from [%1]").arg(table));
    QStringList values;
    for (; !rs.IsEOF(); rs.MoveNext())
        values << rs.GetFieldValueText(field);
    db.Close();
    return values;
}

QByteArray fileBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

} // namespace daotest
