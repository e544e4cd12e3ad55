#pragma once

#include "records/CAdressBuch.h"
#include "store/Passwords.h"
#include "transfer/CExportAdressenBehoerde.h"
#include "transfer/CExportAdressenKunde.h"

#include <QTableWidget>

#include <span>
#include <type_traits>
#include <vector>

// The record side of an address book: `Record` is the store's address record (CBehoerdeDaten,
// CKundeDaten), `Form` the book's entry form and `Book` the book itself, which names its list columns
// in `static std::span<const Column> columns()`.
template <class Record, class Form, class Book> class AddressBookOf : public CAdressBuch {
public:
    // List column 1, 2, ...: heading and width and the record's field.
    struct Column {
        AddressColumn list;
        QString Record::*field;
    };

    // The address picked by "Übernehmen" (empty until then, and emptied by every other way of ending).
    Record Picked;

protected:
    explicit AddressBookOf(QWidget* parent) : CAdressBuch(parent) {}

    void attachBook(QTableWidget* list, const controls::SheetToolbarTable& toolbar, int deleteCommand,
                    const QString& helpPage) {
        std::vector<AddressColumn> headings;
        for (const Column& column : Book::columns())
            headings.push_back(column.list);
        attach(list, {toolbar, deleteCommand, helpPage, headings});
    }

    void createDatabase(const QString& path) override { Record::CreateDatabase(path); }
    void deleteRow(const QString& path, int position) override { Record::Delete(path, position); }

    QList<QStringList> readAll(const QString& path) override {
        QList<QStringList> rows;
        for (const Record& record : Record::ReadAll(path)) {
            QStringList texts;
            for (const Column& column : Book::columns())
                texts << record.*column.field;
            rows.append(texts);
        }
        return rows;
    }

    bool runEntryForm(int position, const QStringList& texts) override {
        Form form(this);
        form.DatabaseName = DatabaseName;
        form.Position = position;
        int i = 0;
        for (const Column& column : Book::columns())
            form.Werte.*column.field = texts.value(i++);
        return form.exec() == QDialog::Accepted;
    }

    void runExport() override {
        using Export = std::conditional_t<Record::kRole == store::PasswordRole::AuthorityBook, CExportAdressenBehoerde,
                                          CExportAdressenKunde>;
        Export dialog(this);
        dialog.BookName = DatabaseName;
        dialog.exec();
    }

    void setResults(const QStringList& texts) override {
        Picked = Record();
        int i = 0;
        for (const Column& column : Book::columns())
            Picked.*column.field = texts.value(i++);
    }
};
