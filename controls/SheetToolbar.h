#pragma once

#include <span>

class QToolBar;
class QWidget;

namespace controls {

// One button of a dialog toolbar: the command id it sends, the index of its picture in the toolbar's
// bitmap and the index of its text in the toolbar's text string; or a separator.
struct SheetToolbarButton {
    int command = 0;
    int picture = 0;
    int text = -1;
    bool separator = false;
};

constexpr SheetToolbarButton ToolbarButton(int command, int picture, int text) {
    return {command, picture, text, false};
}
constexpr SheetToolbarButton ToolbarSeparator() {
    return {0, 0, -1, true};
}

// What a dialog's toolbar is made of: its control id (objectName "id" plus the number), the bitmap
// (137, 177 or 777) whose 23 x 20 pictures the buttons show, the number of its picture buttons, the
// string whose NUL-separated parts are the button texts (600, 601 or 109), and the buttons left to right.
struct SheetToolbarTable {
    int toolbarId = 0;
    int bitmapId = 0;
    int pictureCount = 0;
    int stringId = 0;
    std::span<const SheetToolbarButton> buttons;
};

// Builds the flat toolbar of `parent` from `table`: text beside each picture, the text as tooltip. The
// buttons follow the dialog's own controls in the tab order, each has a mnemonic (an initial or letter of its
// text that the dialog's labels, buttons and other toolbar buttons do not use; none when every letter of
// its text is taken) and "Hilfe" (the question mark) also F1. A
// click sends the button's command id to `parent` through controls::CommandTarget (SendCommand), so the
// dialog implements CommandTarget and switches on the id. The toolbar goes along the top of the
// parent's layout (or to the top left of a parent without one). Each button's objectName is "id" plus
// its command id (look it up inside the toolbar: the ids may repeat ids of the dialog's own controls).
// Returns nullptr, without any message, when the toolbar cannot be built (no parent, unknown bitmap);
// the dialog then goes on without it.
QToolBar* CreateSheetToolbar(QWidget* parent, const SheetToolbarTable& table);

// Gives the buttons of `toolbar` (built by CreateSheetToolbar) their mnemonics anew, from what the dialog's
// labels and buttons use now: a sheet calls it once its pages exist, so that no button takes a letter of a
// caption on any page (Alt and that letter would reach only one of them).
void RenewToolbarMnemonics(QToolBar* toolbar);

} // namespace controls
