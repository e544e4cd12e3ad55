#pragma once

#include "transfer/TextSourceReader.h"

#include <QDialog>
#include <QString>

#include <memory>

namespace Ui {
class CText_Import;
}

// Asks how a delimited text file is to be read: column and row separator (indexes into the separator
// list), whether the first line names the fields, whether double quotes are taken off and how long a
// value may be. The preview shows the file's first bytes, and the column separator most frequent in
// them is preselected. The caller sets Path (and Quotes), runs it and, after OK, reads the members.
class CText_Import : public QDialog {
    Q_OBJECT
public:
    explicit CText_Import(QWidget* parent = nullptr);
    ~CText_Import() override;

    QString Path;
    int ColumnSeparator = 1;
    int RowSeparator = 0;
    int Header = 0;
    int Quotes = 0;
    // 1 to 1024, set by OK.
    int MaxFieldLength = 254;
    QString LengthText = QStringLiteral("254");

    // The members as the text reader takes them.
    transfer::TextImportOptions options() const;

    void OnInitDialog();
    void OnColumnSeparatorChanged(int index);
    void OnRowSeparatorChanged(int index);
    void OnHeaderClicked();
    void OnQuotesClicked();
    void OnOK();
    void OnHilfe();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Shows message 1131 and returns false when the two lists would show the same separator.
    bool separatorsDiffer(int column, int row);

    std::unique_ptr<Ui::CText_Import> m_ui;
    bool m_initialised = false;
};
