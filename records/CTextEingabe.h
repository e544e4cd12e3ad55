#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class CTextEingabe;
}

// The one-line input of a pick-list entry (at most 55 characters). The caller sets Title and Text and
// runs it; OK refuses an empty text with message 2001, otherwise Text holds the input.
class CTextEingabe : public QDialog {
    Q_OBJECT
public:
    explicit CTextEingabe(QWidget* parent = nullptr);
    ~CTextEingabe() override;

    QString Title;
    QString Text;

    void accept() override;
    void OnHilfe();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CTextEingabe> m_ui;
    bool m_initialised = false;
};
