#include "printing/CSheet_Einstellung.h"

#include "controls/AddressFields.h"
#include "controls/CDateEdit.h"
#include "controls/ErrorReport.h"
#include "controls/SheetToolbars.h"
#include "platform/help/Help.h"
#include "platform/ui/PageScrollArea.h"
#include "platform/ui/Ui.h"
#include "printing/CEinst_Brief.h"
#include "printing/CEinst_eingentum.h"
#include "printing/SettingsFields.h"
#include "printing/SettingsPictures.h"
#include "resources/StringTable.h"
#include "ui_CSheet_Einstellung.h"

#include <QKeyEvent>
#include <QTabWidget>
#include <QToolBar>

namespace {

// The tabs: caption string, picture of the tab strip and help page.
struct TabInfo {
    int textId;
    int image;
    const char16_t* help;
};
constexpr TabInfo kTabs[] = {{1010, 1, u"Einstellung_Eigentümer.htm"},
                             {1011, 3, u"Einstellung_Eintragung.htm"},
                             {1009, 2, u"Einstellung_Austragung.htm"},
                             {1014, 4, u"Einstellung_Behörde_kauf.htm"},
                             {1015, 6, u"Einstellung_Behörde_verkauf.htm"}};
constexpr const char16_t* kHelpNone = u"Eigentümer.htm";

} // namespace

CSheet_Einstellung::CSheet_Einstellung(QWidget* parent)
    : QDialog(parent), m_ui(std::make_unique<Ui::CSheet_Einstellung>()) {
    m_ui->setupUi(this);
    setWindowIcon(printing::SettingsIcon());
    m_ui->id150->setPixmap(printing::SettingsIconPixmap(32));
    m_dealer = new CEinst_eingentum(this);
    m_letters = {new CEinst_Brief(einstbrief::Eingabe, this), new CEinst_Brief(einstbrief::Austragung, this),
                 new CEinst_Brief(einstbrief::Behoerde_kauf, this),
                 new CEinst_Brief(einstbrief::Behoerde_verkauf, this)};
    // The pages are hidden until the sheet opens and puts them on its tabs.
    m_dealer->hide();
    for (CEinst_Brief* page : m_letters)
        page->hide();
    connect(m_ui->id1064, &QTabWidget::currentChanged, this,
            controls::Guarded(this, &CSheet_Einstellung::OnSelchangeTab));
}

CSheet_Einstellung::~CSheet_Einstellung() {
    // The pages leave the tab control when the sheet's children go; that must not look like a tab change.
    disconnect(m_ui->id1064, nullptr, this, nullptr);
}

void CSheet_Einstellung::setAuthorityPicker(const printing::AuthorityPicker& picker) {
    for (CEinst_Brief* page : m_letters) {
        if (page->form().authorityAddress)
            page->setAuthorityPicker(picker);
    }
}

QTabWidget* CSheet_Einstellung::tabControl() const {
    return m_ui->id1064;
}

CEinst_Brief* CSheet_Einstellung::letterPage(int tab) const {
    return tab >= 1 && tab <= 4 ? m_letters[tab - 1] : nullptr;
}

void CSheet_Einstellung::showEvent(QShowEvent* event) {
    if (!m_initialised) {
        m_initialised = true;
        // A page that cannot be read is reported; the sheet opens with what could be loaded.
        controls::RunCommand([this] { OnInitDialog(); });
        QDialog::showEvent(event);
        m_dealer->initialFocus()->setFocus();
        return;
    }
    QDialog::showEvent(event);
}

void CSheet_Einstellung::OnInitDialog() {
    m_toolbar = controls::CreateSheetToolbar(this, controls::toolbars::Sheet_Einstellung);
    m_dealer->create();
    for (CEinst_Brief* page : m_letters)
        page->create();
    m_building = true;
    QTabWidget* tabs = m_ui->id1064;
    tabs->setIconSize(QSize(16, 16));
    // Each page stands in a scroll area as large as the page: on a screen too small for the sheet (a small
    // screen at a larger scale) the dialog fit lets it be smaller, and the page scrolls.
    for (int i = 0; i < 5; ++i) {
        QWidget* page = i == 0 ? static_cast<QWidget*>(m_dealer) : m_letters[i - 1];
        tabs->addTab(new ui::PageScrollArea(page, this), printing::SettingsTabPicture(kTabs[i].image),
                     resources::LoadString(kTabs[i].textId));
    }
    tabs->setCurrentIndex(0);
    m_building = false;
    // The pages' captions exist only now: the toolbar takes letters that none of them uses.
    controls::RenewToolbarMnemonics(m_toolbar);
    m_dealer->LoadEigentuemer();
    for (CEinst_Brief* page : m_letters)
        page->LoadEinstellung();
    ShowPage(true);
}

void CSheet_Einstellung::OnSelchangeTab() {
    if (!m_building)
        ShowPage(false);
}

bool CSheet_Einstellung::saveAllPages() {
    // A date the dealer left incomplete stores nothing: his page comes to the front with the focus there.
    if (CDateEdit* incomplete = controls::IncompleteTypedDate(m_dealer)) {
        m_building = true;
        m_ui->id1064->setCurrentIndex(0);
        m_building = false;
        controls::ReportIncompleteDate(incomplete);
        return false;
    }
    m_dealer->SaveEigentuemer();
    for (CEinst_Brief* page : m_letters)
        page->SaveEinstellung();
    return true;
}

void CSheet_Einstellung::ShowPage(bool atStartUp) {
    if (!atStartUp && !saveAllPages())
        return;
    const int index = m_ui->id1064->currentIndex();
    if (index == 0) {
        m_dealer->LoadEigentuemer();
        return;
    }
    CEinst_Brief* page = letterPage(index);
    if (!page)
        return;
    const CEinst_eingentum& d = *m_dealer;
    page->Name = d.Name;
    page->Vorname = d.Vorname;
    page->Beruf = d.Beruf;
    page->Bezeichnung = d.Bezeichnung;
    page->Strasse = d.Strasse;
    page->PLZ = d.PLZ;
    page->Wohnort = d.Wohnort;
    page->Telefon = d.Telefon;
    page->Fax = d.Fax;
    page->HomePage = d.HomePage;
    page->EMail = d.EMail;
    page->LoadEinstellung();
}

void CSheet_Einstellung::OnSpeichern() {
    saveAllPages();
}

void CSheet_Einstellung::OnHilfe() {
    const int index = m_ui->id1064->currentIndex();
    help::ShowChmHelp(QString::fromUtf16(index >= 0 && index < 5 ? kTabs[index].help : kHelpNone));
}

void CSheet_Einstellung::reject() {
    done(ui::IDCANCEL);
}

void CSheet_Einstellung::onCommand(int id) {
    using C = controls::SettingsCommand;
    switch (id) {
    case C::Speichern:
        OnSpeichern();
        break;
    case C::Hilfe:
        OnHilfe();
        break;
    case C::Schliessen:
        reject();
        break;
    default:
        break;
    }
}

void CSheet_Einstellung::keyPressEvent(QKeyEvent* event) {
    if (controls::SwallowEnter(event))
        return;
    QDialog::keyPressEvent(event);
}
