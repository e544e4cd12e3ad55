#pragma once

#include "transfer/CExportTabelle.h"

// The customer address book's export (table Kunde, every field); the caller sets BookName to "Adresse_Kunde".
class CExportAdressenKunde : public CExportTabelle {
    Q_OBJECT
public:
    explicit CExportAdressenKunde(QWidget* parent = nullptr);

    static const ExportKind kKind;
};
