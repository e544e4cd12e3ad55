#pragma once

#include <QIcon>
#include <QPixmap>

namespace printing {

// The settings sheet's tab pictures, 16 x 16 on a transparent ground, from the same strip as the record
// sheets' tabs (bitmap 145): 1 the dealer, 2 removal, 3 entry, 4 authority after a purchase, 6 after a sale.
QIcon SettingsTabPicture(int image);
// The settings sheet's icon 150 (window icon and the picture beside the tab control) at `size` pixels.
QPixmap SettingsIconPixmap(int size);
QIcon SettingsIcon();
// The picture of a letter page at `size` pixels: 160 a receipt, 161 a letter to the authority.
QPixmap LetterPagePicture(int bitmapId, int size);

} // namespace printing
