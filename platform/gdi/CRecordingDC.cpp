/*
 * Records runs and shapes instead of drawing them. Text is measured either through a DeviceFont on
 * a one-pixel image set to the chosen resolution, or by the synthetic font, which then answers
 * every measurement.
 */
#include "platform/gdi/CRecordingDC.h"

#include <algorithm>
#include <cmath>

namespace gdi {

CRecordingDC::CRecordingDC(int dotsPerInch)
    : m_dotsPerInch(dotsPerInch), m_measureDevice(std::make_unique<QImage>(1, 1, QImage::Format_ARGB32)) {
    // QImage resolution is per metre, so 600 dpi gives 600 / 0.0254, rounded to 23622 dots per
    // metre.
    const int dotsPerMetre = int(std::lround(dotsPerInch / 0.0254));
    m_measureDevice->setDotsPerMeterX(dotsPerMetre);
    m_measureDevice->setDotsPerMeterY(dotsPerMetre);
}

// No measuring image is made here; with a synthetic font, deviceFont is never reached.
CRecordingDC::CRecordingDC(const SyntheticFont& font) : m_synthetic(font) {}

CRecordingDC::~CRecordingDC() = default;

QStringList CRecordingDC::textList() const {
    QStringList list;
    for (const TextRun& run : m_texts)
        list << run.text;
    return list;
}

void CRecordingDC::clear() {
    m_texts.clear();
    m_shapes.clear();
}

int CRecordingDC::GetDeviceCaps(int index) const {
    // An A4 page, 210 x 297 mm.
    switch (index) {
    case HORZRES:
        // At 600 dpi this is 210 * 600 / 25.4, truncated to 4960 units wide, and 7015 units tall.
        return int(210 * m_dotsPerInch / 25.4);
    case VERTRES:
        return int(297 * m_dotsPerInch / 25.4);
    case HORZSIZE:
        return 210;
    case VERTSIZE:
        return 297;
    case LOGPIXELSX:
    case LOGPIXELSY:
        return m_dotsPerInch;
    default:
        return 0;
    }
}

const DeviceFont& CRecordingDC::deviceFont() const {
    if (!m_deviceFont)
        m_deviceFont.emplace(selectedFont(), m_measureDevice.get());
    return *m_deviceFont;
}

TEXTMETRIC CRecordingDC::measureMetrics() const {
    if (!m_synthetic)
        return deviceFont().metrics();
    TEXTMETRIC tm;
    tm.tmAscent = m_synthetic->ascent;
    tm.tmDescent = m_synthetic->descent;
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    tm.tmInternalLeading = m_synthetic->internalLeading;
    tm.tmExternalLeading = m_synthetic->externalLeading;
    tm.tmAveCharWidth = m_synthetic->charWidth;
    tm.tmMaxCharWidth = m_synthetic->charWidth;
    // The widest character is the default width or any wider entry in the table.
    for (const int w : m_synthetic->widths)
        tm.tmMaxCharWidth = std::max(tm.tmMaxCharWidth, w);
    tm.tmWeight = selectedFont().lfWeight;
    return tm;
}

int CRecordingDC::measureAdvance(char32_t c) const {
    if (!m_synthetic)
        return deviceFont().advance(c);
    // Characters missing from the table take charWidth.
    return m_synthetic->widths.value(c, m_synthetic->charWidth);
}

} // namespace gdi
