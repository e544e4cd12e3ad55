#pragma once

#include "transfer/SourceFields.h"

#include <functional>

// The text reader of the import: a delimited text file parsed into table "Temp" of a temporary database,
// which is then the source of the records. The file's bytes are UTF-8 when they are valid UTF-8, else
// Windows-1252. Empty values are stored as Null (they read as empty texts), lines without any value are
// skipped, a last line without line break is kept; with `quotes` a value that begins with a double quote
// runs to its closing quote and may hold the separators and line breaks ("" inside it is one quote), the
// quotes around it dropped, while a quote inside a value that does not begin with one stays (RFC 4180's rule,
// which the export writes and CSV readers share); a quote still
// open at the end of the file or over more than 50 lines ends the reading with a message that names the
// line where it opened. With CR as row separator a line may end in CR LF, CR or LF.
namespace transfer {

struct TextImportOptions {
    int columnSeparator = 1; // index into the separator list
    int rowSeparator = 0;
    bool header = false; // the first line names the fields
    bool quotes = false;
    int maxFieldLength = 254; // longer values are cut to it
};

// The file of the text import's temporary database in `folder` (the import's own temporary folder, see
// ImportTempFolder; "/" is added when missing).
QString TempDatabasePath(const QString& folder);

// Reads the text file at `path` into a new temporary database at `tempDatabasePath` (a file there is
// replaced). The fields are named by the header line or, without one, "A", "B", ... by column; each is
// a text of 254 characters. All records are written in one transaction, so a failure leaves no half
// database (the file is then removed). `progress`, when given, is called with 0 to 100 as the file is
// read.
SourceFields ReadTextSource(const QString& path, const TextImportOptions& options, const QString& tempDatabasePath,
                            const std::function<void(int percent)>& progress = {});

} // namespace transfer
