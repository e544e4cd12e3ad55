#pragma once

#include "platform/dao/ReadOnlyBackend.h"

namespace dao {

// Access databases (Jet 3 and Jet 4 .mdb files) read through mdbtools, for the import. Texts come out
// as Unicode (Jet 4 stores UTF-16, also in its compressed form; Jet 3 the file's code page). Dates are
// given as DD.MM.YYYY (with the time when it is not midnight), other numbers as a German user sees them.
// The tables are read in a reader process of their own (see IsolatedRead).
class MdbBackend : public ReadOnlyBackend {
public:
    // Reads the file (its header said Jet): raises 3274 when it cannot be read.
    explicit MdbBackend(const QString& path);
};

// The user tables of the file with all their rows, as the reader process reads them.
QVector<SourceTable> ReadAccessTables(const QString& path);

} // namespace dao
