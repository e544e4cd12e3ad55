#pragma once

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <functional>

// Writing a whole table as delimited text: one header line with the field names, then one line per
// record in the table's order. Each name and each value is followed by the column separator; a record
// line ends with one blank and the row separator, the header line with the row separator alone. A value
// (or name) that holds a separator or a line break, or begins with a double quote, is written in double
// quotes with its own quotes doubled; every other one as it is, quotes inside it included. The text import
// reads every value back as it was with "Anführungszeichen löschen". The file is UTF-8 without a byte-order
// mark, written under a temporary name and put in place only when it is whole, so a failed export leaves
// neither a half file nor a changed one.
namespace transfer {

// Which table is exported, and how.
struct ExportSource {
    QString databasePath;
    QString connect; // ";PWD=" plus the password of the file's role
    QString table;
    // The exported fields: positions `firstField` to `lastField` (-1: to the last field).
    int firstField = 0;
    int lastField = -1;
    // Every character below 32 (CR, LF, TAB, ...) becomes a blank, so a record stays on one line.
    bool blankControls = false;
};

struct ExportOutcome {
    enum Status {
        Written,
        NoFields,          // the table has no field to export
        FileNotCreated,    // the output file cannot be made (no such folder)
        FolderNotWritable, // its folder may not be written (no permission, a read-only medium)
        WriteFailed,       // writing stopped midway (disk full); nothing was put in place
        EngineError,       // the engine refused; `engineText` says why
    };
    Status status = Written;
    QString engineText;
    bool ok() const { return status == Written; }
};

// Receives (records written, records in all) before the first record and after each one.
using ExportProgress = std::function<void(int done, int total)>;

// Exports `source` into the file `outputPath` (made anew, an existing one replaced) with or without the
// header line; the separators are indexes into the separator list, 0 standing for CR LF in both roles.
ExportOutcome ExportTable(const ExportSource& source, const QString& outputPath, bool header, int columnSeparator,
                          int rowSeparator, const ExportProgress& progress = {});

// The text of one value by the type of its field: Null one blank, whole numbers "%d", floating point
// "%10.2f" with a point, currency and dates in the user's locale, yes/no "TRUE"/"FALSE", texts unchanged.
QString FieldValueText(const QVariant& value, short fieldType);

// One record line. `read(i)` gives the text of exported field i (0 to `fieldCount` less one) and may
// raise the engine's exception; a value that cannot be read is written empty, one that needs them in
// double quotes.
using ValueReader = std::function<QString(int field)>;
QByteArray RecordLine(int fieldCount, const ValueReader& read, bool blankControls, const QByteArray& columnSeparator,
                      const QByteArray& rowSeparator);

// The separator of list index `index` as the export writes it: CR LF for 0, else the entry's byte;
// empty outside the list.
QByteArray ExportSeparator(int index);

} // namespace transfer
