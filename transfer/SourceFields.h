#pragma once

#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

namespace transfer {

// What a reader of an import source tells the import dialog.
struct SourceFields {
    // The number of fields; -1 when the source cannot be read or the user cancelled the table chooser.
    int result = -1;
    // The source's field names in field order (the dialog's list box sorts them itself).
    QStringList fieldNames;
    // Where the records are now: the file itself, or the temporary database after a text import.
    QString sourcePath;
    // The table of the records: the chosen table or sheet, "Temp" after a text import, empty for dBase.
    QString sourceTable;
    // A German text for the user when not empty: why the source cannot be read, or (with a result of 1
    // or more) a warning about what could not be read. Empty after a cancelled table chooser.
    QString message;
    // What the text reader changed: the values it cut to the maximum length, by record (from 0, in
    // table order) and field index, and the number of values beyond a line's last field that it left out.
    QSet<QPair<int, int>> cutValues;
    int droppedValues = 0;
};

} // namespace transfer
