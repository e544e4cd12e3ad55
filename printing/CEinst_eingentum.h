#pragma once

#include "controls/CommandTarget.h"

#include <QDialog>
#include <QString>

#include <memory>
#include <vector>

namespace Ui {
class CEinst_eingentum;
}

// The dealer's own data, the first page of the settings sheet: row 0 of table Eigentümer in eigentum.mdb.
// The printed forms take their sender line from that row, and the letter pages build their letter head from
// the members the sheet hands them.
//
// Postcode and town are kept crosswise: the PLZ box is stored in column Ort and the Wohnort box in column
// PLZ. Every installed file holds them so and every sender line reads Ort before PLZ, which prints the
// postcode first; changing it here would turn every existing file's sender line round.
class CEinst_eingentum : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    explicit CEinst_eingentum(QWidget* parent = nullptr);
    ~CEinst_eingentum() override;

    // The commands the postcode and town boxes post when they get the focus.
    static constexpr int PlzAusOrt = 5555;
    static constexpr int OrtAusPlz = 6666;

    // The texts of the sixteen fields, as last loaded or saved.
    QString Name;
    QString Vorname;
    QString Geburtsdatum;
    QString Geburtsort;
    QString Beruf;
    QString Bezeichnung;
    QString Strasse;
    QString PLZ;
    QString Wohnort;
    QString Lizenz;
    QString LizenzNummer;
    QString Behoerde;
    QString Telefon;
    QString Fax;
    QString HomePage;
    QString EMail;

    // Creates the page's window (limits, focus commands); the sheet does it when it opens.
    void create();
    bool hasWindow() const { return m_created; }

    // Row 0 into the members and the fields; an empty table leaves both as they are.
    void LoadEigentuemer();
    // The fields into the members and row 0; nothing before the page has its window.
    void SaveEigentuemer();

    void onCommand(int id) override;
    // Command 5555: the postcode of the town typed.
    void OnPlzAusOrt();
    // Command 6666: the town of the postcode typed.
    void OnOrtAusPlz();
    // Button 1090: the calendar for the date of birth.
    void OnGeburtsdatumWaehlen();

    // The control that gets the focus when the page opens.
    QWidget* initialFocus() const;

protected:
    // Enter does nothing on the page; Escape goes on to the sheet.
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Field;
    static QString path();

    std::unique_ptr<Ui::CEinst_eingentum> m_ui;
    std::vector<Field> m_fields;
    bool m_created = false;
};
