/*
 * Holds a character grid as one flat list of codes, 16 to a row, and turns codes, keys and points
 * into cell indices. SetCodes sets the row count that scrolling and selection rely on. KeyTarget
 * and CellAt only return an index; the selection itself changes through Select, which SelectIndex
 * also ends in, and its outcome tells the caller what moved. The page keys are the exception in
 * that KeyTarget moves the top row itself.
 */
#include "controls/CharMapGrid.h"

#include <cstdlib>
#include <limits>

#include "base/OpenTypeTables.h"
#include "base/UnicodeBlocks.h"

int32_t SubsetOfCode(int32_t code) {
  // A negative code would turn into a huge unsigned value in the cast below.
  if (code < 0) return kSpecialsSubset;
  const std::optional<int> block = FindUnicodeBlock(static_cast<uint32_t>(code));
  return block ? *block : kSpecialsSubset;
}

std::vector<TCharSubset> SubsetsOf(std::span<const int32_t> codes) {
  std::vector<TCharSubset> subsets;
  bool specials = false;
  std::optional<int32_t> previous;
  for (const int32_t code : codes) {
    const int32_t block = SubsetOfCode(code);
    if (block == kSpecialsSubset) {
      specials = true;
      continue;
    }
    // Codes outside the blocks leave previous alone, so block A, a special, then A again lists A
    // once.
    if (previous != block) subsets.push_back({std::string(UnicodeBlock(block).name), block});
    previous = block;
  }
  if (specials) subsets.push_back({kSpecialsSubsetName, kSpecialsSubset});
  return subsets;
}

bool CharactersOfCmap(std::span<const uint8_t> cmap, std::vector<int32_t>& codes) {
  codes.clear();
  return GetFontCharacters(cmap, codes);
}

// The row total reads m_visibleRows, so that member must stay declared before m_totalRows.
TCharMapGrid::TCharMapGrid(int visibleRows) : m_visibleRows(std::max(1, visibleRows)), m_totalRows(m_visibleRows) {}

void TCharMapGrid::SetCodes(std::vector<int32_t> codes, std::vector<std::u16string> cellFonts) {
  m_codes = std::move(codes);
  m_cellFonts = std::move(cellFonts);
  // Pads with empty names or cuts the surplus, so one index fits both lists. An empty list stays
  // empty because that means no cell fonts.
  if (!m_cellFonts.empty()) m_cellFonts.resize(m_codes.size());
  CountRows();
  // Only the index is brought into range; the selected code and font stay as they were until the
  // next Select.
  m_selectedIndex = m_codes.empty() ? 0 : std::min(m_selectedIndex, static_cast<int>(m_codes.size()) - 1);
}

void TCharMapGrid::CountRows() {
  // Rounds up: 33 codes give (33 + 15) / 16 = 3 rows. The total is never below the visible rows,
  // which keeps LastTopRow from going negative.
  const int filled = static_cast<int>((m_codes.size() + kColumns - 1) / kColumns);
  m_totalRows = std::max(m_visibleRows, filled);
  m_topRow = std::clamp(m_topRow, 0, LastTopRow());
}

std::optional<int> TCharMapGrid::IndexOf(int32_t code, const std::u16string* cellFont) const {
  for (size_t i = 0; i < m_codes.size(); ++i) {
    if (m_codes[i] != code) continue;
    if (cellFont && HasCellFonts() && m_cellFonts[i] != *cellFont) continue;
    return static_cast<int>(i);
  }
  return std::nullopt;
}

bool TCharMapGrid::SetTopRow(int row) {
  const int clamped = std::clamp(row, 0, LastTopRow());
  if (clamped == m_topRow) return false;
  m_topRow = clamped;
  return true;
}

TCharMapGrid::TSelectOutcome TCharMapGrid::Select(int32_t code, const std::u16string* cellFont, int32_t scrollHint,
                                                  bool showPreview) {
  TSelectOutcome outcome;
  outcome.oldIndex = m_selectedIndex;
  std::u16string font = HasCellFonts() && cellFont ? *cellFont : std::u16string();
  if (!m_codes.empty() && !IndexOf(code, HasCellFonts() ? &font : nullptr)) {
    code = m_codes.front();
    font = HasCellFonts() ? m_cellFonts.front() : std::u16string();
  }
  outcome.codeChanged = code != m_selectedCode || font != m_selectedFont;
  // Returning here also leaves the index as it was. If SetCodes moved the same code to another
  // cell, ResetSelectedCode or a scroll hint is needed for the index to be looked up again.
  if (!outcome.codeChanged && showPreview == m_previewShown && scrollHint == kNoScrollHint) return outcome;
  outcome.happened = true;
  m_selectedCode = code;
  m_selectedFont = font;
  m_selectedIndex = 0;
  if (HasCellFonts()) {
    // The last matching cell, as favourites added twice would sit at the end.
    for (size_t i = m_codes.size(); i-- > 0;) {
      if (m_codes[i] == code && m_cellFonts[i] == font) {
        m_selectedIndex = static_cast<int>(i);
        break;
      }
    }
  } else {
    m_selectedIndex = IndexOf(code).value_or(0);
  }

  // The hint row is brought into view first, then the selected row, which wins. With 5 visible
  // rows and top row 0, hint 100 (row 6) gives top row 2; a selection in row 1 then pulls it back
  // to 1.
  int top = m_topRow;
  if (scrollHint != kNoScrollHint) {
    const int hintRow = scrollHint / kColumns;
    if (hintRow >= top + m_visibleRows) top = hintRow - m_visibleRows + 1;
    else if (hintRow < top) top = hintRow;
  }
  const int selectedRow = m_selectedIndex / kColumns;
  if (selectedRow < top) top = selectedRow;
  else if (selectedRow >= top + m_visibleRows) top = selectedRow - m_visibleRows + 1;
  top = std::clamp(top, 0, LastTopRow());
  outcome.topRowChanged = top != m_topRow;
  m_topRow = top;
  m_previewShown = showPreview;
  return outcome;
}

TCharMapGrid::TSelectOutcome TCharMapGrid::SelectIndex(int index, int32_t scrollHint, bool showPreview) {
  if (m_codes.empty()) return {};
  index = std::clamp(index, 0, static_cast<int>(m_codes.size()) - 1);
  const std::u16string* font = HasCellFonts() ? &m_cellFonts[static_cast<size_t>(index)] : nullptr;
  // Select searches by code and font, so for duplicate cells the index selected can differ from
  // the one given.
  return Select(m_codes[static_cast<size_t>(index)], font, scrollHint, showPreview);
}

std::optional<int> TCharMapGrid::KeyTarget(TCharMapKey key) {
  if (m_codes.empty()) return std::nullopt;
  const int last = static_cast<int>(m_codes.size()) - 1;
  const int row = m_selectedIndex / kColumns;
  int target = m_selectedIndex;
  switch (key) {
    case TCharMapKey::Left: target = m_selectedIndex - 1; break;
    case TCharMapKey::Right: target = m_selectedIndex + 1; break;
    case TCharMapKey::Up:
      if (row == 0) return std::nullopt;
      target = m_selectedIndex - kColumns;
      break;
    case TCharMapKey::Down:
      // Only the last row stops here. With 37 codes, Down from cell 28 aims at 44 and the final
      // clamp makes it 36.
      if (row >= last / kColumns) return std::nullopt;
      target = m_selectedIndex + kColumns;
      break;
    case TCharMapKey::Home: target = 0; break;
    case TCharMapKey::End: target = last; break;
    case TCharMapKey::PageUp: {
      const int top = std::max(0, m_topRow - LargeStep());
      // The row moves before Select runs, so Select's topRowChanged does not report this move.
      m_topRow = top;
      target = top * kColumns;
      break;
    }
    case TCharMapKey::PageDown: {
      if (m_topRow >= LastTopRow()) return std::nullopt;
      const int top = std::min(LastTopRow(), m_topRow + LargeStep());
      m_topRow = top;
      target = top * kColumns;
      break;
    }
  }
  return std::clamp(target, 0, last);
}

std::optional<int> TCharMapGrid::CellAt(platform::TPoint point, int cellWidth, int cellHeight) const {
  if (m_codes.empty() || cellWidth <= 0 || cellHeight <= 0) return std::nullopt;
  // Floor division: the clipped cursor may stand a pixel or two above the grid.
  const auto floorDiv = [](int a, int b) { return a >= 0 ? a / b : -((-a + b - 1) / b); };
  const int column = std::clamp(floorDiv(point.x, cellWidth), 0, kColumns - 1);
  const int row = m_topRow + floorDiv(point.y, cellHeight);
  const int index = row * kColumns + column;
  if (row >= 0 && index < static_cast<int>(m_codes.size())) return index;
  // With 20 codes, column 10 of row 1 is empty: cell 10 is 1 away and cell 19 is 7 away, so 10
  // wins.
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (int i = 0; i < static_cast<int>(m_codes.size()); ++i) {
    const int distance = std::abs(i % kColumns - column) + std::abs(i / kColumns - row);
    if (distance < bestDistance) {
      best = i;
      bestDistance = distance;
    }
  }
  return best;
}

platform::TRect TCharMapGrid::CellRect(int index, int cellWidth, int cellHeight) const {
  // Negative for rows scrolled off above; nothing is clipped to the visible rows.
  const int row = index / kColumns - m_topRow;
  const int column = index % kColumns;
  return platform::BoundsRect(column * cellWidth, row * cellHeight, cellWidth, cellHeight);
}
