/*
 * Builds the engine's find criteria from the search pairs. Pairs are taken in order, up to the
 * first one whose field or text is empty.
 */
#include "shell/SuchFilter.h"

#include <QStringList>

namespace {

bool pairSet(const QString& field, const QString& text) {
    return !field.isEmpty() && !text.isEmpty();
}

} // namespace

int SuchFilter::PairCount() const {
    if (!pairSet(feldstr1, suchstr1))
        return 0;
    // A set pair 3 behind an empty pair 2 is not counted: the result is then 1.
    if (!pairSet(feldstr2, suchstr2))
        return 1;
    return pairSet(feldstr3, suchstr3) ? 3 : 2;
}

const QString& SuchFilter::Field(int pair) const {
    return pair == 0 ? feldstr1 : pair == 1 ? feldstr2 : feldstr3;
}

const QString& SuchFilter::Text(int pair) const {
    return pair == 0 ? suchstr1 : pair == 1 ? suchstr2 : suchstr3;
}

QString SuchFilter::Criteria() const {
    QStringList terms;
    for (int pair = 0; pair < PairCount(); ++pair) {
        QString field = Field(pair);
        // Doubling escapes the bracket in the field name and the quote in the text: O'Neil becomes
        // 'O''Neil'.
        field.replace(u']', QStringLiteral("]]"));
        QString text = Text(pair);
        text.replace(u'\'', QStringLiteral("''"));
        // GanzesFeld takes precedence over VomAnfang; with neither set, the text may occur
        // anywhere in the field.
        if (GanzesFeld == 1)
            terms << QStringLiteral("[%1] = '%2'").arg(field, text);
        else if (VomAnfang == 1)
            terms << QStringLiteral("[%1] Like '%2*'").arg(field, text);
        else
            terms << QStringLiteral("[%1] Like '*%2*'").arg(field, text);
    }
    return terms.join(Oder == 1 ? QStringLiteral(" OR ") : QStringLiteral(" AND "));
}

void SuchFilter::ClearTexts() {
    feldstr1.clear();
    feldstr2.clear();
    feldstr3.clear();
    suchstr1.clear();
    suchstr2.clear();
    suchstr3.clear();
}
