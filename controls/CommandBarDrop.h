#pragma once
// Where a command dragged onto a command bar goes while the toolbars are customized, and what the
// drop does to the bar's command list.

#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

class TCommandBar;

// The list position a dragged command goes before (INT_MAX: at the end; -1: none), and the
// insertion mark's x and row top in bar coordinates.
struct TDropPosition {
  int32_t position = -1;
  int markX = 0;
  int markY = 0;
};
constexpr int32_t kDropAtEnd = INT_MAX;

// The position nearest to the point on the bar's items; at the end of a full bar, before the
// first command that moved into its extension.
TDropPosition FindDropPosition(const TCommandBar& bar, int x, int y);
// Moving the item at the source position to the drop position changes the list: a drop onto its
// own place or just behind it does not.
bool AcceptsMove(int32_t source, int32_t position, size_t count);
// The list after moving the command at the source position to the drop position.
void MoveCommand(std::vector<int32_t>& list, int32_t source, int32_t position);
// The list after a command from the available list was dropped at the position.
void InsertCommand(std::vector<int32_t>& list, int32_t command, int32_t position);
