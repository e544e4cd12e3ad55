#pragma once

#include "records/CEingabe_behoerde.h"

#include <memory>

namespace Ui {
class CEingabe_behoerde_kauf;
}

// The authority address of the letter after a purchase (field Temp2; default address of letter settings row 2).
class CEingabe_behoerde_kauf : public CEingabe_behoerde {
    Q_OBJECT
public:
    explicit CEingabe_behoerde_kauf(QWidget* parent = nullptr);
    ~CEingabe_behoerde_kauf() override;

private:
    std::unique_ptr<Ui::CEingabe_behoerde_kauf> m_ui;
};
