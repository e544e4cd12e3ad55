#pragma once

#include <functional>

class QAbstractButton;
class QWidget;

// F1 in a dialog: what its help button does, or, in a dialog without one, the page its caller's help names.
namespace controls {

// F1 anywhere in the window of `button` clicks it (a disabled button does nothing).
void HelpKeyClicks(QAbstractButton* button);
// F1 anywhere in `window` runs `open`.
void HelpKeyOpens(QWidget* window, std::function<void()> open);

} // namespace controls
