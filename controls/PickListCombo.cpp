#include "controls/PickListCombo.h"

#include <QCollator>
#include <QLocale>
#include <algorithm>

#include "base/Settings.h"

#include <QComboBox>
#include <QCompleter>

void SortPickList(QStringList& entries) {
    QCollator collator{QLocale(QLocale::German, QLocale::Germany)};
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(entries.begin(), entries.end(),
                     [&collator](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

void LoadListIntoCombo(QComboBox* combo, const QString& fileName) {
    const QStringList entries = ReadPickList(fileName);
    if (entries.isEmpty() || !combo)
        return;
    combo->clear();
    combo->addItems(entries);
}

void CompleteByPopup(QComboBox* combo) {
    if (combo && combo->completer())
        combo->completer()->setCompletionMode(QCompleter::PopupCompletion);
}
