#pragma once

#include "platform/gdi/CDC.h"
#include "platform/gdi/DeviceFont.h"

#include <QHash>
#include <QImage>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

namespace gdi {

// A device context that draws nothing and keeps every text run (position, text, advances, font, clip) and
// every rectangle and line, so that tests can check a printed page in device units.
//
// Fonts are measured either with the installed fonts, as a printer of the given resolution would measure
// them, or with a synthetic font of known metrics, so that layout tests are exact on every machine.
class CRecordingDC : public CDC {
public:
    // Every font measures alike: each character `charWidth` units wide unless `widths` says otherwise,
    // the given ascent and descent (their sum is the height) and leadings.
    struct SyntheticFont {
        int charWidth = 10;
        int ascent = 8;
        int descent = 2;
        int internalLeading = 0;
        int externalLeading = 0;
        QHash<char32_t, int> widths;
    };

    // Measures with the installed fonts on a surface of `dotsPerInch` (an A4 page large); fonts need a
    // QGuiApplication. A synthetic font needs none.
    explicit CRecordingDC(int dotsPerInch = 600);
    explicit CRecordingDC(const SyntheticFont& font);
    ~CRecordingDC() override;

    const std::vector<TextRun>& texts() const { return m_texts; }
    const std::vector<Shape>& shapes() const { return m_shapes; }
    // The text of every run, in order.
    QStringList textList() const;
    void clear();

    // Makes GetCharWidth and GetCharWidth32 fail, as a surface without width tables does.
    void setWidthQueriesFail(bool fail) { m_widthQueriesFail = fail; }

    int GetDeviceCaps(int index) const override;

protected:
    TEXTMETRIC measureMetrics() const override;
    int measureAdvance(char32_t c) const override;
    void selectedFontChanged() override { m_deviceFont.reset(); }
    bool widthQueriesWork() const override { return !m_widthQueriesFail; }
    void draw(const TextRun& run) override { m_texts.push_back(run); }
    void draw(const Shape& shape) override { m_shapes.push_back(shape); }

private:
    const DeviceFont& deviceFont() const;

    std::optional<SyntheticFont> m_synthetic;
    int m_dotsPerInch = 600;
    std::unique_ptr<QImage> m_measureDevice;
    mutable std::optional<DeviceFont> m_deviceFont;
    bool m_widthQueriesFail = false;
    std::vector<TextRun> m_texts;
    std::vector<Shape> m_shapes;
};

} // namespace gdi
