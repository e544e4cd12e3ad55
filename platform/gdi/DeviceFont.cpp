/*
 * Turns a LOGFONT into a QFont measured on a given paint device and keeps its metrics in
 * TEXTMETRIC form. Common face names are mapped to Liberation families when the requested one is
 * not installed. The height is resolved to a pixel size. Advances for the first 256 code points
 * are measured once and shared between fonts with the same key and resolution.
 */
#include "platform/gdi/DeviceFont.h"

#include <QFontDatabase>
#include <QHash>
#include <QPaintDevice>

#include <algorithm>
#include <cmath>

namespace gdi {
namespace {

int pixelSizeFor(const LOGFONT& lf, const QFont& base, QPaintDevice* device) {
    // A negative height is the em size in device units. Zero means 12 points, which is 16 units at
    // 96 dpi and 100 at 600 dpi.
    if (lf.lfHeight < 0)
        return -lf.lfHeight;
    if (lf.lfHeight == 0) {
        const int dpi = device ? device->logicalDpiY() : 96;
        return std::max(1, int(std::lround(dpi * 12.0 / 72.0)));
    }
    // A cell height: find the em size whose ascent plus descent make it.
    QFont probe = base;
    probe.setPixelSize(1000);
    const QFontMetricsF fm = device ? QFontMetricsF(probe, device) : QFontMetricsF(probe);
    const double cell = fm.ascent() + fm.descent();
    return std::max(1, int(std::lround(lf.lfHeight * 1000.0 / (cell > 0 ? cell : 1000.0))));
}

QFont makeFont(const LOGFONT& lf, QPaintDevice* device) {
    QFont font(DeviceFont::mapFaceName(lf.lfFaceName));
    // Kerning and hinting are off, so a string's width is the sum of its characters' advances.
    font.setKerning(false);
    font.setHintingPreference(QFont::PreferNoHinting);
    font.setStyleStrategy(QFont::StyleStrategy(QFont::ForceOutline | QFont::PreferMatch));
    // Only the low two bits choose the pitch.
    if ((lf.lfPitchAndFamily & 3) == FIXED_PITCH)
        font.setFixedPitch(true);
    // FW_DONTCARE gets normal weight, and every weight is clamped to 1..1000.
    font.setWeight(QFont::Weight(std::clamp(lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight, 1, 1000)));
    font.setItalic(lf.lfItalic);
    font.setUnderline(lf.lfUnderline);
    font.setStrikeOut(lf.lfStrikeOut);
    font.setPixelSize(pixelSizeFor(lf, font, device));
    // A positive width stretches the font to that average width. For example, 6 against a natural
    // 8 gives stretch 75.
    if (lf.lfWidth > 0) {
        const QFontMetricsF fm = device ? QFontMetricsF(font, device) : QFontMetricsF(font);
        const double natural = fm.averageCharWidth();
        if (natural > 0)
            font.setStretch(std::clamp(int(std::lround(100.0 * lf.lfWidth / natural)), 1, 4000));
    }
    return font;
}

} // namespace

// The caches below are filled and read on the user-interface thread, where all drawing happens.
QString DeviceFont::mapFaceName(const QString& faceName) {
    // Answers are cached per exact face name, untrimmed, so the font database is queried once per
    // name.
    static QHash<QString, QString> cache;
    const auto found = cache.constFind(faceName);
    if (found != cache.constEnd())
        return *found;
    static const QHash<QString, QString> twins = {
        {"times new roman", "Liberation Serif"}, {"times", "Liberation Serif"},      {"arial", "Liberation Sans"},
        {"helvetica", "Liberation Sans"},        {"courier new", "Liberation Mono"}, {"courier", "Liberation Mono"},
    };
    QString family = faceName;
    const QString twin = twins.value(faceName.trimmed().toLower());
    // An empty name gets Liberation Sans. A name in the table gets its twin only when the
    // requested family is not installed.
    if (faceName.trimmed().isEmpty())
        family = "Liberation Sans";
    else if (!twin.isEmpty() && !QFontDatabase::families().contains(faceName, Qt::CaseInsensitive))
        family = twin;
    cache.insert(faceName, family);
    return family;
}

DeviceFont::DeviceFont(const LOGFONT& logFont, QPaintDevice* device)
    : m_font(makeFont(logFont, device)), m_fm(device ? QFontMetricsF(m_font, device) : QFontMetricsF(m_font)) {
    m_metrics.tmAscent = int(std::lround(m_fm.ascent()));
    m_metrics.tmDescent = int(std::lround(m_fm.descent()));
    m_metrics.tmHeight = m_metrics.tmAscent + m_metrics.tmDescent;
    // Internal leading is the part of the cell above the em size. For example, ascent 18 and
    // descent 5 at pixel size 20 give 3.
    m_metrics.tmInternalLeading = std::max(0, m_metrics.tmHeight - m_font.pixelSize());
    m_metrics.tmExternalLeading = std::max(0, int(std::lround(m_fm.leading())));
    m_metrics.tmAveCharWidth = int(std::lround(m_fm.averageCharWidth()));
    m_metrics.tmMaxCharWidth = int(std::lround(m_fm.maxWidth()));
    m_metrics.tmWeight = m_font.weight();
    m_metrics.tmItalic = logFont.lfItalic;
    m_metrics.tmUnderlined = logFont.lfUnderline;
    m_metrics.tmStruckOut = logFont.lfStrikeOut;

    static QHash<QString, std::shared_ptr<WidthTable>> tables;
    // The key includes the device resolution, so one font on a 96 dpi and a 600 dpi device keeps
    // separate tables; no device counts as 0.
    const QString key = m_font.key() + '@' + QString::number(device ? device->logicalDpiX() : 0);
    m_widths = tables.value(key);
    if (!m_widths) {
        m_widths = std::make_shared<WidthTable>();
        // Controls and DEL are measured as a space, as advance does below.
        for (char32_t c = 0; c < 256; ++c)
            (*m_widths)[c] =
                int(std::lround(m_fm.horizontalAdvance(QChar(char16_t(c < 0x20 || c == 0x7f ? U' ' : c)))));
        // The cache is emptied all at once when it reaches 512 tables. Tables still held by fonts
        // stay alive through their shared pointers.
        if (tables.size() >= 512)
            tables.clear();
        tables.insert(key, m_widths);
    }
}

int DeviceFont::advance(char32_t c) const {
    if (c < 0x20 || c == 0x7f)
        c = ' ';
    if (c < 256)
        return (*m_widths)[c];
    // Nothing above 255 is cached, so each call measures the code point anew.
    const char32_t one[1] = {c};
    return int(std::lround(m_fm.horizontalAdvance(QString::fromUcs4(one, 1))));
}

const QRawFont& DeviceFont::rawFont() const {
    // Made on first use; within this document only drawing text calls it.
    if (!m_rawFont)
        m_rawFont = QRawFont::fromFont(m_font);
    return *m_rawFont;
}

} // namespace gdi
