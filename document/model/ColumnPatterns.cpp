/*
 * Compares section column settings and builds the preset column layouts, starting each preset from
 * the default section format and then replacing the widths of the two uneven ones.
 */
#include "document/model/ColumnPatterns.h"

#include <algorithm>
#include <tuple>

bool SameColumns(const TSectionFormat& a, const TSectionFormat& b) {
  if (a.columnCount != b.columnCount || a.equalWidth != b.equalWidth || a.columnGap != b.columnGap) return false;
  // With equal columns the stored widths aren't compared, so leftovers there make no difference.
  if (a.equalWidth != 0) return true;
  const auto count = static_cast<size_t>(std::max(a.columnCount, 0));
  if (a.columns.size() < count || b.columns.size() < count) return a.columns == b.columns;
  return std::equal(a.columns.begin(), a.columns.begin() + static_cast<std::ptrdiff_t>(count), b.columns.begin());
}

std::array<TSectionFormat, kColumnPatternCount> ColumnPatterns(int32_t textWidth) {
  std::array<TSectionFormat, kColumnPatternCount> patterns;
  for (size_t i = 0; i < patterns.size(); ++i) {
    TSectionFormat& pattern = patterns[i];
    pattern = DefaultSectionFormat();
    pattern.columnGap = kPatternSpacing;
    pattern.columns.clear();
    pattern.columnCount = i < 3 ? static_cast<int32_t>(i) + 1 : 2;
  }
  const int32_t room = textWidth - kPatternSpacing;
  const int32_t narrow = room / 3;
  // Multiplying before dividing loses less than one twip: a text width of 9360 leaves 8640, split
  // into 2880 and 5760.
  const int32_t wide = 2 * room / 3;
  for (const auto& [index, first, second] : {std::tuple{kColumnPatternLeft, narrow, wide}, std::tuple{kColumnPatternRight, wide, narrow}}) {
    TSectionFormat& pattern = patterns[static_cast<size_t>(index)];
    pattern.equalWidth = 0;
    pattern.columns = {{first, kPatternSpacing}, {second, 0}};
  }
  return patterns;
}
