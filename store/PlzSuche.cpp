/*
 * Finds the place for a postal code, or the codes for a place, in one table of a given database
 * file. Both functions hand lookUp the key column, the value column, a DAO find criterion and the
 * raw key. lookUp first collects the criterion's matches with FindFirst and FindNext. Only when
 * there are none does it walk every row for a key that begins with the raw text, case-sensitively.
 */
#include "store/PlzSuche.h"

#include "store/ComboBoxList.h"
#include "store/StoreTable.h"

namespace {

QString quotedLiteral(QString text) {
    return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

int lookUp(const QString& path, const QString& table, const QString& keyColumn, const QString& valueColumn,
           const QString& criteria, const QString& key, QString& output, ComboBoxList* list) {
    CDaoDatabase database;
    database.Open(path, false, false, QString());
    CDaoRecordset rs(&database);
    // A copy is taken because replace works in place. A ] in the name is doubled so that it cannot
    // close the bracketed name.
    QString name = table;
    rs.Open(dao::dbOpenDynaset,
            QStringLiteral("select * from [%1]").arg(name.replace(QLatin1String("]"), QLatin1String("]]"))));
    int result = 0;
    // An empty table is at EOF from the start, so neither search runs and 0 is returned with
    // output and list unchanged.
    if (!rs.IsEOF() && rs.FindFirst(criteria)) {
        output = rs.GetFieldValueText(valueColumn);
        if (list) {
            list->clearItems();
            list->addItem(output);
        }
        while (rs.FindNext(criteria)) {
            if (list)
                list->addItem(rs.GetFieldValueText(valueColumn));
        }
        result = 1;
    } else if (!rs.IsEOF()) {
        for (rs.MoveFirst(); !rs.IsEOF(); rs.MoveNext()) {
            if (rs.GetFieldValueText(keyColumn).startsWith(key, Qt::CaseSensitive)) {
                output = rs.GetFieldValueText(valueColumn);
                result = 1;
                break;
            }
        }
    }
    rs.Close();
    database.Close();
    return result;
}

} // namespace

int OrtZuPlzSuchen(const QString& databasePath, const QString& table, const QString& plz, QString& output,
                   ComboBoxList* list) {
    return lookUp(databasePath, table, QStringLiteral("PLZ"), QStringLiteral("Ort"),
                  QStringLiteral("PLZ = %1").arg(quotedLiteral(plz)), plz, output, list);
}

int PlzZuOrtSuchen(const QString& databasePath, const QString& table, const QString& ort, QString& output,
                   ComboBoxList* list) {
    // The wildcard is added before quoting: Bad gives the criterion Ort Like 'Bad*'.
    return lookUp(databasePath, table, QStringLiteral("Ort"), QStringLiteral("PLZ"),
                  QStringLiteral("Ort Like %1").arg(quotedLiteral(ort + QLatin1Char('*'))), ort, output, list);
}
