#pragma once

#include "records/CEingabe_behoerde_kauf.h"
#include "records/CRecordSheet.h"
#include "records/CVorbesitzer.h"
#include "records/CWaffe.h"

#include <memory>

namespace Ui {
class CSheet_behoerde_kauf;
}

// The purchase-letter sheet: the letter to the authority after a purchase (tabs "Waffe", "Vorbesitzer",
// "Behörde"). Opening it stores all three pages at once, so an entry without an authority address gets
// the default one. It closes without any check.
class CSheet_behoerde_kauf : public CRecordSheet {
    Q_OBJECT
public:
    explicit CSheet_behoerde_kauf(QWidget* parent = nullptr);
    ~CSheet_behoerde_kauf() override;

    const records::LetterForm& printForm() const override;

    CWaffe& waffe() { return m_waffe; }
    CVorbesitzer& vorbesitzer() { return m_vorbesitzer; }
    CEingabe_behoerde_kauf& behoerde() { return m_behoerde; }

protected:
    void OnInitDialog() override;

private:
    std::unique_ptr<Ui::CSheet_behoerde_kauf> m_ui;
    CWaffe m_waffe;
    CVorbesitzer m_vorbesitzer;
    CEingabe_behoerde_kauf m_behoerde;
};
