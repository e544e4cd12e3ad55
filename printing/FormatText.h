#pragma once

#include <QString>

#include <variant>
#include <vector>

namespace printing {

// One value for FormatText: a whole number or a text.
using FormatArg = std::variant<long long, QString>;

// Fills a printf-like format with `args` in order, by our own code, so a format read from the string table
// or from an editable layout table never reaches printf: "%d" (optionally "%0<width>d", "%-<width>d",
// "%<width>d") takes the next argument when it is a number, "%s" (optionally with a width) when it is a
// text, and "%%" gives "%". A conversion that does not fit the next argument, or comes after the last one,
// and every other "%" stay as written.
QString FormatText(const QString& format, const std::vector<FormatArg>& args);

} // namespace printing
