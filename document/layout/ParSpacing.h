#pragma once
// The space before and after that a paragraph gets where box filling places it: the attributes
// (-20 Auto), the rules between paragraphs of one style or one list, next to tables, at the top
// of a column and against the space after of the paragraph above.

#include <cstdint>

class TDoc;
struct TLine;

// Auto spacing between paragraphs, twips.
constexpr int32_t kAutoParSpace = 280;
// The attribute value that asks for Auto spacing.
constexpr int32_t kAutoSpaceValue = -20;

// What the box says about the place of the paragraph.
struct TSpacingPlace {
  bool inCell = false;
  // The last line of the box's text flow lies in a table (a paragraph right after a table).
  bool afterTable = false;
  // The box is at the top of its column (nothing placed above it).
  bool atColumnTop = false;
  // The box's last line; null when the box holds no lines yet.
  const TLine* boxLastLine = nullptr;
};

struct TParSpacing {
  int32_t before = 0;
  int32_t after = 0;
  bool operator==(const TParSpacing&) const = default;
};

TParSpacing ComputeParSpacing(TDoc& doc, int32_t par, const TSpacingPlace& place);
