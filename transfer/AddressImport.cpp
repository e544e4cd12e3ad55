#include "transfer/AddressImport.h"

namespace transfer {

bool CollectAddresses(ImportSource& source, const QList<FieldAssignment>& assignments, AddressBatch& batch, int& cut,
                      const std::function<void(int read)>& progress) {
    int read = 0;
    while (source.next()) {
        QHash<QString, QString> values;
        bool anyValue = false;
        for (const auto& [target, field] : assignments) {
            const QString value = source.value(field);
            anyValue = anyValue || !value.isEmpty();
            values.insert(target, value);
        }
        if (anyValue)
            cut += batch.add(values);
        if (progress)
            progress(++read);
    }
    return source.error().isEmpty();
}

} // namespace transfer
