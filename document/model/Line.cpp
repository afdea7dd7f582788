#include "document/model/Line.h"

#include <algorithm>

#include "document/model/LayoutServices.h"

void ReservePositions(TLine& line, int32_t bytes) {
  if (bytes > 320) bytes = (bytes + 31) / 32 * 32;
  const size_t entries = static_cast<size_t>(std::max(bytes, 0)) / 4;
  if (line.Positions.capacity() < entries) line.Positions.reserve(entries);
}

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
