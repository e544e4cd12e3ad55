/*
 * Reads one element of a print layout, turning the stored texts of position, size, font size and
 * font attributes into numbers.
 */
#include "store/CDruckFeld.h"

#include "store/StoreTable.h"

#include <cstdlib>

namespace {
int atoiOf(const QString& text) {
    // atoi reads leading digits only: "12" and "12mm" both give 12, "" or "abc" gives 0.
    return std::atoi(text.toUtf8().constData());
}
} // namespace

int CDruckFeld::Read(const QString& path, const QString& table, int position) {
    static const QStringList columns = {QStringLiteral("Text"),     QStringLiteral("Pos_X"),
                                        QStringLiteral("Pos_Y"),    QStringLiteral("Breite"),
                                        QStringLiteral("Hoehe"),    QStringLiteral("Font"),
                                        QStringLiteral("FontSize"), QStringLiteral("FontEigenschaften")};
    QStringList v;
    if (!StoreTable::readColumns(path, store::PasswordRole::Layout, table, position, columns, v))
        return 0;
    // v holds the values in the order of columns above.
    m_text = v[0];
    m_posX = atoiOf(v[1]);
    m_posY = atoiOf(v[2]);
    m_breite = atoiOf(v[3]);
    m_hoehe = atoiOf(v[4]);
    m_font = v[5];
    m_fontSize = atoiOf(v[6]);
    m_fontEigenschaften = atoiOf(v[7]);
    return 1;
}
