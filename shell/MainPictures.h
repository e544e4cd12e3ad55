#pragma once

#include <QIcon>
#include <QImage>

// The pictures of the main window, drawn in code: the 16 x 16 buttons of toolbar 129, the icons of the
// dialog bar and the sort arrows of the list's header.
namespace mainpictures {

constexpr int ToolbarPictureSize = 16;
constexpr int DialogBarIconSize = 24;
constexpr int SortArrowSize = 16;

// The picture of toolbar button `commandId` (32775, 32781, 32782, 32797, 32798, 32772, 32786, 57664,
// 57669); a null image for any other id.
QImage ToolbarPicture(int commandId, qreal devicePixelRatio = 1.0);
QIcon ToolbarIcon(int commandId);

// Icon 141 (entry), 142 (removal) or 146 (year book) of the dialog bar; a null image for any other id.
QImage DialogBarPicture(int iconId, qreal devicePixelRatio = 1.0);
QIcon DialogBarIcon(int iconId);

// Image `index` of the header's sort pictures ("SORTVIEW"): 0 empty, 1 arrow up, 2 arrow down.
QImage SortViewPicture(int index, qreal devicePixelRatio = 1.0);

} // namespace mainpictures
