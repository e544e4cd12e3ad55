#pragma once

#include "platform/gdi/Gdi.h"

#include <QFont>
#include <QFontMetricsF>

class QPaintDevice;

namespace gdi {

// A font request realised on a paint device: the Qt font that draws it and its metrics in whole device
// units. Kerning and hinting are off, so a text measures the same as the sum of its characters and a page
// lays out alike at every scale.
class DeviceFont {
public:
    DeviceFont(const LOGFONT& logFont, QPaintDevice* device);

    // The installed family that serves a face name: the face itself when it is installed, else its metric
    // twin ("Times New Roman" -> "Liberation Serif", "Arial" -> "Liberation Sans", "Courier New" ->
    // "Liberation Mono"), so lines break where they would with the original face.
    static QString mapFaceName(const QString& faceName);

    const QFont& font() const { return m_font; }
    const TEXTMETRIC& metrics() const { return m_metrics; }
    // The advance width of one character (a code point), rounded to device units; control characters
    // measure as a blank.
    int advance(char32_t c) const;

private:
    QFont m_font;
    QFontMetricsF m_fm;
    TEXTMETRIC m_metrics;
};

} // namespace gdi
