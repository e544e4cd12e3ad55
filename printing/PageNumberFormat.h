#pragma once

#include <QString>

namespace printing {

// Fills a page format such as "Seite %d von %d": the first "%d" becomes `page`, the second `count`, "%%" a
// single "%"; anything else, further "%d" included, stays as written. The format may come from an editable
// layout table, so it is never handed to printf.
QString FormatPageOf(const QString& format, int page, int count);

} // namespace printing
