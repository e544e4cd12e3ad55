#pragma once

#include <QString>

// Compares two texts without regard to case in the German word order (umlauts beside their base letters),
// as the sorted lists of the program do, whatever the desktop's language: negative, zero or positive.
int CompareNoCase(const QString& a, const QString& b);
