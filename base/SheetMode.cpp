/*
 * Defines SheetMode, starting at 0, the entry mode.
 */
#include "base/SheetMode.h"

int SheetMode = 0;
