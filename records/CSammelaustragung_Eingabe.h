#pragma once

#include "controls/CommandTarget.h"
#include "store/PersonBlocks.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

namespace Ui {
class CSammelaustragung_Eingabe;
}
class CWaffenDaten;

// The buyer and the removal date of a bulk removal. Construct it, exec() it and, after OK, read the 13
// values of the removal block. "Speichern" accepts when Name, Vorname, Strasse, PLZ and Wohnort are all
// filled or all empty (message 2005 otherwise) and, with a buyer, the removal date lies after no intake date
// of Eingangsdaten or the dealer says Ja to going on; it writes no database. Enter ends nothing; "Schließen",
// Escape and the close box cancel. Entering the PLZ (Wohnort) field looks up the postal code (place) of
// the other field in ProgramFolder + "PDB/plz.mdb"; ".." beside Anrede picks a customer.
class CSammelaustragung_Eingabe : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    explicit CSammelaustragung_Eingabe(QWidget* parent = nullptr);
    ~CSammelaustragung_Eingabe() override;

    // The removal block, set by "Speichern".
    Kaeufer Werte;
    // The intake dates of the weapons to be given out, set by the caller.
    QStringList Eingangsdaten;
    // Puts the 13 values into the removal block of `data`.
    void CopyInto(CWaffenDaten& data) const;

    // Commands of the toolbar and of the two postal fields.
    void onCommand(int id) override;

    void OnInitDialog();
    void OnSpeichern();
    void OnHilfe();
    void OnAusgangsdatum();
    void OnGeburtsdatum();
    void OnEwbBis();
    void OnPlzAusOrt();
    void OnOrtAusPlz();
    void OnKundeWaehlen();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::CSammelaustragung_Eingabe> m_ui;
    bool m_initialised = false;
};
