#pragma once
// The rules of the "Columns" dialog apart from its widgets: a copy of the section format (count,
// equal widths, spacing, each column's width and following spacing, line between) edited over
// the text width of the caret's page, the five patterns, and what its three rows of width and
// spacing fields show.

#include <algorithm>
#include <array>
#include <cstdint>

#include "base/FormatProps.h"
#include "document/model/Section.h"
#include "document/model/ColumnPatterns.h"

constexpr int kColumnRows = 3;
constexpr int32_t kMaxColumnCount = 64;

class TColumnsModel {
 public:
  TColumnsModel(const TSectionFormat& format, const TPageSettings& page);

  const TSectionFormat& Format() const { return m_format; }
  const TPageSettings& Page() const { return m_page; }
  int32_t TextWidth() const { return m_page.textWidth; }

  // The pattern's whole record replaces the copy; the line between keeps its value.
  void ChoosePattern(size_t pattern);
  // The current settings are the pattern's (its box is framed).
  bool IsPatternCurrent(size_t pattern) const;
  const TSectionFormat& Pattern(size_t pattern) const { return m_patterns[pattern]; }

  // 1 acts as the first pattern; a larger count fills the new columns from the equal layout.
  void SetCount(int32_t count);
  void SetLineBetween(uint8_t value);
  // The equal-width flag, then every column from the equal layout.
  void SetEqualWidth(uint8_t value);
  // Row r's width / following spacing, in twips.
  void SetWidth(int row, int32_t width);
  void SetSpacing(int row, int32_t spacing);
  // The scroll bar's position (ignored with equal widths).
  void Scroll(int32_t position);

  bool CountMixed() const { return m_format.columnCount == kUnsetProp; }
  int32_t Count() const { return m_format.columnCount; }
  int32_t FirstShown() const { return m_first; }
  // The headings and rows show; "&Spacing:" shows; the scroll bar shows / can move.
  bool RowsShown() const { return !CountMixed(); }
  bool SpacingHeadingShown() const { return RowsShown() && Count() > 1; }
  bool ScrollBarShown() const { return RowsShown() && Count() > kColumnRows; }
  bool ScrollBarEnabled() const { return ScrollBarShown() && m_format.equalWidth == 0; }
  int32_t ScrollMax() const { return RowsShown() ? std::max(Count() - kColumnRows, 0) : 0; }
  bool LineBetweenShown() const { return Count() != 1; }
  bool EqualWidthShown() const { return RowsShown() && Count() > 1; }

  struct TRow {
    bool shown = false;
    int32_t number = 0;  // from 1
    int32_t width = 0;
    bool widthEnabled = false;
    bool spacingShown = false;
    int32_t spacing = 0;
    bool spacingEnabled = false;
  };
  TRow Row(int row) const;

 private:
  int32_t ColumnOfRow(int row) const { return m_first + row; }
  void ClampFirstShown();

  TSectionFormat m_format;
  TPageSettings m_page;
  std::array<TSectionFormat, kColumnPatternCount> m_patterns;
  int32_t m_first = 0;
};
