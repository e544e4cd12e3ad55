#pragma once

#include <QDialog>
#include <QString>
#include <memory>

namespace Ui {
class CTextEditList;
}

// The pick-list editor: adds, changes and deletes the entries of one pick-list file in the data folder
// (section "Eintrag": "Anzahl" and the keys "1" to "N") and lets the user pick one. Every change is
// written at once; a list emptied to nothing is refused with message 1005 and the file keeps its
// entries. The caller sets Title and FileName and reads ChosenText after OK.
class CTextEditList : public QDialog {
    Q_OBJECT
public:
    explicit CTextEditList(QWidget* parent = nullptr);
    ~CTextEditList() override;

    QString Title;
    // Relative to DataFolder ("Waffenart.ini").
    QString FileName;
    // The entry selected at OK; empty when none was.
    QString ChosenText;

    void Save();
    void OnNeu();
    void OnAendern();
    void OnLoeschen();
    void OnOK();
    void OnHilfe();

protected:
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    QString path() const;
    // The selected row; without one, message 2002 and -1.
    int selectedIndex();
    // Puts the list into its order again and selects `current`.
    void resort(const QString& current);

    std::unique_ptr<Ui::CTextEditList> m_ui;
    bool m_initialised = false;
};
