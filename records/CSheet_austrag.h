#pragma once

#include "records/CAustragung.h"
#include "records/CRecordSheet.h"
#include "records/CVorbesitzer.h"
#include "records/CWaffe.h"

#include <memory>

namespace Ui {
class CSheet_austrag;
}

// The removal sheet "Austragung": gives the weapon at Position out to a buyer (tabs "Austragung", "Waffe",
// "Vorbesitzer"). Speichern and tab changes store every page; a removal date before the weapon's intake date
// is stored only after the dealer's Ja. It closes only when the buyer's Name, Vorname, Strasse, PLZ and
// Wohnort, as last stored, are all given or all empty (else message 2005); closing stores nothing, and asks
// first (532) when a field holds what was typed and not stored.
class CSheet_austrag : public CRecordSheet {
    Q_OBJECT
public:
    explicit CSheet_austrag(QWidget* parent = nullptr);
    ~CSheet_austrag() override;

    const records::LetterForm& printForm() const override;

    CAustragung& austragung() { return m_austragung; }
    CWaffe& waffe() { return m_waffe; }
    CVorbesitzer& vorbesitzer() { return m_vorbesitzer; }

protected:
    void OnInitDialog() override;
    bool canClose() override;
    bool confirmStore() override;

private:
    std::unique_ptr<Ui::CSheet_austrag> m_ui;
    CAustragung m_austragung;
    CWaffe m_waffe;
    CVorbesitzer m_vorbesitzer;
};
