/*
 * Holds the dialog bar: the entry and removal buttons and the year-book selector. Create fills the
 * selector from the catalogue and chooses the starting book. It also sets the globals
 * CurrentBookName and CurrentBookPath and creates that book's database when the file is missing. A
 * later choice in the selector updates the globals and saves the choice. It then posts
 * ID_ALLE_ANZEIGEN to the frame, which runs from the event loop once this handler has returned.
 */
#include "shell/CToolbarDialog.h"

#include "base/Clock.h"
#include "base/Globals.h"
#include "base/Settings.h"
#include "controls/ErrorReport.h"
#include "platform/dao/CDaoException.h"
#include "platform/ui/Ui.h"
#include "resources/StringTable.h"
#include "shell/CMainFrame.h"
#include "shell/CommandIds.h"
#include "shell/MainPictures.h"
#include "store/CJahrDaten.h"
#include "store/CWaffenDaten.h"
#include "store/TextCompare.h"

#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

#include <algorithm>

namespace {

QLabel* iconLabel(QWidget* parent, int iconId) {
    auto* label = new QLabel(parent);
    label->setObjectName(QStringLiteral("icon%1").arg(iconId));
    const int size = mainpictures::DialogBarIconSize;
    label->setPixmap(mainpictures::DialogBarIcon(iconId).pixmap(QSize(size, size)));
    label->setFixedSize(size, size);
    return label;
}

QString bookPath(const QString& name) {
    // For a book named "X" this gives DataFolder + "X.MDB"; an empty name gives DataFolder +
    // ".MDB".
    return DataFolder + name + QStringLiteral(".MDB");
}

} // namespace

CToolbarDialog::CToolbarDialog(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("id%1").arg(cmd::IDW_DIALOGBAR));
}

bool CToolbarDialog::Create(CMainFrame* frame) {
    m_frame = frame;
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 1, 4, 1);
    layout->setSpacing(6);
    m_eintragung = new QPushButton(QStringLiteral("Waffen Eintragung"), this);
    m_eintragung->setObjectName(QStringLiteral("id%1").arg(cmd::ID_WAFFE_EINTRAGEN));
    m_austragung = new QPushButton(QStringLiteral("Waffen Austragung"), this);
    m_austragung->setObjectName(QStringLiteral("id%1").arg(cmd::ID_WAFFE_AUSTRAGEN));
    m_jahr = new QComboBox(this);
    m_jahr->setObjectName(QStringLiteral("id%1").arg(cmd::IDC_JAHR));
    m_jahr->setEditable(false);
    m_jahr->setMinimumContentsLength(16);
    m_jahr->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    for (QPushButton* button : {m_eintragung, m_austragung}) {
        // With no focus and no auto-default, a click leaves the keyboard focus where it was and
        // Enter never triggers these buttons.
        button->setAutoDefault(false);
        button->setFocusPolicy(Qt::NoFocus);
    }
    layout->addWidget(iconLabel(this, 141));
    layout->addWidget(m_eintragung);
    layout->addSpacing(6);
    layout->addWidget(iconLabel(this, 142));
    layout->addWidget(m_austragung);
    layout->addSpacing(6);
    layout->addWidget(iconLabel(this, 146));
    layout->addWidget(m_jahr);
    // Registering the buttons makes the frame run the commands' handlers on a click. Without a
    // frame they do nothing.
    if (frame) {
        frame->addCommandButton(cmd::ID_WAFFE_EINTRAGEN, m_eintragung);
        frame->addCommandButton(cmd::ID_WAFFE_AUSTRAGEN, m_austragung);
    }
    connect(m_jahr, &QComboBox::activated, this, controls::Guarded([this] { OnSelchangeJahr(); }));

    fillSelector();
    // startItem needs at least one item, so an empty selector is left with no selection and an
    // empty book name.
    m_jahr->setCurrentIndex(m_jahr->count() > 0 ? startItem() : -1);
    takeSelectedBook();
    // A book without a name (empty catalogue) is no book: nothing is created for it.
    if (!CurrentBookName.isEmpty() && !QFileInfo::exists(CurrentBookPath)) {
        // A failed creation is reported here and Create still succeeds.
        try {
            CWaffenDaten::CreateYearDatabase(CurrentBookPath);
        } catch (const CDaoException& error) {
            ReportDaoException(error);
        }
    }
    return true;
}

int CToolbarDialog::startItem() const {
    auto named = [this](const QString& name) {
        for (int i = 0; i < m_jahr->count(); ++i) {
            if (m_jahr->itemText(i).compare(name, Qt::CaseInsensitive) == 0)
                return i;
        }
        return -1;
    };
    const QString stored = ReadSettingString(QString::fromUtf8(keys::KorvalistoJahr.section),
                                             QString::fromUtf8(keys::KorvalistoJahr.key), QString(), SettingsFilePath())
                               .trimmed();
    if (!stored.isEmpty())
        return std::max(named(stored), 0);
    // Settings that name no book (a new dealer's first start): the book of the year the register's dates
    // are of, so that the first entries do not go into a book of years ago.
    const QString year = QString::number(Clock::TodayUtc().year());
    for (int i = 0; i < m_jahr->count(); ++i) {
        // An item is chosen when one of its space-separated words equals the current UTC year's
        // number.
        if (m_jahr->itemText(i).split(u' ', Qt::SkipEmptyParts).contains(year))
            return i;
    }
    return std::max(named(QString::fromUtf8(keys::KorvalistoJahr.defaultValue)), 0);
}

void CToolbarDialog::fillSelector() {
    const QString catalogue = ProgramFolder + QStringLiteral("Korvalisto.mdb");
    try {
        const int count = CJahrDaten::Count(catalogue);
        for (int i = 0; i < count; ++i) {
            CJahrDaten row;
            // Rows that cannot be read are skipped. An exception reports the error and keeps the
            // items inserted so far.
            if (row.Read(catalogue, i))
                insertSorted(row.m_bezeichnung);
        }
    } catch (const CDaoException& error) {
        ReportDaoException(error);
    }
}

void CToolbarDialog::insertSorted(const QString& name) {
    int at = m_jahr->count();
    // The loop walks back from the end past every name that sorts after the new one. With [A, C],
    // inserting B stops at index 1. Equal names go after existing ones, and duplicates are kept.
    while (at > 0 && CompareNoCase(m_jahr->itemText(at - 1), name) > 0)
        --at;
    m_jahr->insertItem(at, name);
}

void CToolbarDialog::takeSelectedBook() {
    CurrentBookName = m_jahr->currentText();
    CurrentBookPath = bookPath(CurrentBookName);
}

void CToolbarDialog::OnSelchangeJahr() {
    // With one item or fewer there is nothing else to switch to, so the choice is ignored, even if
    // that book's file is missing.
    if (m_jahr->currentIndex() < 0 || m_jahr->count() <= 1)
        return;
    takeSelectedBook();
    if (!QFileInfo::exists(CurrentBookPath)) {
        // String 526 has its "%s" replaced by the book name; string 1000 is the caption.
        const QString question = resources::LoadString(526).replace(QStringLiteral("%s"), CurrentBookName);
        if (ui::MessageBox(this, question, resources::LoadString(1000), ui::MB_YESNO | ui::MB_ICONINFORMATION) ==
            ui::IDYES) {
            CWaffenDaten::CreateYearDatabase(CurrentBookPath);
        } else {
            // Declining returns to the first item. That item's file is not checked here.
            m_jahr->setCurrentIndex(0);
            takeSelectedBook();
        }
    }
    // The setting is saved even when the fallback to the first item was taken, so the next start
    // opens that book.
    WriteSetting(keys::KorvalistoJahr, CurrentBookName);
    if (m_frame)
        m_frame->PostCommand(cmd::ID_ALLE_ANZEIGEN);
}
