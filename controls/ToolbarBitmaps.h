#pragma once

#include <QImage>

namespace controls {

// Width and height of one picture of a toolbar bitmap, in device-independent pixels.
constexpr int ToolbarPictureWidth = 23;
constexpr int ToolbarPictureHeight = 20;

// Bitmap `id` of the dialog toolbars: its pictures side by side, each 23 x 20, drawn at the given
// device pixel ratio. A null image for an id that is not a toolbar bitmap.
//   137: diskette (save), printer, question mark, cross, page with printer (preview), open folder
//   177: diskette, open folder, question mark, cross
//   777: diskette with an arrow into it (export), arrow up to a bar (take over), question mark, cross,
//        blank page (new), two opposite arrows (edit), crossed-out circle (delete),
//        diskette with an arrow out of it (import)
QImage LoadToolbarBitmap(int id, qreal devicePixelRatio = 1.0);

// The number of pictures of bitmap `id` (0 for an unknown id).
int ToolbarBitmapPictureCount(int id);

// Picture `index` of bitmap `id`, or a null image when there is no such picture.
QImage ToolbarPicture(int id, int index, qreal devicePixelRatio = 1.0);

} // namespace controls
