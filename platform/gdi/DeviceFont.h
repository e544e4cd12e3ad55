#pragma once

#include "platform/gdi/Gdi.h"

#include <QFont>
#include <QFontMetricsF>
#include <QRawFont>

#include <array>
#include <memory>
#include <optional>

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
    // The font's glyphs, to place characters one by one at their own advances.
    const QRawFont& rawFont() const;

private:
    using WidthTable = std::array<int, 256>;

    QFont m_font;
    QFontMetricsF m_fm;
    TEXTMETRIC m_metrics;
    // Advances of the codes 0 to 255, shared by every font of the same key on devices of the same resolution:
    // a printout makes a font for each text and reads the table for each.
    std::shared_ptr<WidthTable> m_widths;
    mutable std::optional<QRawFont> m_rawFont;
};

} // namespace gdi
