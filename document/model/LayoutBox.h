#pragma once
// The records of the layout's box tree as the model and the layout read them: a page box at the
// root, header and footer areas, section parts, columns, story areas, text boxes that list lines,
// table boxes and cell boxes. The layout builds and releases the trees (document/layout); boxes
// only list lines, paragraphs own them.

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"
#include "platform/Geometry.h"

class TDoc;
class TField;
class TSection;
class TShape;
class TTableRow;
struct TCellFormat;
struct TLine;
struct TPage;

using TRect = platform::TRect;

enum class TBoxKind : uint8_t { Plain = 0, Cell = 1, Table = 2, Page = 3 };
constexpr int kBoxKinds = 4;

enum TBoxFlag : uint32_t {
  bfSectionPart = 0x1,
  bfColumn = 0x2,
  bfArea = 0x4,      // holds one story; also on cell boxes
  bfTextBox = 0x8,   // holds lines
  bfTable = 0x10,
  bfCell = 0x20,
  bfCellStarts = 0x40,    // the cell's content begins in this box
  bfCellComplete = 0x80,  // the cell's content ends in this box
  bfFirstRowCell = 0x100,
  bfRowEnd = 0x200,       // shows the row-end mark after the last cell
  bfHiddenCell = 0x400,   // lower part of a vertical merge: zero height, never hit or painted
  bfTableStarts = 0x800,
  bfTableEnds = 0x1000,
  bfKeepShapesOnRestore = 0x2000,  // page: a snapshot restore keeps the floating shapes
  bfFooterArea = 0x4000,           // laid out upwards from the bottom
  bfRepeatsHeaderRows = 0x8000,    // page: shows header rows of a table begun earlier
  bfDropCapBox = 0x10000,
};

constexpr uint8_t kNoStory = 255;
constexpr uint8_t kNoColumnIndex = 255;
constexpr int32_t kUnlimitedHeight = 0x7FFFFFFF;

// Window pixels a box record keeps in 16 bits (insets, border widths): far below the limit at any
// zoom, and clamped to it for a damaged file's sizes. A long document holds tens of thousands of
// boxes, so each field counts.
struct TPixelInsets {
  int16_t left = 0;
  int16_t top = 0;
  int16_t right = 0;
  int16_t bottom = 0;
};
int16_t ClampToPixels16(int32_t pixels);
TPixelInsets ToPixelInsets(const TRect& pixels);

// A range of a cell box: paragraphs and characters, without the caret's page and line hints
// (never set for cells).
struct TBoxTextPos {
  int32_t paragraph = 0;
  int32_t character = 0;
  operator TTextPos() const { return {.paragraph = paragraph, .character = character}; }  // NOLINT(google-explicit-constructor)
};
struct TBoxTextRange {
  TBoxTextRange() = default;
  TBoxTextRange(TBoxTextPos first, TBoxTextPos last) : start(first), end(last) {}
  TBoxTextRange(const TTextRange& r)  // NOLINT(google-explicit-constructor)
      : start{r.start.paragraph, r.start.character}, end{r.end.paragraph, r.end.character} {}
  operator TTextRange() const { return {start, end}; }  // NOLINT(google-explicit-constructor)

  TBoxTextPos start;
  TBoxTextPos end;
};

struct TBox {
  explicit TBox(TBoxKind boxKind = TBoxKind::Plain) : kind(boxKind) {}
  virtual ~TBox();
  TBox(const TBox&) = delete;
  TBox& operator=(const TBox&) = delete;
  // Back to a fresh box of the same kind; the list objects keep their storage.
  virtual void Reset();

  bool HasFlag(uint32_t flag) const { return (flags & flag) != 0; }
  int32_t Width() const { return rect.Width(); }
  int32_t Height() const { return rect.Height(); }
  // The width and height inside the insets.
  int32_t InnerWidth() const { return rect.Width() - insets.left - insets.right; }
  int32_t InnerHeight() const { return rect.Height() - insets.top - insets.bottom; }

  std::vector<TBox*> children;  // top to bottom; columns left to right
  TDoc* doc = nullptr;
  uint32_t flags = 0;
  const TBoxKind kind;
  uint8_t story = kNoStory;  // 0 main text, 1 footnotes, 2 endnotes, 3 headers and footers
  uint8_t depth = 0;         // below the box a hit test started from
  uint8_t columnIndex = kNoColumnIndex;
  TBox* parent = nullptr;
  TPage* page = nullptr;  // the root; null for a page
  std::vector<TLine*> lines;
  TRect rect;       // twips, in the parent's coordinates
  TRect pixelRect;  // window pixels, clipped to the parent
  int32_t heightLimit = kUnlimitedHeight;
  TRect insets;  // left, top, right, bottom margins between the edge and the content
  TPixelInsets pixelInsets;
  int16_t columnLineBottom = 0;  // section part: how far down the column lines go
  int16_t spareSpace = 0;        // column: space granted below its last text box
  int32_t fillPos = 0;           // text box: where the next line goes
  int32_t overshootX = 0;        // pixels outside the box at the last hit test, 0 inside
  int32_t overshootY = 0;
};

struct TCellBox : TBox {
  TCellBox() : TBox(TBoxKind::Cell) {}
  void Reset() override;

  // Ordered to pack against the box's end.
  int16_t cellIndex = 0;  // -1 for the row-end box; a row has at most 63 cells
  // The four borders' widths (left, top, right, bottom) in pixels, at least 1 when not 0 twips.
  std::array<int16_t, 4> borderPixelWidths{};
  int32_t mergeEnd = 0;  // ordinal of the last row a vertical merge spans
  TBoxTextRange cellRange;
  TBoxTextRange rowRange;
  const TCellFormat* cellRecord = nullptr;  // inside the row's format
  TTableRow* row = nullptr;
};

// A long table lays out a cell box and a text box for each of its cells: 168 and 232 bytes are heap
// blocks of 176 and 240.
static_assert(sizeof(TBox) <= 168, "a box grew past its heap block");
static_assert(sizeof(TCellBox) <= 232, "a cell box grew past its heap block");

struct TTableBox : TBox {
  TTableBox() : TBox(TBoxKind::Table) {}
  void Reset() override;

  int32_t tableStart = 0;  // the table's first paragraph
  TRect tableRect;         // union of the cells, row-end boxes and hidden cells left out
  TRect tablePixelRect;
  TRect moveHandle;  // pixels
  TRect resizeHandle;
  int32_t headerRows = 0;
  int32_t headerHeight = 0;
  int32_t headerEnd = 0;  // last paragraph of the header rows
};

// What a snapshot keeps of one box: enough to cut the tree back to it.
struct TBoxSnapshot {
  TBox* box = nullptr;
  int32_t lineCount = 0;
  int32_t bottom = 0;
  int32_t fillPos = 0;
};

struct TPageSnapshot {
  std::vector<TBoxSnapshot> boxes;  // the box, then its children last to first, recursively
  int32_t nextFootnoteNumber = 0;
  int32_t nextEndnoteNumber = 0;
  TFragmentPtr pendingFootnotes;
  TFragmentPtr pendingEndnotes;
  std::vector<TShape*> floatingShapes;
};

struct TPage : TBox {
  TPage() : TBox(TBoxKind::Page) {}
  ~TPage() override;
  void Reset() override;

  // The larger of the section's top margin and the header area's bottom.
  int32_t GetHeaderAreaBottom() const;
  // The larger of the bottom margin and the footer area's distance from the page bottom.
  int32_t GetFooterAreaHeight() const;
  // Footnotes or endnotes still wait for room.
  bool HasPendingNotes() const;

  int32_t pageIndex = 0;
  TSection* section = nullptr;
  TField* headerContainer = nullptr;
  TField* footerContainer = nullptr;
  TBox* headerBox = nullptr;
  TBox* footerBox = nullptr;
  int32_t nextFootnoteNumber = 0;
  int32_t nextEndnoteNumber = 0;
  TFragmentPtr pendingFootnotes;
  TFragmentPtr pendingEndnotes;
  std::vector<std::unique_ptr<TPageSnapshot>> snapshots;  // a stack
  std::vector<TShape*> floatingShapes;
  std::unique_ptr<std::vector<TShape*>> shapesPlacedThisPass;  // only while paginating the page
  std::vector<TRect> headerFooterShapeRects;  // one per floating shape, taken after the header and footer
  // Twips of the page's top the arrangement leaves out (Draft views, hidden space between pages).
  int32_t topShift = 0;
};

// A box of the kind with the right record type.
std::unique_ptr<TBox> CreateBoxOfKind(TBoxKind kind);
