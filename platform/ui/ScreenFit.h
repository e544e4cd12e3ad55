#pragma once

#include <QMargins>
#include <QRect>

class QWidget;

// Keeping top-level windows, their frame (title bar, borders) included, inside the screen's available area.
namespace ui {

// `frame` moved, and shrunk where it is larger, so that it lies inside `available`.
QRect FitFrame(const QRect& frame, const QRect& available);

// The frame margins of the top-level `window` as far as they are known: its own once the window manager has
// framed it, else those of another framed window of the program, else none.
QMargins FrameMargins(const QWidget* window);

// Places the top-level `window` with its frame inside the available area of its screen: `center` (in global
// coordinates; a null point keeps the window's position) becomes the middle of the frame where the screen
// allows it. The window's inside keeps its size where it fits.
void PlaceInsideScreen(QWidget* window, const QPoint& center = {});

} // namespace ui
