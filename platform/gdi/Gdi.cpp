/*
 * Maps a system colour index to a role of the application's palette and packs that colour into a
 * COLORREF, with a fixed fallback when no application exists.
 */
#include "platform/gdi/Gdi.h"

#include <QColor>
#include <QGuiApplication>
#include <QPalette>

namespace gdi {

COLORREF GetSysColor(int index) {
    // Any other index, COLOR_BTNFACE included, takes the button role and a light grey.
    QPalette::ColorRole role = QPalette::Button;
    COLORREF fallback = RGB(240, 240, 240);
    if (index == COLOR_WINDOW) {
        role = QPalette::Base;
        fallback = RGB(255, 255, 255);
    } else if (index == COLOR_WINDOWTEXT) {
        role = QPalette::Text;
        fallback = RGB(0, 0, 0);
    }
    if (!qGuiApp)
        return fallback;
    const QColor c = QGuiApplication::palette().color(QPalette::Active, role);
    return RGB(c.red(), c.green(), c.blue());
}

} // namespace gdi
