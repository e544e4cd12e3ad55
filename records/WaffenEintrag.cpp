/*
 * Builds weapon list rows from the current record of a recordset, gives each field's text,
 * compares two rows on one field and keeps each column's next sort direction. FromRecordset copies
 * the row's values once. After that, CompareEntries works only on those copies, using Text for
 * every textual field. SortState stands apart: the caller reads it and turns it on each header
 * click.
 */
#include "records/WaffenEintrag.h"

#include "platform/dao/CDaoRecordset.h"
#include "platform/dao/DaoLiteral.h"
#include "store/TextCompare.h"

#include <algorithm>

WaffenEintrag WaffenEintrag::FromRecordset(CDaoRecordset& recordset, int nummer) {
    WaffenEintrag entry;
    // The recordset must already stand on the wanted row, because its absolute position is taken
    // as the entry's Position.
    entry.Position = int(recordset.GetAbsolutePosition());
    entry.Nummer = nummer;
    entry.Waffenart = recordset.GetFieldValueText(QStringLiteral("Waffenart"));
    entry.Waffenkaliber = recordset.GetFieldValueText(QStringLiteral("Waffenkaliber"));
    entry.Waffenhersteller = recordset.GetFieldValueText(QStringLiteral("Waffenhersteller"));
    entry.Modellbezeichnung = recordset.GetFieldValueText(QStringLiteral("Modellbezeichnung"));
    entry.Waffennummer = recordset.GetFieldValueText(QStringLiteral("Waffennummer"));
    entry.Eingangsdatum = recordset.GetFieldValueText(QStringLiteral("Eingangsdatum"));
    entry.Ausgangsdatum = recordset.GetFieldValueText(QStringLiteral("Ausgangsdatum"));
    // In the table the remark column is named "Waffe Bemerkung", unlike the member.
    entry.Bemerkung = recordset.GetFieldValueText(QStringLiteral("Waffe Bemerkung"));
    return entry;
}

QString WaffenEintrag::Text(WaffenFeld feld) const {
    switch (feld) {
    case WaffenFeld::Position:
        return QString::number(Position);
    case WaffenFeld::Nummer:
        return QString::number(Nummer);
    case WaffenFeld::Waffenart:
        return Waffenart;
    case WaffenFeld::Waffenkaliber:
        return Waffenkaliber;
    case WaffenFeld::Waffenhersteller:
        return Waffenhersteller;
    case WaffenFeld::Modellbezeichnung:
        return Modellbezeichnung;
    case WaffenFeld::Waffennummer:
        return Waffennummer;
    case WaffenFeld::Eingangsdatum:
        return Eingangsdatum;
    case WaffenFeld::Ausgangsdatum:
        return Ausgangsdatum;
    case WaffenFeld::Bemerkung:
        return Bemerkung;
    }
    // Reached only for a value outside the enum, and gives an empty text.
    return {};
}

int CompareEntries(const WaffenEintrag& a, const WaffenEintrag& b, WaffenFeld feld) {
    switch (feld) {
    case WaffenFeld::Position:
        // Plain int subtraction, so only the sign of the result carries the order.
        return a.Position - b.Position;
    case WaffenFeld::Nummer:
        return a.Nummer - b.Nummer;
    case WaffenFeld::Eingangsdatum:
    case WaffenFeld::Ausgangsdatum:
        // Both dates are first turned into their dao::dateKey form, so the order does not follow
        // the displayed DD.MM.YYYY text.
        return CompareNoCase(dao::dateKey(a.Text(feld)), dao::dateKey(b.Text(feld)));
    default:
        // Every remaining field is compared as text through CompareNoCase.
        return CompareNoCase(a.Text(feld), b.Text(feld));
    }
}

short SortState::direction(int column) const {
    // A column outside the range, including a negative one, reads as 0, which means ascending.
    return column >= 0 && column < columns() ? m_direction[size_t(column)] : 0;
}

void SortState::setDirection(int column, short direction) {
    // A write to a column outside the range is ignored.
    if (column >= 0 && column < columns())
        m_direction[size_t(column)] = direction;
}

void SortState::turn(int column) {
    // For example, 0 becomes 1, 1 becomes 0, and a stored 2 also becomes 0.
    setDirection(column, direction(column) == 0 ? 1 : 0);
}

void SortState::reset() {
    // Every column goes back to ascending, and the number of columns stays the same.
    std::fill(m_direction.begin(), m_direction.end(), 0);
}
