#pragma once

#include "records/AddressBookOf.h"
#include "records/CAdr_Kunde_neu.h"
#include "store/CKundeDaten.h"

#include <memory>
#include <span>
#include <vector>

namespace Ui {
class CAdr_Kunde;
}

class CAdr_Kunde;
using CAdr_KundeBase = AddressBookOf<CKundeDaten, CAdr_Kunde_neu, CAdr_Kunde>;

// The customer address book (table Kunde), a picker: construct it, set DatabaseName to "Adresse_Kunde",
// exec(); after OK the picked customer is Picked.
class CAdr_Kunde : public CAdr_KundeBase {
    Q_OBJECT
public:
    explicit CAdr_Kunde(QWidget* parent = nullptr);
    ~CAdr_Kunde() override;

    static std::span<const Column> columns();

protected:
    void runImport(const QString& path) override;

private:
    std::unique_ptr<Ui::CAdr_Kunde> m_ui;
};
