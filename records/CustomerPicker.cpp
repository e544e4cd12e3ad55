/*
 * Opens the customer address book and copies the picked customer's fields into the controls of a
 * person block. Each control is paired with one field of the picked customer and set through
 * CRecordPage::setControlText; a control left null in CustomerControls skips that field.
 */
#include "records/CustomerPicker.h"

#include "records/CAdr_Kunde.h"
#include "records/CRecordPage.h"

namespace records {

bool PickCustomer(QWidget* parent, const CustomerControls& controls) {
    CAdr_Kunde book(parent);
    book.DatabaseName = QStringLiteral("Adresse_Kunde");
    // On Escape nothing is written, and the controls keep their text.
    if (book.exec() != QDialog::Accepted)
        return false;
    const CKundeDaten& kunde = book.Picked;
    const std::pair<QWidget*, const QString&> values[] = {{controls.name, kunde.m_name},
                                                          {controls.vorname, kunde.m_vorname},
                                                          {controls.geburtstag, kunde.m_geburtstag},
                                                          {controls.strasse, kunde.m_strasse},
                                                          {controls.plz, kunde.m_plz},
                                                          {controls.ort, kunde.m_ort},
                                                          {controls.wbk, kunde.m_wbk},
                                                          {controls.gueltigkeitEwb, kunde.m_gueltigkeitEwb},
                                                          {controls.behoerde, kunde.m_behoerde}};
    for (const auto& [control, text] : values) {
        // The null check lets a block that has only some of the nine controls use the same list.
        if (control)
            CRecordPage::setControlText(control, text);
    }
    return true;
}

} // namespace records
