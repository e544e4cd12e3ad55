#pragma once

#include <QDialog>
#include <QString>

#include <memory>

class CDaoDatabase;

namespace Ui {
class CTabelleSelect;
}

// Lets the user pick one table of an open database (the engine's own "MSys" tables are not offered).
// The caller sets Database, runs it and reads TableName after OK: the selected entry, empty when none.
// The dialog neither opens nor closes the database.
class CTabelleSelect : public QDialog {
    Q_OBJECT
public:
    explicit CTabelleSelect(QWidget* parent = nullptr);
    ~CTabelleSelect() override;

    CDaoDatabase* Database = nullptr;
    QString TableName;

    void OnInitDialog();
    void OnAuswaehlen();
    void OnHilfe();

protected:
    void showEvent(QShowEvent* event) override;

private:
    std::unique_ptr<Ui::CTabelleSelect> m_ui;
    bool m_initialised = false;
};
