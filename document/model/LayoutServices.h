#pragma once
// What the document model needs of the layout: the pools of lines and boxes, dropping and
// re-breaking a paragraph's lines, and the line, box and page records as the model reads them.
// The layout implements TLayoutServices; documents without one use the null layout, which keeps
// no lines.

#include <array>
#include <cstdint>
#include <vector>

#include "document/model/CompoundFragment.h"

class TDoc;
class TPar;
class TShape;
struct TBox;
struct TPage;

struct TRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
};

enum class TLineBreak : uint8_t { None, Column, Line, Page };

// One laid-out line of a paragraph, in layout units (1/16 pixel at 100 % zoom).
struct TLine {
  TBox* box = nullptr;  // null until placed; the box's page is the line's page
  int32_t top = 0;      // in the box
  int32_t firstChar = 0;
  int32_t charCount = 0;
  TLineBreak endBreak = TLineBreak::None;
  std::vector<int32_t> xPositions;  // list-label lines: one more than the character count
};

enum class TBoxKind : uint8_t { Plain = 0, Cell = 1, Table = 2, Page = 3 };
constexpr int kBoxKinds = 4;

enum TBoxFlag : uint32_t {
  bfTextFlow = 0x01,  // holds running text
  bfTable = 0x10,
  bfCell = 0x20,
};

// A layout box as shape placement reads it; boxes form a tree under a page.
struct TBox {
  virtual ~TBox();
  // Back to a fresh box of the same kind.
  virtual void Reset();

  TBoxKind kind = TBoxKind::Plain;
  uint32_t flags = 0;
  TBox* parent = nullptr;
  TPage* page = nullptr;
  TRect rect;  // in the parent's coordinates
  int32_t paddingLeft = 0;
  int32_t paddingTop = 0;
  int32_t paddingRight = 0;
  int32_t fillY = 0;  // where the next line goes
  std::vector<TBox*> children;
  std::vector<TLine*> lines;
};

// A section's page measures as a page shows them, in twips.
struct TPageSettings {
  int32_t pageWidth = 0;
  int32_t pageHeight = 0;
  int32_t marginLeft = 0;
  int32_t marginTop = 0;
  int32_t marginRight = 0;
  int32_t marginBottom = 0;
  int32_t headerDistance = 0;
  int32_t footerDistance = 0;
  int32_t textWidth = 0;
};

struct TPage : TBox {
  TPage() { kind = TBoxKind::Page; }
  void Reset() override;

  // max(section top margin, bottom of the header area).
  int32_t EffectiveTopMargin() const;
  // max(section bottom margin, page height - top of the footer area).
  int32_t EffectiveBottomMargin() const;

  int32_t pageNumber = 0;
  TPageSettings settings;
  TRect headerArea;
  TRect footerArea;
  std::vector<TShape*> shapes;
  std::vector<TRect> shapeRects;
  std::array<TFragmentPtr, 2> carriedOver;  // material continued from earlier pages (notes)
};

// What re-breaking a paragraph's lines does besides dropping them.
enum class TRebreak { DropOnly, Rebreak };

class TLayoutServices {
 public:
  virtual ~TLayoutServices();

  // A line from the pool, reset.
  virtual TLine* NewLine() = 0;
  // Unlinks the line from its box, frees its positions and pools it.
  virtual void ReleaseLine(TLine* line) = 0;
  // A box of that kind (a TPage for pages) from its pool, reset.
  virtual TBox* NewBox(TBoxKind kind) = 0;
  // Gives a box tree back to the pools; its lines are unlinked, a page's fragments released.
  virtual void FreePageBox(TBox* box) = 0;
  // After a paragraph's content changed: re-break it in place where that is enough, else drop its
  // lines.
  virtual void InvalidateParLayout(TDoc& doc, int32_t parIndex) = 0;
  // Frees the paragraph's lines; DropOnly clears its laid-out flags, Rebreak also normalises its
  // content and breaks it into lines for the width (0: its own).
  virtual void RebuildParLines(TPar& par, TRebreak rebreak, int32_t width) = 0;
};
