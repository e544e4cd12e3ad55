#pragma once

#include <QString>

class QDialog;

namespace transfer {

// The toolbar of the export and backup dialogs: "Hilfe" (1038) shows `helpPage`, "Schließen" (3333)
// closes `dialog`; other ids are not theirs.
void RunExportToolbarCommand(QDialog* dialog, int id, const QString& helpPage);

} // namespace transfer
