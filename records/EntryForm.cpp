#include "records/EntryForm.h"

#include "base/Globals.h"

#include <QKeyEvent>
#include <QLineEdit>

namespace records {

QString AddressBookPath(const QString& databaseName) {
    return DataFolder + databaseName + QStringLiteral(".MDB");
}

void SetLimitedText(QLineEdit* edit, const QString& text, int limit) {
    // QLineEdit cuts a text longer than its limit, so the limit makes room for the stored text.
    edit->setMaxLength(qMax(limit, int(text.size())));
    edit->setText(text);
}

bool CheckMandatory(QWidget* owner, std::initializer_list<QLineEdit*> mandatory) {
    for (QLineEdit* edit : mandatory) {
        if (edit->text().isEmpty()) {
            ui::MessageBoxId(owner, 2001);
            edit->setFocus();
            return false;
        }
    }
    return true;
}

void ReportRowGone(QWidget* owner) {
    ui::MessageBoxId(owner, 3120);
}

} // namespace records
