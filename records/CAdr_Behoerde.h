#pragma once

#include "records/AddressBookOf.h"
#include "records/CAdr_Behoerde_neu.h"
#include "store/CBehoerdeDaten.h"

#include <memory>
#include <span>
#include <vector>

namespace Ui {
class CAdr_Behoerde;
}

class CAdr_Behoerde;
using CAdr_BehoerdeBase = AddressBookOf<CBehoerdeDaten, CAdr_Behoerde_neu, CAdr_Behoerde>;

// The authority address book (table Behörde), a picker: construct it, set DatabaseName to
// "Adresse_Behörde", exec(); after OK the picked authority is Picked.
class CAdr_Behoerde : public CAdr_BehoerdeBase {
    Q_OBJECT
public:
    explicit CAdr_Behoerde(QWidget* parent = nullptr);
    ~CAdr_Behoerde() override;

    static std::span<const Column> columns();

protected:
    void runImport(const QString& path) override;

private:
    std::unique_ptr<Ui::CAdr_Behoerde> m_ui;
};
