#pragma once

class CToolbarDialog;
class QToolBar;

// The main window's toolbar 129 and its dialog bar 128 with the year-book selector (null until the frame
// has built them). Only the shell reads them, so they live beside the frame.
extern QToolBar* MainToolBar;
extern CToolbarDialog* MainDialogBar;
