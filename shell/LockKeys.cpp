/*
 * Reads a lock key's indicator from the X server through Xkb, naming the indicator by its X atom;
 * builds without X11 always answer unknown.
 */
#include "shell/LockKeys.h"

#include "shell/CommandIds.h"

#include <QGuiApplication>

#if defined(KORVALISTO_HAVE_X11)
#include <QtGui/qguiapplication_platform.h>
// The X headers come last: their macros (None, Bool, Status) clash with Qt's names.
#include <X11/XKBlib.h>
#endif

std::optional<bool> LockKeyOn(int indicatorId) {
#if defined(KORVALISTO_HAVE_X11)
    const char* name = indicatorId == cmd::ID_INDICATOR_CAPS   ? "Caps Lock"
                       : indicatorId == cmd::ID_INDICATOR_NUM  ? "Num Lock"
                       : indicatorId == cmd::ID_INDICATOR_SCRL ? "Scroll Lock"
                                                               : nullptr;
    // An id other than the three status panes, or no X11 connection (as under Wayland or
    // offscreen), means unknown.
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (!name || !x11 || !x11->display())
        return std::nullopt;
    Display* display = x11->display();
    int on = 0;
    // Passing True as only_if_exists makes an atom the server does not know come back as 0 instead
    // of being created.
    const Atom atom = XInternAtom(display, name, True);
    if (atom == 0 || !XkbGetNamedIndicator(display, atom, nullptr, &on, nullptr, nullptr))
        return std::nullopt;
    return on != 0;
#else
    Q_UNUSED(indicatorId);
    return std::nullopt;
#endif
}
