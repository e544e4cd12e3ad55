#pragma once

#include <QMargins>
#include <QRect>

class QScreen;
class QWidget;

// Keeping top-level windows, their frame (title bar, borders) included, inside the screen's available area.
namespace ui {

// `frame` moved, and shrunk where it is larger, so that it lies inside `available`.
QRect FitFrame(const QRect& frame, const QRect& available);

// The area of `screen` a window's frame may take: its available area, less at a fractional scale (such as
// QT_SCALE_FACTOR=1.5) the few pixels at the right and the bottom by which rounding to the screen's pixels
// can make a frame larger than its size in the program's own units.
QRect AvailableArea(const QScreen* screen);

// The frame margins of the top-level `window` as far as they are known: its own once the window manager has
// framed it, else those of another framed window of the program, else none.
QMargins FrameMargins(const QWidget* window);

// The frame the style would draw for `window` (title bar and borders): what is assumed before the window
// manager has framed any window of the program.
QMargins AssumedFrameMargins(const QWidget* window);

// Places the top-level `window` with its frame inside the available area of its screen: `center` (in global
// coordinates; a null point keeps the window's position) becomes the middle of the frame where the screen
// allows it. The window's inside keeps its size where it fits.
void PlaceInsideScreen(QWidget* window, const QPoint& center = {});

// From now on every dialog of the program is placed when it is shown, before the window system maps it: in
// the middle of the window it belongs to (or of the screen), with its whole frame inside the screen's
// available area, and fitted again once the window manager has framed it. The place is given to the window
// manager as the program's own, so that it does not place the dialog by its own rule (centring the inside
// over the main window puts the title bar of a dialog taller than the main window above the screen).
void KeepDialogsOnScreen();

} // namespace ui
