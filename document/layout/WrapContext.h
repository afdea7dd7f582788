#pragma once
// TWrapContext: how box filling asks for a paragraph's lines to be cut into pieces around
// floating shapes. Rectangles are twips in the coordinates of the paragraph's lines.

#include <cstdint>
#include <vector>

#include "document/model/LayoutServices.h"

// Y before a row position has been found.
constexpr int32_t kNoRowY = INT32_MIN;

struct TWrapContext {
  std::vector<TRect> Obstacles;  // what text must avoid
  int32_t Y = kNoRowY;           // top of the row being placed
  std::vector<TRect> Pieces;     // the pieces placed on the current row
  int32_t X = 0;                 // where the next piece starts
  int32_t RightLimit = 0;        // of rows
  int32_t LineHeight = 0;        // of the current row as far as known
  int32_t PieceWidth = 0;        // the width the piece being formatted has reached
};

// Rectangles with a common inner point (touching edges do not count).
inline bool RectsIntersect(const TRect& a, const TRect& b) {
  return a.left < b.right && b.left < a.right && a.top < b.bottom && b.top < a.bottom;
}
