#pragma once

#include <optional>

namespace gdi {

// What every drawing object shares: it is created from a plain value (a LOGFONT, LOGPEN, LOGBRUSH or RECT)
// and can be deleted again. A device context copies the value when the object is selected, so deleting or
// destroying a selected object never leaves the context drawing with a dangling object.
template <class Value> class CGdiObject {
public:
    bool DeleteObject() {
        const bool had = m_value.has_value();
        m_value.reset();
        return had;
    }
    bool isCreated() const { return m_value.has_value(); }

protected:
    const Value& value() const {
        static const Value none{};
        return m_value ? *m_value : none;
    }
    std::optional<Value> m_value;
};

} // namespace gdi
