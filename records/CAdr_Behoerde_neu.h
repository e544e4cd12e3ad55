#pragma once

#include "store/CBehoerdeDaten.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CAdr_Behoerde_neu;
}

// The entry form of one authority address. The caller sets DatabaseName, the five texts and Position
// (-1: a new row is appended) and runs it; "Speichern" (also Enter) refuses an empty Name, Strasse, PLZ
// or Ort in this order with message 2001, otherwise stores the address at Position and ends with OK.
class CAdr_Behoerde_neu : public QDialog {
    Q_OBJECT
public:
    explicit CAdr_Behoerde_neu(QWidget* parent = nullptr);
    ~CAdr_Behoerde_neu() override;

    QString DatabaseName;
    // The address the form shows and stores.
    CBehoerdeDaten Werte;
    int Position = -1;

    void OnInitDialog();
    void OnSpeichern();
    void OnHilfe();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CAdr_Behoerde_neu> m_ui;
    bool m_initialised = false;
};
