#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace printing {

// An address picked from the authority address book.
struct PickedAuthority {
    QString Name;
    QString Abteilung;
    QString Strasse;
    QString PLZ;
    QString Ort;
};

// Runs the authority address book as a picker over `parent`; true and the address when the user took one.
// The address book lives above printing, so whoever opens the settings sheet hands it in.
using AuthorityPicker = std::function<bool(QWidget* parent, PickedAuthority& picked)>;

} // namespace printing
