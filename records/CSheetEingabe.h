#pragma once

#include "records/CRecordSheet.h"
#include "records/CVorbesitzer.h"
#include "records/CWaffe.h"

#include <memory>

namespace Ui {
class CSheetEingabe;
}

// The entry sheet "Eintragung": takes a new weapon in (tabs "Waffe" and "Vorbesitzer"). It always starts
// a new entry (Position -1, whatever the caller set). The first Speichern asks 531 when a starred field
// is empty, appends a row to the current book and writes both pages into it; from then on Speichern and
// tab changes store. Closing a new entry asks 532; a saved entry closes only with all ten starred fields.
class CSheetEingabe : public CRecordSheet {
    Q_OBJECT
public:
    explicit CSheetEingabe(QWidget* parent = nullptr);
    ~CSheetEingabe() override;

    const records::LetterForm& printForm() const override;

    CWaffe& waffe() { return m_waffe; }
    CVorbesitzer& vorbesitzer() { return m_vorbesitzer; }

    void OnSpeichern() override;

protected:
    bool prepareForPrint() override;
    void OnInitDialog() override;
    bool canClose() override;
    bool storeBeforeTabChange() override;

private:
    // Whether the ten starred fields, as last copied from the controls, are all filled.
    bool starredFilled() const;
    std::unique_ptr<Ui::CSheetEingabe> m_ui;
    CWaffe m_waffe;
    CVorbesitzer m_vorbesitzer;
};
