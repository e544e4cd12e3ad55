#pragma once

#include <QString>

class ComboBoxList;

// Postal-code look-ups in plz.mdb (no password). Both return 1 when found, else 0 (output and list
// untouched).

// The places of postal code `plz`: on an exact match `output` is the first place and `list` holds
// all of them in table order; otherwise the place of the first row whose code begins with `plz`, the
// list untouched.
int OrtZuPlzSuchen(const QString& databasePath, const QString& table, const QString& plz, QString& output,
                   ComboBoxList* list);
// The postal codes of the places that begin with `ort` (without regard to case): `output` the first,
// `list` all of them; otherwise the code of the first row whose place begins with `ort` exactly.
int PlzZuOrtSuchen(const QString& databasePath, const QString& table, const QString& ort, QString& output,
                   ComboBoxList* list);
