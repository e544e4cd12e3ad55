#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/Gdi.h"

#include <algorithm>

namespace gdi {

// A rectangular region, used to limit drawing to an area of the surface.
class CRgn : public CGdiObject<RECT> {
public:
    // The region covers left..right-1, top..bottom-1.
    bool CreateRectRgn(int left, int top, int right, int bottom) {
        m_value = RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
        return true;
    }
    const RECT& rect() const { return value(); }
};

} // namespace gdi
