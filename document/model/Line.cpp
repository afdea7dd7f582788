/*
 * Unlinks a line from its box in both directions, and restores a saved placement on the line's
 * side only, leaving the box's line list alone.
 */
#include "document/model/Line.h"

#include <algorithm>

#include "document/model/LayoutServices.h"

void UnlinkLineFromBox(TLine& line) {
  if (!line.Box) return;
  std::erase(line.Box->lines, &line);
  line.Box = nullptr;
}

void RestoreLinePlacement(const TPaginatedLineInfo& info, TLine& line) {
  line.Box = info.Box;
  line.BoxSlot = info.BoxSlot;
  line.Top = info.Top;
  line.LineNumber = info.LineNumber;
  line.Flags |= info.Flags & kWrapRowFlags;
}
