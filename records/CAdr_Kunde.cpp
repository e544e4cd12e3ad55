/*
 * Wires the customer address book. The constructor passes the list, toolbar, help page and the
 * book's own delete command to attachBook. runImport runs the customer import dialog on the book's
 * file. columns gives the nine list columns.
 */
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
    // The two date columns get a sample so that a full DD.MM.YYYY fits. As text, they sort by the
    // day first.
    static const Column list[] = {
        {{3010, 122}, &CKundeDaten::m_name},
        {{3011, 133}, &CKundeDaten::m_vorname},
        {{3018, 55, "00.00.0000"}, &CKundeDaten::m_geburtstag},
        {{3008, 111}, &CKundeDaten::m_strasse},
        {{3007, 44, "00000"}, &CKundeDaten::m_plz},
        {{3006, 122}, &CKundeDaten::m_ort},
        {{3013, 122}, &CKundeDaten::m_wbk},
        {{3019, 55, "00.00.0000"}, &CKundeDaten::m_gueltigkeitEwb},
        {{3012, 122}, &CKundeDaten::m_behoerde},
    };
    return list;
}
