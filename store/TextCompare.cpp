/*
 * Orders two texts case-insensitively with a German collator that is built on the first call and
 * then reused.
 */
#include "store/TextCompare.h"

#include <QCollator>
#include <QLocale>

int CompareNoCase(const QString& a, const QString& b) {
    static const QCollator collator = [] {
        QCollator c(QLocale(QLocale::German, QLocale::Germany));
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    return collator.compare(a, b);
}
