#pragma once

#include <QString>

// The setup's texts by number (setup/strings/*.tsv), apart from the register program's string table.
namespace setup {

QString LoadSetupString(int id);

// `text` with its "%s" and "%d" placeholders filled from `args` in order (placeholders beyond the
// arguments become empty texts); "%%" stands for "%".
QString FormatText(const QString& text, const QStringList& args);
QString FormatString(int id, const QStringList& args);

} // namespace setup
