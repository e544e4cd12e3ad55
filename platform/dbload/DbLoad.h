#pragma once

#include <QString>

// The two calls through which the import lists a dBase file's field names.

// The number of fields of the dBase file at `path`; 0 when it has none or is no readable dBase file.
int dbf_test_auf_dbf(const QString& path);

// Writes the name of field `index` (from 0) of the dBase file at `path` into `name`. Returns 1, or 0
// when the file or the field cannot be read (`name` then empty). `status`, when given, is set to 0 on
// success and to -1 otherwise.
int dbf_get_feldname(int index, const QString& path, QString& name, int* status = nullptr);
