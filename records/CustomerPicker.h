#pragma once

class QWidget;

namespace records {

// The controls of a person block that a picked customer fills; a block without one of them leaves it null.
struct CustomerControls {
    QWidget* name = nullptr;
    QWidget* vorname = nullptr;
    QWidget* geburtstag = nullptr;
    QWidget* strasse = nullptr;
    QWidget* plz = nullptr;
    QWidget* ort = nullptr;
    QWidget* wbk = nullptr;
    QWidget* gueltigkeitEwb = nullptr;
    QWidget* behoerde = nullptr;
};

// The customer picker of the person blocks: the customer address book "Adresse_Kunde" over `parent`; after
// "Übernehmen" the picked customer's texts go whole into `controls`. Returns whether a customer was picked.
bool PickCustomer(QWidget* parent, const CustomerControls& controls);

} // namespace records
