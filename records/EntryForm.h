#pragma once

#include "platform/ui/Ui.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QString>

#include <initializer_list>
#include <span>

class QKeyEvent;
class QWidget;

// What the address books and their entry forms share.
namespace records {

// The address book's file for `databaseName`: DataFolder + databaseName + ".MDB".
QString AddressBookPath(const QString& databaseName);

// Shows `text` in `edit` and limits typing to `limit` characters. A stored text that is already longer
// (an imported one) is shown whole, so that saving the form never cuts it short.
void SetLimitedText(QLineEdit* edit, const QString& text, int limit);

// Checks the mandatory edits in the order given: the first empty one gets message 2001 and the focus.
// True when all are filled.
bool CheckMandatory(QWidget* owner, std::initializer_list<QLineEdit*> mandatory);

// Message 3120: the row to be changed is no longer in the book.
void ReportRowGone(QWidget* owner);

// Stores `record` at `position` of the book `path` (-1 appends a row). A book file that has gone
// missing since the book was opened is created again first, so that the entry is not lost. False, after
// a message, when the row to be changed is no longer there.
template <class Record> bool StoreAddress(QWidget* owner, const QString& path, int position, Record& record) {
    if (!QFileInfo::exists(path))
        Record::CreateDatabase(path);
    if (record.Write(path, position))
        return true;
    ReportRowGone(owner);
    return false;
}

// One edit of an entry form, in the order the form reads them: the edit in the form's Ui class, the
// field of the address record the form holds (its Werte), the edit's limit and whether it must not be empty.
template <class Form, class FormUi, class Record> struct FormField {
    QLineEdit* FormUi::*edit;
    QString Record::*field;
    int limit;
    bool mandatory;
};

// Opening: the form's address into the edits, each with its limit.
template <class Form, class FormUi, class Record>
void ShowFields(Form& form, FormUi& ui, std::span<const FormField<Form, FormUi, Record>> fields) {
    for (const auto& f : fields)
        SetLimitedText(ui.*f.edit, form.Werte.*f.field, f.limit);
}

// Saving: reads the edits into the form's address; the first empty mandatory edit gets message 2001 and
// the focus; otherwise the address is stored at the form's Position of its book. True when it was stored.
template <class Form, class FormUi, class Record>
bool SaveFields(Form& form, FormUi& ui, std::span<const FormField<Form, FormUi, Record>> fields) {
    for (const auto& f : fields)
        form.Werte.*f.field = (ui.*f.edit)->text();
    Record record = form.Werte;
    for (const auto& f : fields) {
        if (f.mandatory && !CheckMandatory(&form, {ui.*f.edit}))
            return false;
    }
    return StoreAddress(&form, AddressBookPath(form.DatabaseName), form.Position, record);
}

} // namespace records
