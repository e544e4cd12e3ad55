#include "printing/ListCommands.h"

#include "base/Globals.h"
#include "platform/ui/Ui.h"
#include "printing/CAktulleWaffenlDrucken.h"
#include "printing/CJournalDruck.h"
#include "printing/CZeitraumWaffenlDrucken.h"
#include "printing/ListBooks.h"
#include "printing/ListPrint.h"
#include "printing/PreviewKind.h"
#include "store/CWaffenDaten.h"

namespace printing {

void OnJournalOhneAbschluss(QWidget* owner) {
    JournalBookPath = CurrentBookPath;
    JournalBookName = CurrentBookName;
    const int count = CWaffenDaten::Count(CurrentBookPath);
    // A book without entries has no page to show or print.
    if (count <= 0) {
        ui::MessageBoxId(owner, 554);
        return;
    }
    PageInputs inputs;
    inputs.PageCount = count;
    if (!PreviewList(owner, JournalPage, inputs))
        return;
    // The dialog is only the printer of the book here; it is never shown.
    CJournalDruck journal(owner);
    journal.EntryCount = count;
    journal.OnDrucken();
}

bool OnJahresabschluss(QWidget* owner) {
    if (CWaffenDaten::Count(CurrentBookPath) <= 0) {
        ui::MessageBoxId(owner, 554);
        return false;
    }
    CJournalDruck journal(owner);
    journal.exec();
    return journal.CarriedOver;
}

void OnAktuelleWaffenDrucken(QWidget* owner) {
    CAktulleWaffenlDrucken stock(owner);
    stock.exec();
}

void OnZeitraumDrucken(QWidget* owner) {
    CZeitraumWaffenlDrucken period(owner);
    period.exec();
}

} // namespace printing
