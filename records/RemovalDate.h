#pragma once

#include <QString>
#include <QStringList>

class QWidget;

namespace records {

// Whether the removal date `ausgang` may be stored for weapons taken in on the dates `eingaenge`: true when
// none of them lies after it (a text that is no complete date DD.MM.YYYY is not compared), else the dealer's
// answer to the question that names the removal date and the intake date after it ("Nein" is the default).
bool ConfirmRemovalDate(QWidget* owner, const QString& ausgang, const QStringList& eingaenge);

} // namespace records
