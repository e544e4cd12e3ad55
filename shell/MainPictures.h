#pragma once

#include <QIcon>
#include <QImage>

// The pictures of the main window, drawn in code: the 16 x 16 buttons of toolbar 129 and the icons of the
// dialog bar (the sort arrows are the list header's own, see SortArrowHeader).
namespace mainpictures {

constexpr int ToolbarPictureSize = 16;
constexpr int DialogBarIconSize = 24;

// The picture of toolbar button `commandId` (32775, 32781, 32782, 32797, 32798, 32772, 32786, 57664,
// 57669); a null image for any other id.
QImage ToolbarPicture(int commandId, qreal devicePixelRatio = 1.0);
QIcon ToolbarIcon(int commandId);

// Icon 141 (entry), 142 (removal) or 146 (year book) of the dialog bar; a null image for any other id.
QImage DialogBarPicture(int iconId, qreal devicePixelRatio = 1.0);
QIcon DialogBarIcon(int iconId);

} // namespace mainpictures
