#pragma once

#include <QPixmap>
#include <QString>

class QPainter;
class QWidget;

// What the pages of the setup and the uninstaller share: the white header band beside the page's picture,
// the picture itself and the centring of the wizard on the screen.
namespace setup_common {

// Paints the white band 33 pixels high whose foot is level with the foot of the page's picture (the child
// named "id999"), from 10 pixels right of the picture to the page's right edge, and `text` in it.
void PaintPageHeader(QWidget* page, QPainter& painter, const QString& text);

// The picture at the top left of every page: `width` x `height` pixels, with the maker's name whole along
// its longer side.
QPixmap SidePicture(int width, int height);

// Centres `sheet` on the primary screen without changing its size.
void CentreSheet(QWidget* sheet);

} // namespace setup_common
