#pragma once

#include "records/CRecordPage.h"
#include "store/PersonBlocks.h"

#include <memory>

namespace Ui {
class CVorbesitzer;
}

// The previous-owner page: the person or firm the weapon came from, with address, permit and remark.
// Postal code and town complete each other from plz.mdb when the empty one gets the focus; ".." takes a
// person from the customer address book. In the removal and letter sheets only the remark is editable.
class CVorbesitzer : public CRecordPage {
    Q_OBJECT
public:
    explicit CVorbesitzer(QWidget* parent = nullptr);
    ~CVorbesitzer() override;

    // The previous-owner block.
    Vorbesitzer Werte;

    void LoadRecord() override;
    void SaveRecord() override;
    void onCommand(int id) override;

    void OnPlzAusOrt();
    void OnOrtAusPlz();
    void OnKundeWaehlen();

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CVorbesitzer> m_ui;
};
