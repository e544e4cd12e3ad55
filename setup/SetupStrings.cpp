/*
 * Gives the setup's texts by number from a string table resource and fills their "%s", "%d" and
 * "%%" placeholders.
 */
#include "setup/SetupStrings.h"

#include "resources/StringTable.h"

#include <QHash>

namespace setup {

QString LoadSetupString(int id) {
    // The table is read once, on the first call; an unknown id gives an empty text.
    static const QHash<int, QString> table = resources::ReadStringTable(QStringLiteral(":/setup/strings"));
    return table.value(id);
}

QString FormatText(const QString& text, const QStringList& args) {
    QString out;
    qsizetype next = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A "%" as the last character, or one followed by any other character, is copied as it
        // stands. Example: "%s: %d%%" with {"A", "3"} gives "A: 3%".
        if (c == u'%' && i + 1 < text.size()) {
            const QChar kind = text.at(i + 1);
            if (kind == u's' || kind == u'd') {
                out += next < args.size() ? args.at(next) : QString();
                ++next;
                ++i;
                continue;
            }
            if (kind == u'%') {
                out += u'%';
                ++i;
                continue;
            }
        }
        out += c;
    }
    return out;
}

QString FormatString(int id, const QStringList& args) {
    return FormatText(LoadSetupString(id), args);
}

} // namespace setup
