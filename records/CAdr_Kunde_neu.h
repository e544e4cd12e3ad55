#pragma once

#include "store/CKundeDaten.h"

#include "controls/CommandTarget.h"

#include <QDate>
#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CAdr_Kunde_neu;
}

// The entry form of one customer. The caller sets DatabaseName, the nine texts and Position (-1: a new
// row is appended) and runs it. "Übernehmen" (also Enter) refuses an empty Name, Vorname, Strasse, PLZ or
// Ort in this order with message 2001, otherwise stores the customer at Position and ends with OK. The
// ".." buttons beside Geburtstag and Gültigkeit EWB pick the date from the calendar.
class CAdr_Kunde_neu : public QDialog, public controls::CommandTarget {
    Q_OBJECT
public:
    explicit CAdr_Kunde_neu(QWidget* parent = nullptr);
    ~CAdr_Kunde_neu() override;

    QString DatabaseName;
    // The address the form shows and stores.
    CKundeDaten Werte;
    int Position = -1;

    void onCommand(int id) override;

    void OnInitDialog();
    void OnUebernehmen();
    void OnHilfe();
    void OnGeburtstagWaehlen();
    void OnGueltigkeitWaehlen();

    // The date the calendar opens on for the text of a date field: a text of exactly 10 characters gives
    // day, month and year from places 1-2, 4-5 and 7-10; any other text, or one that is no date the
    // calendar can show, gives today's UTC date.
    static QDate CalendarStart(const QString& text);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    std::unique_ptr<Ui::CAdr_Kunde_neu> m_ui;
    bool m_initialised = false;
};
