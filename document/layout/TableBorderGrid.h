#pragma once
// The borders of one table box resolved as one grid before they are painted: every cell side
// becomes a segment on its grid line, and where two cells give one stretch of a grid line
// different borders, the stronger border takes that stretch and the weaker keeps only the rest.

#include <cstdint>
#include <vector>

#include "base/FormatRecords.h"

class TLayoutContext;
struct TLinePaintTarget;
struct TTableBox;

enum class TSegmentAxis : uint8_t { Horizontal = 0, Vertical = 1 };

// One stretch of a grid line: pixels relative to the table box.
struct TBorderSegment {
  TSegmentAxis axis = TSegmentAxis::Horizontal;
  TBorder border;
  int32_t coordinate = 0;  // y of a horizontal line, x of a vertical one
  int32_t start = 0;
  int32_t end = 0;  // exclusive
};

// Below 0 when a paints under b (weaker), above 0 when over it: the rank of the borders, and at
// equal style and width a vertical segment under a horizontal one.
int CompareCellBorders(const TBorderSegment& a, const TBorderSegment& b);

class TTableBorderGrid {
 public:
  // Forgets every segment; the storage stays for the next table.
  void Clear();
  // Lays the border over [start, end) of its grid line, stretched at each end to meet the
  // crossing border (half the thinner of the two widths, pixels). It fills what is free on the
  // line and replaces what lies there only where it is stronger.
  void AddBorderSegment(const TBorder& border, int32_t width, TSegmentAxis axis, int32_t coordinate, int32_t start,
                        int32_t end, int32_t startCrossWidth, int32_t endCrossWidth);
  // Touching segments of equal borders joined, then every segment of both axes, weakest first.
  std::vector<TBorderSegment> PaintOrder();

 private:
  struct TChain {
    int32_t coordinate = 0;
    std::vector<TBorderSegment> segments;  // by start, never overlapping
  };
  TChain& ChainAt(TSegmentAxis axis, int32_t coordinate);

  std::vector<TChain> m_chains[2];
  std::vector<TBorderSegment> m_scratch;
};

// Paints the table box's cell borders as one grid (the context's), the box at (x, y) of the target.
void PaintTableBorders(TLayoutContext& context, const TTableBox& box, const TLinePaintTarget& target, int32_t x,
                       int32_t y);
