#pragma once

#include <QIcon>

namespace records {

// The pictures of the record sheets' tabs, 16 x 16 on a transparent ground (the sheets' tab bitmap 145):
// 0 weapon, 2 removal, 4 authority after a purchase, 5 previous owner, 6 authority after a sale.
QIcon TabPicture(int image);
// The sheets' window icons: 141 (entry and purchase letter), 142 (removal and sale letter).
QIcon SheetIcon(int iconId);
// The picture of an icon at `size` pixels, for the sheet's note beside its tab control.
QPixmap SheetIconPixmap(int iconId, int size);

} // namespace records
