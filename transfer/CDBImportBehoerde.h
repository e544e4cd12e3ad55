#pragma once

#include "transfer/CDBImport.h"

#include <memory>

// The import of addresses into the authority address book (table Behörde).
class CDBImportBehoerde : public CDBImport {
    Q_OBJECT
public:
    explicit CDBImportBehoerde(QWidget* parent = nullptr);

protected:
    std::unique_ptr<transfer::AddressBatch> newBatch() const override;
};
