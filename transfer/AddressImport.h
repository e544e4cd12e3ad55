#pragma once

#include "transfer/AddressBatch.h"
#include "transfer/ImportSource.h"

#include <QList>
#include <QPair>
#include <QSet>
#include <QString>

#include <functional>
#include <utility>

namespace transfer {

// One field assignment of the import: the address book's field and the source field it takes.
using FieldAssignment = std::pair<QString, QString>;

// Reads every record of the open `source` into `batch`: each assigned book field takes the value of
// its source field. A record that gives none of the assigned fields a value is skipped, as it would be
// a blank address. `cut` counts the book's values that are shorter than their source had them: cut to
// their field, or cut before by the reader of the source (`cutBefore`: record position and field index in
// the source, as the text reader reports them). False when a record cannot be read (source.error()
// says why); the batch is then not to be written. `progress` gets the records read.
bool CollectAddresses(ImportSource& source, const QList<FieldAssignment>& assignments, AddressBatch& batch, int& cut,
                      const std::function<void(int read)>& progress = {}, const QSet<QPair<int, int>>& cutBefore = {});

} // namespace transfer
