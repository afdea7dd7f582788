#pragma once
// The menu items the program draws itself, in every menu bound to the command manager: the
// wrapping styles (their picture in a frame, red when checked, before the caption), the heading
// band "Wrapping style", and the two picture grids: the picture positions and the cell
// alignments, each three columns of three, shown without captions.

#include <QPixmap>
#include <QSize>
#include <cstdint>

class QMenu;

// The items shown as pictures in a grid, without a caption.
bool IsMenuGridItem(int32_t id);
// The picture an owner-drawn item shows, the check state framed where the item shows it; a null
// picture for other items.
QPixmap OwnerDrawnItemPicture(int32_t id, bool checked);
// The cell of a grid item (scaled).
QSize MenuGridCellSize(int32_t id);
// After updating: gives the menu's owner-drawn items, and those of its submenus, their pictures
// for their present state, and makes their grids and heading where the menu has none yet.
void ArrangeOwnerDrawnItems(QMenu& menu);
