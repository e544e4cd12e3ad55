/*
 * Both calls open the file anew through a DbfFile that closes it on leaving scope; a file that
 * fails to open gives 0 fields or no name.
 */
#include "platform/dbload/DbLoad.h"

#include "platform/dbload/DbfFile.h"

int dbf_test_auf_dbf(const QString& path) {
    DbfFile file;
    return file.open(path) ? int(file.fields().size()) : 0;
}

int dbf_get_feldname(int index, const QString& path, QString& name, int* status) {
    name.clear();
    DbfFile file;
    const bool ok = file.open(path) && index >= 0 && index < file.fields().size();
    if (ok)
        name = file.fields()[index].name;
    if (status)
        *status = ok ? 0 : -1;
    return ok ? 1 : 0;
}
