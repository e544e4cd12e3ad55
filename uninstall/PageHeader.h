#pragma once

#include <QPixmap>
#include <QString>

class QPainter;
class QWidget;

// Paints the white header band of a wizard page level with the foot of its side picture (child "id999"),
// from just right of the picture to the page's right edge, with `text` on it.
void PaintPageHeader(QWidget* page, QPainter& painter, const QString& text);

// The side picture of the wizard pages, drawn for `size` with `caption` along its edge.
QPixmap SidePicture(const QSize& size, const QString& caption);
