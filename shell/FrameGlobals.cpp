/*
 * Storage for the two bar pointers; both start out null.
 */
#include "shell/FrameGlobals.h"

QToolBar* MainToolBar = nullptr;
CToolbarDialog* MainDialogBar = nullptr;
