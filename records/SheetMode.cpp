/*
 * Defines the shared SheetMode value, which starts at 0.
 */
#include "records/SheetMode.h"

int SheetMode = 0;
