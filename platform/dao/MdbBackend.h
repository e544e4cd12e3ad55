#pragma once

#include "platform/dao/ReadOnlyBackend.h"

namespace dao {

// Access databases (Jet 3 and Jet 4 .mdb files) read through mdbtools, for the import. Texts come out
// as Unicode (Jet 4 stores UTF-16, also in its compressed form; Jet 3 the file's code page). Dates are
// given as DD.MM.YYYY (with the time when it is not midnight), other numbers as a German user sees them.
class MdbBackend : public ReadOnlyBackend {
public:
    // Opens the file (its header said Jet): raises 3274 when mdbtools cannot read it.
    explicit MdbBackend(const QString& path);
    ~MdbBackend() override;

protected:
    void loadTable(int index, TableSchema& schema, Rows& rows) override;
    void release() override;

private:
    void* m_mdb = nullptr;       // MdbHandle
    QVector<int> m_catalogIndex; // catalogue entry of each listed table
};

} // namespace dao
