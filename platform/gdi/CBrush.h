#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/Gdi.h"

namespace gdi {

// A brush object: solid in one colour, or hollow.
class CBrush : public CGdiObject<LOGBRUSH> {
public:
    CBrush() = default;
    explicit CBrush(COLORREF color) { CreateSolidBrush(color); }

    bool CreateSolidBrush(COLORREF color) {
        m_value = LOGBRUSH{BS_SOLID, color};
        return true;
    }
    bool CreateHollowBrush() {
        m_value = LOGBRUSH{BS_NULL, 0};
        return true;
    }
    const LOGBRUSH& logBrush() const { return value(); }
};

} // namespace gdi
