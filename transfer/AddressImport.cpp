/*
 * Turns each record of an import source into one address of the batch, counting values shortened
 * either by the source's reader or by the batch's field sizes, and reports whether the source was
 * read to its end.
 */
#include "transfer/AddressImport.h"

namespace transfer {

bool CollectAddresses(ImportSource& source, const QList<FieldAssignment>& assignments, AddressBatch& batch, int& cut,
                      const std::function<void(int read)>& progress, const QSet<QPair<int, int>>& cutBefore) {
    // Looked up once, since the reader's cuts are keyed by source field index rather than by name.
    QList<int> fieldIndexes;
    for (const auto& assignment : assignments)
        fieldIndexes << source.fieldIndex(assignment.second);
    int read = 0;
    while (source.next()) {
        QHash<QString, QString> values;
        QStringList cutTargets;
        bool anyValue = false;
        for (int i = 0; i < assignments.size(); ++i) {
            const auto& [target, field] = assignments[i];
            const QString value = source.value(field);
            anyValue = anyValue || !value.isEmpty();
            values.insert(target, value);
            if (!cutBefore.isEmpty() && cutBefore.contains({source.position(), fieldIndexes[i]}))
                cutTargets << target;
        }
        // A record with no values is never added, so its cuts go uncounted.
        if (anyValue) {
            // A value the reader cut may be cut again to its book field: it counts once.
            for (const QString& target : batch.add(values)) {
                if (!cutTargets.contains(target))
                    cutTargets << target;
            }
            cut += int(cutTargets.size());
        }
        // Skipped records count as read too.
        if (progress)
            progress(++read);
    }
    // next() stops both at the end and on a read error; only the error text tells them apart.
    return source.error().isEmpty();
}

} // namespace transfer
