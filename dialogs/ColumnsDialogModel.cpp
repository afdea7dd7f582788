/*
 * Edits a private copy of a section's column settings for a dialog and works out what its three
 * rows of fields show. The setters change m_format, Row reads it back as display values, and
 * m_first says which column the top row stands for. The setters and Scroll keep m_first in range,
 * so that Row can add its row number to it without further checks.
 */
#include "dialogs/ColumnsDialogModel.h"

#include <algorithm>

#include "base/FormatProps.h"

TColumnsModel::TColumnsModel(const TSectionFormat& format, const TPageSettings& page)
    : m_format(format), m_page(page), m_patterns(ColumnPatterns(page.textWidth)) {
  ClampFirstShown();
}

// The line between and the break type are saved first because the assignment overwrites the whole
// record.
void TColumnsModel::ChoosePattern(size_t pattern) {
  if (pattern >= m_patterns.size()) return;
  const uint8_t lineBetween = m_format.lineBetween;
  const TSectionBreak breakType = m_format.breakType;
  m_format = m_patterns[pattern];
  m_format.lineBetween = lineBetween;
  m_format.breakType = breakType;
  m_first = 0;
}

bool TColumnsModel::IsPatternCurrent(size_t pattern) const {
  return pattern < m_patterns.size() && SameColumns(m_format, m_patterns[pattern]);
}

void TColumnsModel::SetCount(int32_t count) {
  count = std::clamp(count, 1, kMaxColumnCount);
  if (count == 1) return ChoosePattern(0);
  // Tested before the count is overwritten, since CountMixed reads that same field. Shrinking
  // leaves the remaining widths as they are.
  const bool grows = CountMixed() || count > m_format.columnCount;
  m_format.columnCount = count;
  if (grows) MakeColumnWidthsExplicit(m_format, m_page);
  ClampFirstShown();
}

void TColumnsModel::SetLineBetween(uint8_t value) { m_format.lineBetween = value; }

void TColumnsModel::SetEqualWidth(uint8_t value) {
  m_format.equalWidth = value;
  MakeColumnWidthsExplicit(m_format, m_page);
  if (value != 0) m_first = 0;
}

void TColumnsModel::SetWidth(int row, int32_t width) {
  if (CountMixed()) return;
  const int32_t count = m_format.columnCount;
  if (m_format.equalWidth != 0) {
    // With equal widths the gap is what changes: text width 9360, three columns of 2880 leave 720,
    // so each of the two gaps gets 360. Columns too wide for the page give a gap of 0.
    if (count > 1) m_format.columnGap = std::max(0, m_page.textWidth - width * count) / (count - 1);
    return;
  }
  const auto column = static_cast<size_t>(ColumnOfRow(row));
  if (column < m_format.columns.size()) m_format.columns[column].width = width;
}

void TColumnsModel::SetSpacing(int row, int32_t spacing) {
  if (CountMixed()) return;
  if (m_format.equalWidth != 0) {
    m_format.columnGap = spacing;
    return;
  }
  const auto column = static_cast<size_t>(ColumnOfRow(row));
  if (column < m_format.columns.size()) m_format.columns[column].spaceAfter = spacing;
}

void TColumnsModel::Scroll(int32_t position) {
  m_first = m_format.equalWidth != 0 ? 0 : position;
  ClampFirstShown();
}

void TColumnsModel::ClampFirstShown() {
  // Five columns allow 0 to 2, so the last position shows columns 3 to 5.
  m_first = CountMixed() ? 0 : std::clamp(m_first, 0, std::max(m_format.columnCount - kColumnRows, 0));
}

TColumnsModel::TRow TColumnsModel::Row(int row) const {
  TRow shown;
  if (CountMixed()) return shown;
  const int32_t column = ColumnOfRow(row);
  const int32_t count = m_format.columnCount;
  if (column >= count) return shown;
  shown.shown = true;
  shown.number = column + 1;
  // Equal columns share one width and gap, so only the first column's fields accept input.
  const bool editable = count > 1 && (column == 0 || m_format.equalWidth == 0);
  shown.widthEnabled = editable;
  if (count == 1) {
    shown.width = m_page.textWidth;
    return shown;
  }
  const TColumnBounds bounds = GetColumnBounds(m_format, m_page, column);
  shown.width = bounds.width;
  shown.spacingShown = column + 1 < count;
  shown.spacingEnabled = editable;
  shown.spacing = bounds.gap;
  return shown;
}
