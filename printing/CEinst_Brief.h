#pragma once

#include "printing/AuthorityPicker.h"
#include "printing/LetterFit.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CEinst_Brief;
}
class QPlainTextEdit;
class QPushButton;

// What the four letter pages of the settings sheet differ in: the page's name, its row of table
// Einstellungen (the form's BriefArt), the labels and ids of the subject and footnote edits, their input
// limits (0: none), whether the page keeps the authority's default address (edit 1091, button 1095)
// and its picture.
struct EinstBriefForm {
    const char* className;
    int briefArt;
    const char16_t* subjectLabel;
    int subjectId;
    int subjectLimit;
    const char16_t* footnoteLabel;
    int footnoteId;
    int footnoteLimit;
    bool authorityAddress;
    int picture; // 160 a receipt, 161 a letter to the authority
};

// The four pages in tab order: Eintragung, Austragung, Behörde beim Kauf, Behörde beim Verkauf. The footnote
// takes 255 characters on every page: as many as its box prints whole.
namespace einstbrief {
inline constexpr EinstBriefForm Eingabe{
    "CEinst_Eingabe", 1, u"&Betreff Eintragung:", 1063, 255, u"Fu&ßnote Eintragung:", 1065, 255, false, 160};
inline constexpr EinstBriefForm Austragung{
    "CEinst_Austragung", 0, u"&Betreff Austragung:", 1063, 155, u"Fu&ßnote Austragung:", 1065, 255, false, 160};
inline constexpr EinstBriefForm Behoerde_kauf{
    "CEinst_Behoerde_kauf", 2, u"Betreff Beh&örde:", 1067, 255, u"Fu&ßnote Behörde:", 1069, 255, true, 161};
inline constexpr EinstBriefForm Behoerde_verkauf{
    "CEinst_Behoerde_verkauf", 3, u"Betreff Beh&örde:", 1067, 255, u"Fu&ßnote Behörde:", 1069, 255, true, 161};
} // namespace einstbrief

// One letter page of the settings sheet: the texts of one printed form (its row of table Einstellungen in
// eigentum.mdb): the letter head, the subject and the footnote with their alignment and, on the authority
// pages, the authority's default address. The receipts and letters print what it stores.
class CEinst_Brief : public QDialog {
    Q_OBJECT
public:
    explicit CEinst_Brief(const EinstBriefForm& form, QWidget* parent = nullptr);
    ~CEinst_Brief() override;

    const EinstBriefForm& form() const { return m_form; }

    // The texts of the row, as last loaded or saved.
    QString Kopf;
    QString Kopf_Einstellung;
    QString Betreff;
    QString Betreff_Einstellung;
    QString Fusszeile;
    QString Fusszeile_Einstellung;
    QString Adresse;
    // 1 centred, 0 left-aligned.
    int BetreffZentriert = 0;
    int FusszeileZentriert = 0;

    // The dealer's data the letter head is built from; the sheet sets them each time the page's tab is
    // selected. PLZ and Wohnort are the postcode and the town.
    QString Name;
    QString Vorname;
    QString Beruf;
    QString Bezeichnung;
    QString Strasse;
    QString PLZ;
    QString Wohnort;
    QString Telefon;
    QString Fax;
    QString HomePage;
    QString EMail;

    // Creates the page's window (input limits); the sheet does it when it opens.
    void create();
    bool hasWindow() const { return m_created; }

    // The row into the members and the edits, with the alignment its option texts give; an empty table
    // leaves the members as they were.
    void LoadEinstellung();
    // The edits into the members and the row; nothing before the page has its window. Kopf_Einstellung and,
    // on the receipt pages, Adresse are written back as loaded.
    void SaveEinstellung();

    // Button 1061: the letter head from the dealer's data.
    void OnKopfzeileGenerieren();
    // Buttons 1075 and 1076: the subject and the footnote between left-aligned and centred.
    void OnAusrichtungBetreff();
    void OnAusrichtungFussnote();
    // Button 1095 (authority pages): the address from the authority address book.
    void OnAdresseBehoerde();

    // Whether the head and the footnote as they stand in their edits print whole; a text that does not is
    // marked by a warning under its edit.
    bool headPrintsWhole() const;
    bool footnotePrintsWhole() const;

    // The letter head the dealer's data give, lines ended by CR LF.
    QString KopfzeileText() const;
    // The picker button 1095 runs.
    void setAuthorityPicker(printing::AuthorityPicker picker) { m_picker = std::move(picker); }

    // The option text of an alignment flag, and the flag an option text gives (the number before its first
    // ";" is 1: centred).
    static QString OptionText(int centred);
    static int OptionCentred(const QString& option);

protected:
    // Enter does nothing on the page (the multi-line edits take it as a new line); Escape goes on to the sheet.
    void keyPressEvent(QKeyEvent* event) override;

private:
    static QString path();
    // Aligns the edit and names the next alignment on its button: "Z" while left-aligned, "L" while centred.
    static void showAlignment(QPlainTextEdit* edit, QPushButton* button, int centred);
    // Shows or hides the warnings under the head and the footnote.
    void updateWarnings();

    const EinstBriefForm& m_form;
    std::unique_ptr<Ui::CEinst_Brief> m_ui;
    printing::AuthorityPicker m_picker;
    bool m_created = false;
    // The head's and the footnote's boxes on the printed form, read when the page loads.
    printing::LetterBox m_headBox;
    printing::LetterBox m_footBox;
};
