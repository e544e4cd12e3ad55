#pragma once

#include "platform/dao/ReadOnlyBackend.h"

#include <functional>

namespace dao {

// Reads an outside file with `read` in a child process and hands back its tables. The parsers of
// Access and Excel files are outside libraries written in C; a damaged or hostile file can make them
// read or write out of bounds, crash or loop. In the child, such a file costs only the child: the
// open then raises 3274 (the file is damaged), and a child that has not finished after `seconds` is
// stopped. An engine error that `read` raises in the child is raised again here.
QVector<SourceTable> IsolatedRead(const QString& path, const std::function<QVector<SourceTable>()>& read,
                                  int seconds = 60);

} // namespace dao
