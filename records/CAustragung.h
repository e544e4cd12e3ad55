#pragma once

#include "records/CRecordPage.h"
#include "store/PersonBlocks.h"

#include <memory>

namespace Ui {
class CAustragung;
}

// The removal page: the date the weapon leaves the stock and its buyer. A stored removal field cannot be
// changed any more: every field that holds a stored value is locked when the page is created (the sheet
// sets Position before). In the sale-letter sheet (mode 2) all fields but the remark are locked.
// Storing writes nothing while the buyer's Name is empty.
class CAustragung : public CRecordPage {
    Q_OBJECT
public:
    explicit CAustragung(QWidget* parent = nullptr);
    ~CAustragung() override;

    // The removal block.
    Kaeufer Werte;

    void LoadRecord() override;
    void SaveRecord() override;
    void onCommand(int id) override;
    // Name, unless the page is read-only.
    QWidget* initialFocus() const override;
    // The removal date that the next store would write anew: the date field's text while the field is open,
    // a buyer's name is given (without one nothing is stored) and the book does not hold that date yet;
    // otherwise empty.
    QString newAusgangsdatum() const;
    QWidget* ausgangsdatumField() const;

    void OnAusgangsdatum();
    void OnGeburtsdatum();
    void OnEwbBis();
    void OnPlzAusOrt();
    void OnOrtAusPlz();
    void OnKundeWaehlen();

protected:
    void OnInitDialog() override;

private:
    void lockCalendarButtons();

    std::unique_ptr<Ui::CAustragung> m_ui;
};
