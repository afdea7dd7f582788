#pragma once
// The rules of the character map's grid apart from its window: the codes in cell order (with a
// font per cell in the favourites map), the rows shown, the selected cell, where a key or a
// press moves the selection, and the Unicode subsets the codes fall into.

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/Geometry.h"

// The subset of codes that lie in none of the Unicode blocks.
constexpr int32_t kSpecialsSubset = INT32_MIN;
constexpr char kSpecialsSubsetName[] = "Specials";
// No scroll hint: the selection alone decides the rows shown.
constexpr int32_t kNoScrollHint = INT32_MIN;

struct TCharSubset {
  std::string name;  // UTF-8
  int32_t block = kSpecialsSubset;  // the block index, or kSpecialsSubset
  bool operator==(const TCharSubset&) const = default;
};

// The block of a code, kSpecialsSubset outside every block.
int32_t SubsetOfCode(int32_t code);
// The blocks the codes fall into in the order they first appear (a block again after another is
// listed again), "Specials" last when any code lies outside them.
std::vector<TCharSubset> SubsetsOf(std::span<const int32_t> codes);

// The codes a font's cmap table offers; without a readable table the codes 32 to 255 (less the
// C1 controls) and false.
bool CharactersOfCmap(std::span<const uint8_t> cmap, std::vector<int32_t>& codes);

enum class TCharMapKey : uint8_t { Left, Right, Up, Down, Home, End, PageUp, PageDown };

class TCharMapGrid {
 public:
  static constexpr int kColumns = 16;

  explicit TCharMapGrid(int visibleRows = 5);

  // New codes (and a font per cell, or none); the rows are counted again, the selection kept.
  void SetCodes(std::vector<int32_t> codes, std::vector<std::u16string> cellFonts = {});
  const std::vector<int32_t>& Codes() const { return m_codes; }
  const std::vector<std::u16string>& CellFonts() const { return m_cellFonts; }
  bool HasCellFonts() const { return !m_cellFonts.empty(); }
  bool Empty() const { return m_codes.empty(); }
  // The first cell holding the code (and, with cell fonts, that font); none when none does.
  std::optional<int> IndexOf(int32_t code, const std::u16string* cellFont = nullptr) const;

  int VisibleRows() const { return m_visibleRows; }
  int TotalRows() const { return m_totalRows; }
  int TopRow() const { return m_topRow; }
  // The rows hidden below the visible ones are reached by scrolling.
  bool CanScroll() const { return m_totalRows > m_visibleRows; }
  int LastTopRow() const { return m_totalRows - m_visibleRows; }
  // The scroll bar's large step: a page less one row, one at least.
  int LargeStep() const { return std::max(1, m_visibleRows - 1); }
  // Sets the top row, clamped; true when it moved.
  bool SetTopRow(int row);

  int32_t SelectedCode() const { return m_selectedCode; }
  int SelectedIndex() const { return m_selectedIndex; }
  const std::u16string& SelectedFont() const { return m_selectedFont; }
  bool PreviewShown() const { return m_previewShown; }
  void SetPreviewShown(bool shown) { m_previewShown = shown; }
  // Forgets the selected code, so that selecting it again counts as a change.
  void ResetSelectedCode() { m_selectedCode = -1; }

  struct TSelectOutcome {
    bool happened = false;      // something differed or a scroll hint was given
    bool codeChanged = false;   // the code or the cell font
    bool topRowChanged = false;
    int oldIndex = 0;
  };
  // The one way the selection changes. A code the codes lack becomes the first code; a scroll
  // hint (a cell index) shows its row too where the selected row allows.
  TSelectOutcome Select(int32_t code, const std::u16string* cellFont, int32_t scrollHint, bool showPreview);
  TSelectOutcome SelectIndex(int index, int32_t scrollHint, bool showPreview);

  // The cell a key selects; Page Up and Page Down make its row the top row. None when the key
  // does nothing.
  std::optional<int> KeyTarget(TCharMapKey key);
  // The cell under a point of the grid's client area, or the nearest code when the point lies
  // past the last code (columns plus rows apart, the first best wins); none without codes.
  std::optional<int> CellAt(platform::TPoint point, int cellWidth, int cellHeight) const;
  // The cell's rectangle in client pixels, by its row below the top row.
  platform::TRect CellRect(int index, int cellWidth, int cellHeight) const;

 private:
  void CountRows();

  std::vector<int32_t> m_codes;
  std::vector<std::u16string> m_cellFonts;
  int m_visibleRows;
  int m_totalRows;
  int m_topRow = 0;
  int32_t m_selectedCode = -1;
  int m_selectedIndex = 0;
  std::u16string m_selectedFont;
  bool m_previewShown = false;
};
