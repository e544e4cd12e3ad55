#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class CSuche;
}
class QComboBox;

// The search dialog: up to three pairs of a field of table Waffen and a search text, and four options.
// Construct it, exec() it and, after OK ("Suchen"), read the six texts and the four flags into the main
// view's SuchFilter. Only the field and the text of pair 1 are remembered in the settings file ([Suche]
// feldstr1 and suchstr1); the next opening preselects that field. Enter searches, Escape cancels.
class CSuche : public QDialog {
    Q_OBJECT
public:
    explicit CSuche(QWidget* parent = nullptr);
    ~CSuche() override;

    QString feldstr1, feldstr2, feldstr3; // field names; empty when a pair takes no part
    QString suchstr1, suchstr2, suchstr3; // search texts
    int GrossKlein = 0;                   // 1: case-sensitive
    int Oder = 0;                         // 1: pairs joined by OR
    int GanzesFeld = 0;                   // 1: the whole field equals the text
    int VomAnfang = 0;                    // 1: the field begins with the text

    // The field list of combo 1035 (29 names); combos 1039 and 1043 start with an empty item and list
    // "Austragung Strasse" after "Austragung Ort".
    static QStringList FieldList(int combo);
    // The pick-list file offered for a field ("Waffenart.ini", ...), empty for every other field; the
    // field name must match exactly.
    static QString PickListFile(const QString& field);
    // Longest search text.
    static constexpr int TextLimit = 75;

    void OnInitDialog();
    void OnSuchen();
    void OnAbbrechen();
    void OnHilfe();
    void OnGanzesFeld();
    void OnVomAnfang();
    void OnSelchangeFeld1();
    void OnSelchangeFeld2();
    void OnSelchangeFeld3();

    // Escape and the close box cancel like "Abbrechen".
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void fillTextCombo(QComboBox* field, QComboBox* text);
    void refuse(int message, QWidget* focus);

    std::unique_ptr<Ui::CSuche> m_ui;
    bool m_initialised = false;
};
