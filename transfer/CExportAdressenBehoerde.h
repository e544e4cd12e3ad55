#pragma once

#include "transfer/CExportTabelle.h"

// The authority address book's export (table Behörde, every field); the caller sets BookName to "Adresse_Behörde".
class CExportAdressenBehoerde : public CExportTabelle {
    Q_OBJECT
public:
    explicit CExportAdressenBehoerde(QWidget* parent = nullptr);

    static const ExportKind kKind;
};
