#include "records/CAdr_Kunde.h"

#include "controls/SheetToolbars.h"
#include "transfer/CDBImportKunden.h"

#include "ui_CAdr_Kunde.h"

CAdr_Kunde::CAdr_Kunde(QWidget* parent) : CAdr_KundeBase(parent), m_ui(std::make_unique<Ui::CAdr_Kunde>()) {
    m_ui->setupUi(this);
    attachBook(m_ui->id1096, controls::toolbars::Adr_Kunde, controls::AddressBookCommand::LoeschenKunde,
               QStringLiteral("DB_Kunde.htm"));
}

CAdr_Kunde::~CAdr_Kunde() = default;

void CAdr_Kunde::runImport(const QString& path) {
    CDBImportKunden dialog(this);
    dialog.TargetPath = path;
    dialog.exec();
}

// Name comes before Vorname in the list, although the record keeps Vorname first.
std::span<const CAdr_Kunde::Column> CAdr_Kunde::columns() {
    static const Column list[] = {
        {{3010, 122}, &CKundeDaten::m_name, &CAdr_Kunde_neu::Name},
        {{3011, 133}, &CKundeDaten::m_vorname, &CAdr_Kunde_neu::Vorname},
        {{3018, 55, "00.00.0000"}, &CKundeDaten::m_geburtstag, &CAdr_Kunde_neu::Geburtstag},
        {{3008, 111}, &CKundeDaten::m_strasse, &CAdr_Kunde_neu::Strasse},
        {{3007, 44, "00000"}, &CKundeDaten::m_plz, &CAdr_Kunde_neu::PLZ},
        {{3006, 122}, &CKundeDaten::m_ort, &CAdr_Kunde_neu::Ort},
        {{3013, 122}, &CKundeDaten::m_wbk, &CAdr_Kunde_neu::WBK},
        {{3019, 55, "00.00.0000"}, &CKundeDaten::m_gueltigkeitEwb, &CAdr_Kunde_neu::GueltigkeitEWB},
        {{3012, 122}, &CKundeDaten::m_behoerde, &CAdr_Kunde_neu::Behoerde},
    };
    return list;
}
