/*
 * Holds the built-in product table, which is built once on the first call as forty rows with only
 * row ThisProductIndex filled. FindProduct returns the first filled row whose program file is in
 * the medium's program folder.
 */
#include "setup/ProductTable.h"

#include "setup/MediumPaths.h"

#include <QFileInfo>

#include <array>

namespace setup {

std::span<const ProductEntry> ProductTable() {
    static const std::array<ProductEntry, 40> table = [] {
        std::array<ProductEntry, 40> rows{};
        rows[ThisProductIndex] = {210, QStringLiteral("Korvalisto_Mervale_Vela"),
                                  QStringLiteral("Korvalisto Mervale Vela"), QString(), QStringLiteral("uinst32kmd")};
        return rows;
    }();
    return table;
}

int FindProduct(std::span<const ProductEntry> table, const QString& exeFolder) {
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i].productId.isEmpty())
            continue;
        if (QFileInfo(exeFolder + ProgramFileName(table[i].productId)).isFile())
            return int(i);
    }
    return -1;
}

} // namespace setup
