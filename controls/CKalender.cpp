#include "controls/CKalender.h"

#include "controls/ErrorReport.h"
#include "controls/HelpKey.h"
#include "platform/help/Help.h"
#include "platform/ui/Ui.h"
#include "ui_CKalender.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QDate>
#include <QKeyEvent>
#include <QPushButton>

CKalender::CKalender(QWidget* parent) : QDialog(parent), m_ui(std::make_unique<Ui::CKalender>()) {
    m_ui->setupUi(this);
    connect(m_ui->id1, &QPushButton::clicked, this, &CKalender::accept);
    connect(m_ui->id2, &QPushButton::clicked, this, &CKalender::reject);
    connect(m_ui->id1038, &QPushButton::clicked, this, controls::Guarded(this, &CKalender::OnHilfe));
    // F1 does what the help button does.
    controls::HelpKeyClicks(m_ui->id1038);
    // German month and day names, the week from Monday, whatever the desktop's locale: the program speaks
    // German everywhere.
    const QLocale german(QLocale::German, QLocale::Germany);
    m_ui->id100->setLocale(german);
    m_ui->id100->setFirstDayOfWeek(german.firstDayOfWeek());
    // Enter in the month grid is the dialog's Enter (its default button "OK"); the grid would keep it.
    if (auto* grid = m_ui->id100->findChild<QAbstractItemView*>())
        grid->installEventFilter(this);
}

bool CKalender::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && qobject_cast<QAbstractItemView*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            accept();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

CKalender::~CKalender() = default;

QCalendarWidget* CKalender::calendar() const {
    return m_ui->id100;
}

void CKalender::setDate(int day, int month, int year) {
    m_day = day;
    m_month = month;
    m_year = year;
}

void CKalender::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        OnInitDialog();
    }
    QDialog::showEvent(event);
}

void CKalender::OnInitDialog() {
    QCalendarWidget* calendar = m_ui->id100;
    calendar->setDateRange(QDate(1850, 4, 15), QDate(2030, 6, 5));
    // The pages before the first and after the last month of the range cannot be shown either.
    connect(calendar, &QCalendarWidget::currentPageChanged, this, [calendar](int year, int month) {
        const QDate first = calendar->minimumDate();
        const QDate last = calendar->maximumDate();
        const int page = year * 12 + month;
        if (page < first.year() * 12 + first.month())
            calendar->setCurrentPage(first.year(), first.month());
        else if (page > last.year() * 12 + last.month())
            calendar->setCurrentPage(last.year(), last.month());
    });
    const QDate date(m_year, m_month, m_day);
    if (date.isValid())
        calendar->setSelectedDate(date);
    // Connected after the preset, so that only the user's changes replace the stored date.
    connect(calendar, &QCalendarWidget::selectionChanged, this,
            controls::Guarded(this, &CKalender::OnSelchangeCalendar));
    // The arrow keys move the day from the start: the month grid has the focus, Enter is still "OK".
    if (auto* grid = calendar->findChild<QAbstractItemView*>())
        grid->setFocus();
}

void CKalender::OnSelchangeCalendar() {
    const QDate date = m_ui->id100->selectedDate();
    if (!date.isValid())
        return;
    m_day = date.day();
    m_month = date.month();
    m_year = date.year();
}

void CKalender::accept() {
    m_result = QString::asprintf("%02d.%02d.%2d", m_day, m_month, m_year);
    QDialog::accept();
}

void CKalender::OnHilfe() {
    help::ShowChmHelp(QStringLiteral("Kalender.htm"));
}

int ShowKalender(int day, int month, int year, QString& text) {
    CKalender dialog(QApplication::activeWindow());
    dialog.setDate(day, month, year);
    if (dialog.exec() != QDialog::Accepted)
        return ui::IDCANCEL;
    text = dialog.resultText();
    return ui::IDOK;
}
