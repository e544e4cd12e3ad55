#pragma once

#include "transfer/CDBImport.h"

#include <memory>

// The import of addresses into the customer address book (table Kunde).
class CDBImportKunden : public CDBImport {
    Q_OBJECT
public:
    explicit CDBImportKunden(QWidget* parent = nullptr);

protected:
    std::unique_ptr<transfer::AddressBatch> newBatch() const override;
};
