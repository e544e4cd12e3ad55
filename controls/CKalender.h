#pragma once

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CKalender;
}
class QCalendarWidget;

// The calendar picker: a modal month calendar (15.04.1850 to 05.06.2030, with week numbers) preset to a
// date; "OK" gives the chosen day as text "%02d.%02d.%2d" of day, month and year, "Schließen" cancels.
class CKalender : public QDialog {
    Q_OBJECT
public:
    explicit CKalender(QWidget* parent = nullptr);
    ~CKalender() override;

    // The date the calendar opens on (and the result when the user never changes the selection).
    void setDate(int day, int month, int year);
    int day() const { return m_day; }
    int month() const { return m_month; }
    int year() const { return m_year; }
    // The chosen date, set by "OK".
    const QString& resultText() const { return m_result; }

    QCalendarWidget* calendar() const;

    // "OK": ends the dialog with OK and formats the stored date.
    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void OnInitDialog();
    void OnSelchangeCalendar();
    void OnHilfe();

    std::unique_ptr<Ui::CKalender> m_ui;
    int m_day = 0;
    int m_month = 0;
    int m_year = 0;
    QString m_result;
    bool m_initialised = false;
};

// Runs the calendar picker preset to day.month.year. Returns ui::IDOK (1) when the user pressed "OK"
// and then sets `text` to the chosen date; otherwise returns ui::IDCANCEL (2) and leaves `text` as it is.
int ShowKalender(int day, int month, int year, QString& text);
