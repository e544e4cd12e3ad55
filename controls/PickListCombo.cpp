#include "controls/PickListCombo.h"

#include "base/Settings.h"

#include <QComboBox>

void LoadListIntoCombo(QComboBox* combo, const QString& fileName) {
    const QStringList entries = ReadPickList(fileName);
    if (entries.isEmpty() || !combo)
        return;
    combo->clear();
    combo->addItems(entries);
}
