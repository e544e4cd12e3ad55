/*
 * Wires the authority address book. The constructor passes the list, toolbar, delete command and
 * help page to attachBook. columns sets the order in which readAll, the entry form and Picked map
 * record fields to list columns.
 */
#include "records/CAdr_Behoerde.h"

#include "controls/SheetToolbars.h"
#include "transfer/CDBImportBehoerde.h"

#include "ui_CAdr_Behoerde.h"

CAdr_Behoerde::CAdr_Behoerde(QWidget* parent) : CAdr_BehoerdeBase(parent), m_ui(std::make_unique<Ui::CAdr_Behoerde>()) {
    m_ui->setupUi(this);
    attachBook(m_ui->id1085, controls::toolbars::Adr_Behoerde, controls::AddressBookCommand::Loeschen,
               QStringLiteral("DB_Behörde.htm"));
}

CAdr_Behoerde::~CAdr_Behoerde() = default;

void CAdr_Behoerde::runImport(const QString& path) {
    CDBImportBehoerde dialog(this);
    dialog.TargetPath = path;
    dialog.exec();
}

std::span<const CAdr_Behoerde::Column> CAdr_Behoerde::columns() {
    // The sample keeps the PLZ column at least as wide as five digits plus 16 pixels.
    static const Column list[] = {
        {{3009, 155}, &CBehoerdeDaten::m_name},    {{3014, 155}, &CBehoerdeDaten::m_abteilung},
        {{3008, 111}, &CBehoerdeDaten::m_strasse}, {{3007, 44, "00000"}, &CBehoerdeDaten::m_plz},
        {{3006, 122}, &CBehoerdeDaten::m_ort},
    };
    return list;
}
