#pragma once
// The rules of the Borders page of Table Properties, apart from its widgets: which cells of a set
// touch, the six edge summaries of the preview (left, top, right, bottom, inside horizontal,
// inside vertical), applying and removing borders on working row formats while the facing sides
// of the cells around stay consistent, and the preview's hit strips, clicks, hints and clipboard.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "dialogs/BordersDialogModel.h"
#include "document/layout/TableBorders.h"
#include "platform/Geometry.h"

// A cell of a table by row index and cell index.
struct TCellRef {
  int32_t row = 0;
  int32_t cell = 0;
  bool operator==(const TCellRef&) const = default;
  auto operator<=>(const TCellRef&) const = default;
};

// Edges of the preview; sets of them as bits 1 << edge.
enum TTableEdge : int { teLeft = 0, teTop = 1, teRight = 2, teBottom = 3, teInsideH = 4, teInsideV = 5 };
constexpr int kTableEdges = 6;
constexpr uint8_t kAllTableEdges = 63;
constexpr uint8_t kOutsideTableEdges = 15;
constexpr uint8_t kInsideTableEdges = 48;
constexpr int32_t kEmptyBorderStyle = -1;  // a summary before the first cell, an empty clipboard slot
constexpr uint8_t kNoEdge = 255;

// Which sides (0 left, 1 top, 2 right, 3 bottom) of one cell of a set touch other cells of the
// set, with the indexes (into the set) of the touching cells per side.
struct TCellNeighbors {
  uint8_t sides = 0;
  std::array<std::vector<int32_t>, 4> cells;
  bool Has(int side) const { return (sides >> side & 1) != 0; }
};

// A cell's right edge in twips (its left edge: CellLeftEdge).
inline int32_t CellRight(const TRowFormat& row, int32_t cell) { return row.cells[static_cast<size_t>(cell)].rightBoundary; }
// The cells of the following rows that continue the merge the cell starts, in row order.
std::vector<TCellRef> MergeContinuations(const std::vector<TRowFormat>& rows, TCellRef first);

// One entry per cell of the set. A cell spans the rows of its merge continuations that are not in
// the set themselves.
std::vector<TCellNeighbors> FindNeighbours(const std::vector<TRowFormat>& rows, const std::vector<TCellRef>& set);

// The preview's shape: 0 one cell, 1 two rows, 2 two columns, 3 two by two.
enum class TPreviewLayout : uint8_t { OneCell = 0, TwoRows = 1, TwoColumns = 2, TwoByTwo = 3 };

using TEdgeSummaries = std::array<TBorder, kTableEdges>;

// The program-wide border clipboard of the table dialog: six records in edge order (style
// kEmptyBorderStyle where nothing was copied) and whether the last copy took all six.
struct TTableBorderClipboard {
  TEdgeSummaries records;
  bool allBorders = false;
  TTableBorderClipboard();
};
TTableBorderClipboard& TableBorderClipboard();

class TTableBordersModel {
 public:
  explicit TTableBordersModel(std::vector<TRowFormat>& rows) : m_rows(rows) {}

  // The summaries and layout of the preview for these cells (without merge continuations).
  void Summarise(const std::vector<TCellRef>& scope);
  const TEdgeSummaries& Summaries() const { return m_summaries; }
  TPreviewLayout Layout() const { return m_layout; }
  bool HasInsideEdges() const { return m_layout != TPreviewLayout::OneCell; }

  // Before a width was chosen: the first edge with a real border gives width (½ pt when it is not
  // listed) and colour; with none, ½ pt and automatic.
  void ChooseFirstWidthAndColor();
  bool WidthChosen() const { return m_widthChosen; }
  int32_t ChosenWidth() const { return m_width; }
  uint32_t ChosenColor() const { return m_color; }
  void ChooseWidth(int32_t twips) { m_width = twips, m_widthChosen = true; }
  void ChooseColor(uint32_t color) { m_color = color; }

  // Removes the edges of remove and sets those of apply (or pastes them from the clipboard) on
  // the scope cells (with their merge continuations); wholeTable writes every facing side.
  void ApplyBorders(const std::vector<TCellRef>& scope, bool wholeTable, uint8_t remove, uint8_t apply,
                    bool fromClipboard);

  // The table of the preview spans these corners: the hit strips follow.
  void PlaceTable(platform::TPoint topLeft, platform::TPoint bottomRight);
  const std::array<platform::TRect, kTableEdges>& HitRects() const { return m_hitRects; }
  bool HasHitRect(int edge) const { return !m_hitRects[static_cast<size_t>(edge)].IsEmpty(); }
  // True when the edge under the pointer changed.
  bool HitTest(std::optional<platform::TPoint> pointer);
  uint8_t HotEdge() const { return m_hot; }

  void Press(uint32_t tick) { m_pressTick = tick; }
  // A left-button release on the hot edge: a long press picks its border up, a short one toggles
  // it. The edge sets to change come back (nothing to do: both empty).
  struct TEdgeChange {
    uint8_t remove = 0;
    uint8_t apply = 0;
  };
  TEdgeChange Click(uint32_t tick);

  TBorderMenuState MenuState() const;
  void CopyBorder();
  void CopyAllBorders();
  // Puts the first slot into the hot edge's slot; the edge to paste from the clipboard comes back.
  uint8_t PasteBorderEdges();

  // The hint of the hot edge; empty without one.
  std::string Hint() const;

 private:
  std::vector<TRowFormat>& m_rows;
  TEdgeSummaries m_summaries{};
  TPreviewLayout m_layout = TPreviewLayout::OneCell;
  bool m_widthChosen = false;
  int32_t m_width = 10;
  uint32_t m_color = kColorAuto;
  std::array<platform::TRect, kTableEdges> m_hitRects{};
  uint8_t m_hot = kNoEdge;
  uint32_t m_pressTick = 0;
};
