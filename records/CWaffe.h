#pragma once

#include "records/CRecordPage.h"

#include <memory>

namespace Ui {
class CWaffe;
}

// The weapon page: kind, maker, calibre, model, serial number, date taken in and two remarks of an
// entry. Editable in the entry sheet; in the removal and letter sheets (mode above 0) only the two
// remarks accept input and the ".." buttons are hidden.
class CWaffe : public CRecordPage {
    Q_OBJECT
public:
    explicit CWaffe(QWidget* parent = nullptr);
    ~CWaffe() override;

    // The weapon block, as last copied from the controls or read from the row.
    QString Eingangsdatum;
    QString Waffenart;
    QString Waffenkaliber;
    QString Waffenhersteller;
    QString Modellbezeichnung;
    QString Waffennummer;
    QString Bemerkung;
    QString BemerkungIntern;

    void LoadRecord() override;
    void SaveRecord() override;

    void OnEingangsdatum();
    void OnWaffenartListe();
    void OnWaffenkaliberListe();
    void OnWaffenherstellerListe();

protected:
    void OnInitDialog() override;

private:
    void editList(QComboBox* combo, int titleId, const QString& fileName);
    std::unique_ptr<Ui::CWaffe> m_ui;
};
