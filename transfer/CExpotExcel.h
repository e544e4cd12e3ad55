#pragma once

#include "transfer/CExportTabelle.h"

// The current year book's export: fields Eingangsdatum to Austragung Bemerkung of table Waffen (not the ID and
// the Temp fields), every control character a blank so that each entry stays on one line.
class CExpotExcel : public CExportTabelle {
    Q_OBJECT
public:
    explicit CExpotExcel(QWidget* parent = nullptr);

    static const ExportKind kKind;
};
