#pragma once

#include "platform/gdi/CDC.h"
#include "platform/gdi/DeviceFont.h"

#include <QPainter>

#include <memory>
#include <optional>

class QPaintDevice;

namespace gdi {

// A device context that draws with a QPainter on any paint device: a widget in its paint event, a QPrinter,
// a QPdfWriter or a QImage. Device units are the painter's coordinates; fonts are measured on the device.
class CPainterDC : public CDC {
public:
    // Paints on the device with a painter of its own, which ends with the context (for a printer or a PDF
    // writer that ends the document; call painter() for newPage()).
    explicit CPainterDC(QPaintDevice* device);
    // Paints with the caller's active painter (a paint event's); the painter's state is left as it was.
    explicit CPainterDC(QPainter& painter);
    ~CPainterDC() override;

    bool isActive() const { return m_painter && m_painter->isActive(); }
    QPainter& painter() { return *m_painter; }

    int GetDeviceCaps(int index) const override;

protected:
    TEXTMETRIC measureMetrics() const override;
    int measureAdvance(char32_t c) const override;
    void selectedFontChanged() override { m_deviceFont.reset(); }
    void draw(const TextRun& run) override;
    void draw(const Shape& shape) override;

private:
    const DeviceFont& deviceFont() const;

    std::unique_ptr<QPainter> m_ownPainter;
    QPainter* m_painter = nullptr;
    mutable std::optional<DeviceFont> m_deviceFont; // the selected font on this device, made when first needed
};

} // namespace gdi
