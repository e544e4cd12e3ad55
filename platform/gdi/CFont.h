#pragma once

#include "platform/gdi/CGdiObject.h"
#include "platform/gdi/Gdi.h"

namespace gdi {

// A font object: the request it was created from; the face name is cut to LF_FACESIZE - 1 characters.
class CFont : public CGdiObject<LOGFONT> {
public:
    bool CreateFontIndirect(const LOGFONT* logFont);
    const LOGFONT& logFont() const { return value(); }
};

} // namespace gdi
