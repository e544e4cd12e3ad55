#pragma once

#include <QString>

#include <span>

namespace setup {

// One product of the maker that a medium can carry.
struct ProductEntry {
    int sloganId = 0;        // string of the desktop launcher's description
    QString productId;       // stem of the program file and of the settings files
    QString displayName;     // name shown to the user
    QString shortCode;       // file extension the product opens; empty: none
    QString uninstallerStem; // stem of the uninstaller and of its log
};

// Index of this product's row in the table.
inline constexpr int ThisProductIndex = 25;

// The built-in product table, tried in order; rows without a product id are unused.
std::span<const ProductEntry> ProductTable();

// The first row of `table` whose program exists in the medium's program folder `exeFolder` (ending with
// "/"), or -1 when none does.
int FindProduct(std::span<const ProductEntry> table, const QString& exeFolder);

} // namespace setup
