/*
 * Builds and throws engine errors. Throw takes the message text from string-table entry 60000 plus
 * the code and falls back to entry 63000 when that text is empty. It fills in the placeholders and
 * throws a CDaoException carrying the code and the text.
 */
#include "platform/dao/CDaoException.h"

#include "resources/StringTable.h"

#include <utility>

CDaoException::CDaoException(long errorCode, QString description)
    : m_errorCode(errorCode), m_description(std::move(description)), m_what(m_description.toUtf8()) {}

void CDaoException::Throw(long errorCode, const QString& arg1, const QString& arg2) {
    QString text = resources::LoadString(60000 + int(errorCode));
    if (text.isEmpty())
        text = resources::LoadString(60000 + 3000);
    // With "%2" both arguments are filled in; with only "%1", just the first.
    if (text.contains(QLatin1String("%2")))
        text = text.arg(arg1, arg2);
    else if (text.contains(QLatin1String("%1")))
        text = text.arg(arg1);
    throw CDaoException(errorCode, text);
}
