#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/Gdi.h"

namespace gdi {

// A pen object: style (PS_SOLID, PS_DASH, PS_DOT, PS_NULL), width in device units (0 and 1: one unit), colour.
class CPen : public CGdiObject<LOGPEN> {
public:
    CPen() = default;
    CPen(int style, int width, COLORREF color) { CreatePen(style, width, color); }

    bool CreatePen(int style, int width, COLORREF color) {
        m_value = LOGPEN{style, width, color};
        return true;
    }
    const LOGPEN& logPen() const { return value(); }
};

} // namespace gdi
