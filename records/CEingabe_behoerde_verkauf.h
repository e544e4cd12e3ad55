#pragma once

#include "records/CEingabe_behoerde.h"

#include <memory>

namespace Ui {
class CEingabe_behoerde_verkauf;
}

// The authority address of the letter after a sale (field Temp1; default address of letter settings row 3).
class CEingabe_behoerde_verkauf : public CEingabe_behoerde {
    Q_OBJECT
public:
    explicit CEingabe_behoerde_verkauf(QWidget* parent = nullptr);
    ~CEingabe_behoerde_verkauf() override;

private:
    std::unique_ptr<Ui::CEingabe_behoerde_verkauf> m_ui;
};
