#pragma once

#include "records/CAustragung.h"
#include "records/CEingabe_behoerde_verkauf.h"
#include "records/CRecordSheet.h"
#include "records/CVorbesitzer.h"
#include "records/CWaffe.h"

#include <memory>

namespace Ui {
class CSheet_behoerde_verkauf;
}

// The sale-letter sheet: the letter to the authority after a sale (tabs "Austragung", "Waffe",
// "Vorbesitzer", "Behörde"; it opens on "Waffe"). It closes without any check.
class CSheet_behoerde_verkauf : public CRecordSheet {
    Q_OBJECT
public:
    explicit CSheet_behoerde_verkauf(QWidget* parent = nullptr);
    ~CSheet_behoerde_verkauf() override;

    const records::LetterForm& printForm() const override;

    CAustragung& austragung() { return m_austragung; }
    CWaffe& waffe() { return m_waffe; }
    CVorbesitzer& vorbesitzer() { return m_vorbesitzer; }
    CEingabe_behoerde_verkauf& behoerde() { return m_behoerde; }

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CSheet_behoerde_verkauf> m_ui;
    CAustragung m_austragung;
    CWaffe m_waffe;
    CVorbesitzer m_vorbesitzer;
    CEingabe_behoerde_verkauf m_behoerde;
};
