/*
 * Checks a removal date against the intake dates before it is stored. Every text is read as
 * DD.MM.YYYY. Intake dates strictly after the removal are counted and the latest one is kept. The
 * user is asked only when at least one such date exists, and the answer decides the result.
 */
#include "records/RemovalDate.h"

#include "platform/ui/Ui.h"
#include "resources/StringTable.h"

#include <QDate>
#include <QWidget>

namespace records {

namespace {

// String numbers of the question's two wordings: one later intake date, or several, where the
// count is the third argument.
constexpr int kOneWeapon = 3710;
constexpr int kSeveralWeapons = 3711;

QDate dateOf(const QString& text) {
    // Blanks around the text are dropped. Any other shape, such as a one-digit day, gives an
    // invalid date.
    return QDate::fromString(text.trimmed(), QStringLiteral("dd.MM.yyyy"));
}

} // namespace

bool ConfirmRemovalDate(QWidget* owner, const QString& ausgang, const QStringList& eingaenge) {
    const QDate out = dateOf(ausgang);
    // An unreadable removal date is not checked at all and may be stored.
    if (!out.isValid())
        return true;
    int later = 0;
    QDate latest;
    QString latestText;
    for (const QString& eingang : eingaenge) {
        const QDate in = dateOf(eingang);
        // An intake date equal to the removal date passes. For example, one intake on the same day
        // and one a day later give a count of 1.
        if (!in.isValid() || in <= out)
            continue;
        ++later;
        if (!latest.isValid() || in > latest) {
            latest = in;
            latestText = eingang.trimmed();
        }
    }
    if (later == 0)
        return true;
    // %1 is the removal text as given and %2 the latest later intake text, trimmed.
    const QString text = later == 1 ? resources::LoadString(kOneWeapon).arg(ausgang, latestText)
                                    : resources::LoadString(kSeveralWeapons).arg(ausgang, latestText).arg(later);
    // MB_DEFBUTTON2 makes No the default button, and only Yes lets the date be stored.
    return ui::MessageBox(owner, text, resources::LoadString(1000),
                          ui::MB_YESNO | ui::MB_ICONQUESTION | ui::MB_DEFBUTTON2) == ui::IDYES;
}

} // namespace records
