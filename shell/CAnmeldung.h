#pragma once

#include <QDialog>

#include <memory>

namespace Ui {
class CAnmeldung;
}

// The agreement asked for before the main window opens. OK means accepted; any other end, refused.
// When the settings file records that it was accepted for good, the dialog ends with OK without showing.
class CAnmeldung : public QDialog {
    Q_OBJECT
public:
    explicit CAnmeldung(QWidget* parent = nullptr);
    ~CAnmeldung() override;

    int exec() override;

    void OnInitDialog();
    void OnJa();
    void OnNein();
    void OnHilfe();
    void OnBenutzervertrag();

protected:
    void reject() override;

private:
    std::unique_ptr<Ui::CAnmeldung> m_ui;
    bool m_ended = false;
};
