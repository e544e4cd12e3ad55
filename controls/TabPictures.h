#pragma once

#include <QIcon>
#include <QPixmap>

namespace controls {

// The pictures of the sheets' tabs on a transparent ground (the tab bitmap 145 of the record sheets and
// the settings sheet): 0 weapon, 1 the dealer, 2 removal, 3 entry, 4 authority after a purchase,
// 5 previous owner, 6 authority after a sale; drawn for `size` pixels.
QPixmap TabStripPicture(int image, int size);
// TabStripPicture at 16 x 16.
QIcon TabPicture(int image);
// The sheets' window icons: 141 (entry and purchase letter), 142 (removal and sale letter).
QIcon SheetIcon(int iconId);
// The picture of an icon at `size` pixels, for the sheet's note beside its tab control.
QPixmap SheetIconPixmap(int iconId, int size);

} // namespace controls
