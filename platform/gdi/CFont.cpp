/*
 * Copies a font request, cutting the face name short; a null request fails.
 */
#include "platform/gdi/CFont.h"

#include <optional>

namespace gdi {

bool CFont::CreateFontIndirect(const LOGFONT* logFont) {
    if (!logFont)
        return false;
    LOGFONT lf = *logFont;
    lf.lfFaceName.truncate(LF_FACESIZE - 1);
    m_value = lf;
    return true;
}

} // namespace gdi
