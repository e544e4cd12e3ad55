/*
 * Reads and writes the dealer's single data row and the letter-text rows under the year book's
 * password role. Each call hands a column list and a row position to StoreTable's column read or
 * write. The owner columns come from EigentuemerColumns, so the array type and the column list
 * stay in step; the letter texts use one fixed column list whose order differs between read and
 * write.
 */
#include "store/CEigentuemerDaten.h"

#include "store/StoreTable.h"

namespace {
const QString kOwnerTable = QStringLiteral("Eigentümer");
const QString kTextTable = QStringLiteral("Einstellungen");
constexpr store::PasswordRole kRole = store::PasswordRole::YearBook;

// Copies the fixed array into the QStringList that StoreTable's column calls take.
QStringList ownerColumns() {
    QStringList columns;
    for (const QString& column : CEigentuemerDaten::EigentuemerColumns())
        columns << column;
    return columns;
}

// Read order of Einstellungen; writes put Adresse first.
const QStringList kTextColumns = {QStringLiteral("Kopf"),      QStringLiteral("Kopf_Einstellung"),
                                  QStringLiteral("Betreff"),   QStringLiteral("Betreff_Einstellung"),
                                  QStringLiteral("Fusszeile"), QStringLiteral("Fusszeile_Einstellung"),
                                  QStringLiteral("Adresse")};
} // namespace

// Built on first call; the returned reference stays valid afterwards.
const std::array<QString, 16>& CEigentuemerDaten::EigentuemerColumns() {
    static const std::array<QString, 16> columns = {
        QStringLiteral("Name"),       QStringLiteral("Vorname"),    QStringLiteral("Geburtsdatum"),
        QStringLiteral("Geburtsort"), QStringLiteral("Beruf"),      QStringLiteral("Bezeichnung"),
        QStringLiteral("Strasse"),    QStringLiteral("PLZ"),        QStringLiteral("Ort"),
        QStringLiteral("WBK"),        QStringLiteral("Lfd Nummer"), QStringLiteral("ausstellende Beörde"),
        QStringLiteral("Telefon"),    QStringLiteral("FAX"),        QStringLiteral("HomePage"),
        QStringLiteral("EMail")};
    return columns;
}

int CEigentuemerDaten::ReadEigentuemer(const QString& path, Eigentuemer& values, int position) {
    QStringList read;
    if (!StoreTable::readColumns(path, kRole, kOwnerTable, position, ownerColumns(), read))
        return 0;
    // Copies by index, relying on read following the column order of ownerColumns.
    for (size_t i = 0; i < values.size(); ++i)
        values[i] = read[qsizetype(i)];
    return 1;
}

int CEigentuemerDaten::WriteEigentuemer(const QString& path, const Eigentuemer& values, int position) {
    return StoreTable::writeColumns(path, kRole, kOwnerTable, position, ownerColumns(),
                                    QStringList(values.begin(), values.end()), false);
}

int CEigentuemerDaten::ReadEinstellungen(const QString& path, QString& kopf, QString& kopfEinstellung, QString& betreff,
                                         QString& betreffEinstellung, QString& fusszeile, QString& fusszeileEinstellung,
                                         QString& adresse, int briefArt) {
    QStringList v;
    // briefArt is used directly as the row position: e.g. 2 reads the third row, the letter after
    // a purchase.
    if (!StoreTable::readColumns(path, kRole, kTextTable, briefArt, kTextColumns, v))
        return 0;
    kopf = v[0];
    kopfEinstellung = v[1];
    betreff = v[2];
    betreffEinstellung = v[3];
    fusszeile = v[4];
    fusszeileEinstellung = v[5];
    adresse = v[6];
    return 1;
}

int CEigentuemerDaten::WriteEinstellungen(const QString& path, const QString& kopf, const QString& kopfEinstellung,
                                          const QString& betreff, const QString& betreffEinstellung,
                                          const QString& fusszeile, const QString& fusszeileEinstellung,
                                          const QString& adresse, int briefArt) {
    // The same seven columns with Adresse moved to the front; the value list below follows this
    // order, so columns[0] pairs with adresse.
    const QStringList columns = {kTextColumns[6], kTextColumns[0], kTextColumns[1], kTextColumns[2],
                                 kTextColumns[3], kTextColumns[4], kTextColumns[5]};
    return StoreTable::writeColumns(
        path, kRole, kTextTable, briefArt, columns,
        {adresse, kopf, kopfEinstellung, betreff, betreffEinstellung, fusszeile, fusszeileEinstellung}, briefArt == -1);
}
