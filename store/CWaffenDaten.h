#pragma once

#include <QString>

#include <QVector>

#include <array>
#include <functional>

// One register entry: one row of table Waffen of a year book, 33 texts in five blocks. Every
// operation opens the book, works on one row (by its position in natural order) and closes it again,
// as one transaction.
class CWaffenDaten {
public:
    // The 33 values in record order.
    enum Field {
        // block 1, weapon
        Eingangsdatum,
        Waffenart,
        Waffenkaliber,
        Waffenhersteller,
        Modellbezeichnung,
        Waffennummer,
        WaffeBemerkung,
        WaffeBemerkungIntern,
        // block 2, previous owner
        VorbesitzerAnrede,
        VorbesitzerName,
        VorbesitzerVorname,
        VorbesitzerStrasse,
        VorbesitzerPlz,
        VorbesitzerOrt,
        VorbesitzerWbk,
        VorbesitzerLfdNummer,
        VorbesitzerBehoerde,
        VorbesitzerBemerkung,
        // block 4, purchase letter
        Temp2,
        // block 3, removal
        Ausgangsdatum,
        AustragungAnrede,
        AustragungName,
        AustragungVorname,
        AustragungGeburtsdatum,
        AustragungPlz,
        AustragungOrt,
        AustragungStrasse,
        AustragungWbk,
        AustragungGueltigkeitEwb,
        AustragungLfdNummer,
        AustragungBehoerde,
        AustragungBemerkung,
        // block 5, sale letter
        Temp1,
        FieldCount
    };

    CWaffenDaten();

    // The column name of a value ("Vorbesitzer ORT", "Austragung Gültigkeit EWB", ...).
    static QString ColumnName(Field field);
    // How many characters the field's column holds.
    static int FieldSize(Field field);
    const QString& value(Field field) const { return m_values[field]; }
    void setValue(Field field, const QString& text) { m_values[field] = text; }
    // By column name (exact spelling); an unknown name reads as empty and is not set.
    QString value(const QString& column) const;
    void setValue(const QString& column, const QString& text);

    static int Count(const QString& path);
    int Read(const QString& path, int position);
    int Write(const QString& path, int position, int weapon, int owner, int removal, int temp2, int temp1);
    static int AppendNew(const QString& path);
    // The first save of a new entry: appends a row holding the weapon and previous-owner blocks of this
    // record in one transaction and returns its position. When a value cannot be stored, the engine's
    // error leaves the book as it was, without a blank row.
    int AppendEntry(const QString& path) const;
    static int FindDuplicate(const QString& path, const QString& waffennummer, const QString& waffenhersteller,
                             const QString& waffenkaliber, const QString& vorbesitzerName);
    static void EnsureKey(const QString& path);
    static void SetPassword(const QString& path, const QString& oldPassword, const QString& newPassword);
    static void CreateYearDatabase(const QString& path);

    // Stock and period queries. `periodMode`: 1 Eingangsdatum in the period, 2 Ausgangsdatum, 3 both.
    static int CountCurrent(const QString& path);
    static int IndexOfCurrent(const QString& path, int n);
    static int CountInPeriod(const QString& path, const QString& from, const QString& to, int periodMode);
    static int IndexInPeriod(const QString& path, int n, const QString& from, const QString& to, int periodMode);

    // The row positions of all entries in stock, or of all entries of a period, in natural order: what
    // IndexOfCurrent / IndexInPeriod give for n = 0, 1, 2, ..., found in one walk of the book, so that a list
    // of n pages costs one read of the book instead of one per page.
    static QVector<int> PositionsOfCurrent(const QString& path);
    static QVector<int> PositionsInPeriod(const QString& path, const QString& from, const QString& to, int periodMode);

    // The year-end carry-over: every entry of `sourcePath` in stock (Ausgangsdatum and Austragung Name both
    // empty) that `targetPath` does not hold yet (same Waffennummer, Waffenhersteller, Waffenkaliber and
    // Vorbesitzer Name) is appended to the target with empty salutations; every entry in stock, also one the
    // target held already, is marked in the source as given out on `today` to `targetName` (its other empty
    // buyer values one blank each), so that no weapon stays in stock in both books. A missing target is
    // created first. All appends and marks are one transaction over both files: an engine error or a kill
    // leaves both books as they were, and running it again does the whole job; an error of the source names
    // the source. `progress` hears (done, total) once per source entry. Returns the number of entries
    // carried over; `alreadyThere`, when given, gets the number of those that the target held already.
    static int CarryOver(const QString& sourcePath, const QString& targetPath, const QString& targetName,
                         const QString& today, const std::function<void(int done, int total)>& progress = {},
                         int* alreadyThere = nullptr);

    // The comparison key of a date D.M.Y: year, month and day parts joined, no zeros added.
    static QString DateKey(const QString& date);

private:
    std::array<QString, FieldCount> m_values;
};
