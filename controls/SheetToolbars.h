/*
 * Holds, as constant data, the toolbar of each dialog and the command ids its buttons send. Each
 * table names a toolbar id, a bitmap, a text string and a row of buttons. CreateSheetToolbar reads
 * a table and builds the toolbar from it. Each button takes its picture and caption by index from
 * the table's bitmap and string, sends its command id to the dialog on a click, and gets F1 when
 * its picture index is 2. The command structs group the ids by dialog family, and a dialog
 * switches on the struct its table's buttons use.
 */
#pragma once

#include "controls/SheetToolbar.h"

// The toolbars of the dialogs, one table per dialog (named after its class), and the command ids their
// buttons send. A dialog builds its toolbar with
//     controls::CreateSheetToolbar(this, controls::toolbars::Sheet_austrag);
// and handles the ids in its controls::CommandTarget::onCommand:
//     case controls::SheetCommand::Speichern: ...
// An id has its meaning only within its dialog (3 is "Hilfe" in a record sheet, "Neu" in an address book).
namespace controls {

// Record sheets (entry, removal, authority letters).
struct SheetCommand {
    // Each id also names its button: CreateSheetToolbar sets the objectName to "id" plus the id,
    // so Speichern's button is "id1111" inside the toolbar.
    static constexpr int Speichern = 1111;
    static constexpr int Drucken = 4;
    static constexpr int DruckVorschau = 2222;
    // F1 comes from the button's picture index 2, not from this id: a Hilfe button with another
    // picture would lose F1, whatever its id.
    static constexpr int Hilfe = 3;
    static constexpr int Schliessen = 3333;
};

// Journal, stock and period print dialogs.
struct ListPrintCommand {
    // Drucken, DruckVorschau and Hilfe repeat SheetCommand's ids, but Schliessen is 2 here and
    // 3333 there, so a handler written for one struct misreads the other's close.
    static constexpr int Drucken = 4;
    static constexpr int DruckVorschau = 2222;
    static constexpr int Hilfe = 3;
    static constexpr int Schliessen = 2;
};

// Settings sheet.
struct SettingsCommand {
    // Speichern shares SheetCommand's 1111; Schliessen is 2, as in ListPrintCommand.
    static constexpr int Speichern = 1111;
    static constexpr int Hilfe = 3;
    static constexpr int Schliessen = 2;
};

// Authority and customer address books, and the customer entry dialog (Uebernehmen, Hilfe, Schliessen).
struct AddressBookCommand {
    static constexpr int Uebernehmen = 1;
    static constexpr int Neu = 3;
    static constexpr int Bearbeiten = 1098;
    static constexpr int Loeschen = 5;      // authority book
    static constexpr int LoeschenKunde = 4; // customer book
    static constexpr int Export = 4444;
    static constexpr int Import = 4445;
    // Hilfe is 1038 here, in ImportCommand and in ExportCommand, while record sheets use 3.
    static constexpr int Hilfe = 1038;
    static constexpr int Schliessen = 3333;
};

// Address import dialogs.
struct ImportCommand {
    // Apart from Hilfe (1038), these ids appear in no other struct.
    static constexpr int Speichern = 1000;
    static constexpr int ExterneDatenbankOeffnen = 1001;
    static constexpr int Hilfe = 1038;
    static constexpr int Schliessen = 12;
};

// Export and backup dialogs.
struct ExportCommand {
    static constexpr int Hilfe = 1038;
    static constexpr int Schliessen = 3333;
};

// Bulk removal.
struct BulkRemovalCommand {
    // Bulk removal has only Hilfe and Schliessen; Hilfe is 9 here and 138 in its buyer dialog.
    static constexpr int Hilfe = 9;
    static constexpr int Schliessen = 3333;
};

// Buyer dialog of the bulk removal.
struct BulkBuyerCommand {
    static constexpr int Speichern = 1111;
    static constexpr int Hilfe = 138;
    static constexpr int Schliessen = 3333;
};

namespace toolbars {

// Bitmaps and text strings of the toolbars.
constexpr int BitmapSheet = 137;       // diskette, printer, question mark, cross, preview, open folder
constexpr int BitmapImport = 177;      // diskette, open folder, question mark, cross
constexpr int BitmapAddressBook = 777; // export, take over, question mark, cross, new, edit, delete, import
// A button's text index counts in this order; an index past the end gives an empty caption, since
// CreateSheetToolbar reads it with QStringList::value.
constexpr int TextsSheet = 600;        // Speichern, Hilfe, Schließen, Drucken, Druck Vorschau, Abbrechen, Öffnen
constexpr int TextsAddressBook = 601;  // Export, Hilfe, Schließen, Übernehmen, Neu, Bearbeiten, Löschen, Import
constexpr int TextsImport = 109;       // Speichern, externe Datenbank öffnen, Hilfe, Schließen

namespace buttons {
using C = AddressBookCommand;
// Each entry is ToolbarButton(command, picture, text): Uebernehmen shows picture 1 of
// BitmapAddressBook (take over) and text 3 of TextsAddressBook (Übernehmen). Separators take no
// picture or text index, and the eight picture buttons match the pictureCount of 8.
inline constexpr SheetToolbarButton AddressBook[] = {ToolbarButton(C::Uebernehmen, 1, 3),
                                                     ToolbarButton(C::Neu, 4, 4),
                                                     ToolbarButton(C::Bearbeiten, 5, 5),
                                                     ToolbarButton(C::Loeschen, 6, 6),
                                                     ToolbarSeparator(),
                                                     ToolbarButton(C::Export, 0, 0),
                                                     ToolbarButton(C::Import, 7, 7),
                                                     ToolbarSeparator(),
                                                     ToolbarButton(C::Hilfe, 2, 1),
                                                     ToolbarSeparator(),
                                                     ToolbarButton(C::Schliessen, 3, 2)};
// Identical to AddressBook, except that the delete button sends LoeschenKunde (4) rather than
// Loeschen (5).
inline constexpr SheetToolbarButton CustomerBook[] = {ToolbarButton(C::Uebernehmen, 1, 3),
                                                      ToolbarButton(C::Neu, 4, 4),
                                                      ToolbarButton(C::Bearbeiten, 5, 5),
                                                      ToolbarButton(C::LoeschenKunde, 6, 6),
                                                      ToolbarSeparator(),
                                                      ToolbarButton(C::Export, 0, 0),
                                                      ToolbarButton(C::Import, 7, 7),
                                                      ToolbarSeparator(),
                                                      ToolbarButton(C::Hilfe, 2, 1),
                                                      ToolbarSeparator(),
                                                      ToolbarButton(C::Schliessen, 3, 2)};
// Only take over, help and close from the address-book row, hence Adr_Kunde_neu's pictureCount of
// 3.
inline constexpr SheetToolbarButton CustomerEntry[] = {ToolbarButton(C::Uebernehmen, 1, 3), ToolbarSeparator(),
                                                       ToolbarButton(C::Hilfe, 2, 1), ToolbarSeparator(),
                                                       ToolbarButton(C::Schliessen, 3, 2)};
// Drucken shows picture 1 (printer) with text 3, and DruckVorschau shows picture 4 (preview) with
// text 4; help and close keep pictures 2 and 3 with texts 1 and 2, as in every BitmapSheet row.
inline constexpr SheetToolbarButton ListPrint[] = {ToolbarButton(ListPrintCommand::Drucken, 1, 3),
                                                   ToolbarButton(ListPrintCommand::DruckVorschau, 4, 4),
                                                   ToolbarSeparator(),
                                                   ToolbarButton(ListPrintCommand::Hilfe, 2, 1),
                                                   ToolbarSeparator(),
                                                   ToolbarButton(ListPrintCommand::Schliessen, 3, 2)};
// TextsImport lists its captions in picture order, so each button here has equal picture and text
// indices (Hilfe is 2 and 2). In the BitmapSheet and address-book rows, Hilfe's text is 1.
inline constexpr SheetToolbarButton Import[] = {ToolbarButton(ImportCommand::Speichern, 0, 0),
                                                ToolbarSeparator(),
                                                ToolbarButton(ImportCommand::ExterneDatenbankOeffnen, 1, 1),
                                                ToolbarSeparator(),
                                                ToolbarButton(ImportCommand::Hilfe, 2, 2),
                                                ToolbarSeparator(),
                                                ToolbarButton(ImportCommand::Schliessen, 3, 3)};
// Help and close only; shared by the two address export dialogs, ExpotExcel and Sicherung, which
// differ only in toolbar id.
inline constexpr SheetToolbarButton Export[] = {ToolbarButton(ExportCommand::Hilfe, 2, 1), ToolbarSeparator(),
                                                ToolbarButton(ExportCommand::Schliessen, 3, 2)};
// The Export row with BulkRemovalCommand ids, so its Hilfe sends 9 instead of 1038.
inline constexpr SheetToolbarButton BulkRemoval[] = {ToolbarButton(BulkRemovalCommand::Hilfe, 2, 1), ToolbarSeparator(),
                                                     ToolbarButton(BulkRemovalCommand::Schliessen, 3, 2)};
// Speichern takes picture 0 (diskette) and text 0, before help and close.
inline constexpr SheetToolbarButton BulkBuyer[] = {ToolbarButton(BulkBuyerCommand::Speichern, 0, 0), ToolbarSeparator(),
                                                   ToolbarButton(BulkBuyerCommand::Hilfe, 2, 1), ToolbarSeparator(),
                                                   ToolbarButton(BulkBuyerCommand::Schliessen, 3, 2)};
// The record-sheet row groups save, print and preview, help, and close, with separators between
// the groups. Its five picture buttons give the Sheet_* tables and SheetEingabe their pictureCount
// of 5.
inline constexpr SheetToolbarButton Sheet[] = {ToolbarButton(SheetCommand::Speichern, 0, 0),
                                               ToolbarSeparator(),
                                               ToolbarButton(SheetCommand::Drucken, 1, 3),
                                               ToolbarButton(SheetCommand::DruckVorschau, 4, 4),
                                               ToolbarSeparator(),
                                               ToolbarButton(SheetCommand::Hilfe, 2, 1),
                                               ToolbarSeparator(),
                                               ToolbarButton(SheetCommand::Schliessen, 3, 2)};
// The Sheet row without print and preview: three picture buttons.
inline constexpr SheetToolbarButton Settings[] = {ToolbarButton(SettingsCommand::Speichern, 0, 0), ToolbarSeparator(),
                                                  ToolbarButton(SettingsCommand::Hilfe, 2, 1), ToolbarSeparator(),
                                                  ToolbarButton(SettingsCommand::Schliessen, 3, 2)};
} // namespace buttons

// One table per dialog: toolbar id, bitmap, picture buttons, text string, buttons.
inline constexpr SheetToolbarTable Adr_Behoerde{40, BitmapAddressBook, 8, TextsAddressBook, buttons::AddressBook};
// Adr_Behoerde and Adr_Kunde differ only in their buttons; these two and Adr_Kunde_neu all name
// their toolbar "id40".
inline constexpr SheetToolbarTable Adr_Kunde{40, BitmapAddressBook, 8, TextsAddressBook, buttons::CustomerBook};
inline constexpr SheetToolbarTable Adr_Kunde_neu{40, BitmapAddressBook, 3, TextsAddressBook, buttons::CustomerEntry};
// AktulleWaffenlDrucken, JournalDruck and ZeitraumWaffenlDrucken are the same table under three
// names.
inline constexpr SheetToolbarTable AktulleWaffenlDrucken{27, BitmapSheet, 4, TextsSheet, buttons::ListPrint};
// Both import tables are identical; toolbar id 22 is also SheetEingabe's.
inline constexpr SheetToolbarTable DBImportBehoerde{22, BitmapImport, 4, TextsImport, buttons::Import};
inline constexpr SheetToolbarTable DBImportKunden{22, BitmapImport, 4, TextsImport, buttons::Import};
inline constexpr SheetToolbarTable ExportAdressenBehoerde{37, BitmapSheet, 2, TextsSheet, buttons::Export};
inline constexpr SheetToolbarTable ExportAdressenKunde{39, BitmapSheet, 2, TextsSheet, buttons::Export};
inline constexpr SheetToolbarTable ExpotExcel{34, BitmapSheet, 2, TextsSheet, buttons::Export};
inline constexpr SheetToolbarTable JournalDruck{27, BitmapSheet, 4, TextsSheet, buttons::ListPrint};
inline constexpr SheetToolbarTable Sammelaustragung{35, BitmapSheet, 2, TextsSheet, buttons::BulkRemoval};
// Three picture buttons (save, help, close); toolbar id 33 is also Sicherung's.
inline constexpr SheetToolbarTable Sammelaustragung_Eingabe{33, BitmapSheet, 3, TextsSheet, buttons::BulkBuyer};
inline constexpr SheetToolbarTable Sheet_austrag{23, BitmapSheet, 5, TextsSheet, buttons::Sheet};
inline constexpr SheetToolbarTable Sheet_behoerde_kauf{30, BitmapSheet, 5, TextsSheet, buttons::Sheet};
inline constexpr SheetToolbarTable Sheet_behoerde_verkauf{29, BitmapSheet, 5, TextsSheet, buttons::Sheet};
inline constexpr SheetToolbarTable SheetEingabe{22, BitmapSheet, 5, TextsSheet, buttons::Sheet};
inline constexpr SheetToolbarTable Sheet_Einstellung{25, BitmapSheet, 3, TextsSheet, buttons::Settings};
inline constexpr SheetToolbarTable Sicherung{33, BitmapSheet, 2, TextsSheet, buttons::Export};
inline constexpr SheetToolbarTable ZeitraumWaffenlDrucken{27, BitmapSheet, 4, TextsSheet, buttons::ListPrint};

} // namespace toolbars
} // namespace controls
