#pragma once

#include "controls/CommandTarget.h"
#include "printing/AuthorityPicker.h"

#include <QDialog>
#include <QString>

#include <array>
#include <memory>

namespace Ui {
class CSheet_Einstellung;
}
class CEinst_Brief;
class CEinst_eingentum;
class QTabWidget;
class QToolBar;

// The settings sheet: the dealer's own data and the texts of the four printed letters, one tab each
// (Eigentümer, Eintragung, Austragung, Behörde beim Kauf, Behörde beim Verkauf), all kept in eigentum.mdb.
// Every tab change and "Speichern" store all five pages; "Schließen", Escape and the close box store
// nothing, so what was typed since the last tab change or "Speichern" is dropped. A letter page builds its
// letter head from the dealer's data as they were stored at the tab change that showed it.
//
// The sheet opens (creates, loads and shows its pages) when it is first shown.
class CSheet_Einstellung : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    explicit CSheet_Einstellung(QWidget* parent = nullptr);
    ~CSheet_Einstellung() override;

    // The authority address book that the two authority pages' button 1095 runs.
    void setAuthorityPicker(const printing::AuthorityPicker& picker);

    void onCommand(int id) override;

    // Stores all five pages unless at start-up, then shows the selected tab's page and loads it (a letter
    // page after it has taken the dealer's data).
    void ShowPage(bool atStartUp);
    // Command 1111: stores all five pages.
    void OnSpeichern();
    // Command 3: the help page of the selected tab.
    void OnHilfe();
    // Command 2 "Schließen", Escape and the close box: the sheet ends and stores nothing.
    void reject() override;

    QTabWidget* tabControl() const;
    QToolBar* toolbar() const { return m_toolbar; }
    CEinst_eingentum* dealerPage() const { return m_dealer; }
    // Letter page of tab 1 to 4.
    CEinst_Brief* letterPage(int tab) const;

protected:
    void showEvent(QShowEvent* event) override;
    // Enter does nothing in the sheet.
    void keyPressEvent(QKeyEvent* event) override;

private:
    void OnInitDialog();
    void OnSelchangeTab();
    // Stores every page; false (after a message) while a date on the dealer page is incomplete.
    bool saveAllPages();

    std::unique_ptr<Ui::CSheet_Einstellung> m_ui;
    QToolBar* m_toolbar = nullptr;
    CEinst_eingentum* m_dealer = nullptr;
    // Tabs 1 to 4: Eintragung, Austragung, Behörde beim Kauf, Behörde beim Verkauf.
    std::array<CEinst_Brief*, 4> m_letters{};
    bool m_initialised = false;
    bool m_building = false;
};
