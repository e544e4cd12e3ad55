#pragma once

#include "records/CRecordPage.h"

class QPlainTextEdit;
class QPushButton;

// What the two authority address pages share: one multi-line address stored with the entry (Temp2 after
// a purchase, Temp1 after a sale). An entry without one shows the default address of its letter settings
// row; ".." builds the address from an authority picked in the authority address book.
class CEingabe_behoerde : public CRecordPage {
    Q_OBJECT
public:
    ~CEingabe_behoerde() override;

    // The address text.
    QString Adresse;

    void LoadRecord() override;
    void SaveRecord() override;
    void OnAdresseBehoerde();

    // The address of an authority: Name, Abteilung (only when given), Strasse, then PLZ and Ort.
    static QString AddressText(const QString& name, const QString& abteilung, const QString& strasse,
                               const QString& plz, const QString& ort);

protected:
    // `field` is Temp2 or Temp1; `briefArt` the letter settings row of the default address.
    CEingabe_behoerde(CWaffenDaten::Field field, int briefArt, QWidget* parent);
    // The page's edit 1022 and button 1095, from the subclass's template.
    void attach(QPlainTextEdit* edit, QPushButton* button);
    void OnInitDialog() override {}

private:
    CWaffenDaten::Field m_field;
    int m_briefArt;
    QPlainTextEdit* m_edit = nullptr;
    QString m_defaultShown; // the default address as shown, while the entry has none of its own
};
