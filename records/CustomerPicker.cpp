#include "records/CustomerPicker.h"

#include "records/CAdr_Kunde.h"
#include "records/CRecordPage.h"

namespace records {

bool PickCustomer(QWidget* parent, const CustomerControls& controls) {
    CAdr_Kunde book(parent);
    book.DatabaseName = QStringLiteral("Adresse_Kunde");
    if (book.exec() != QDialog::Accepted)
        return false;
    const std::pair<QWidget*, const QString&> values[] = {{controls.name, book.Name},
                                                          {controls.vorname, book.Vorname},
                                                          {controls.geburtstag, book.Geburtstag},
                                                          {controls.strasse, book.Strasse},
                                                          {controls.plz, book.PLZ},
                                                          {controls.ort, book.Ort},
                                                          {controls.wbk, book.WBK},
                                                          {controls.gueltigkeitEwb, book.GueltigkeitEWB},
                                                          {controls.behoerde, book.Behoerde}};
    for (const auto& [control, text] : values) {
        if (control)
            CRecordPage::setControlText(control, text);
    }
    return true;
}

} // namespace records
