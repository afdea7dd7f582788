#pragma once
// Comparing column settings and the five column patterns of the columns dialog.

#include <array>
#include <cstddef>
#include <cstdint>

#include "document/model/Section.h"

// Same count, equal-width flag and equal spacing, and with individual widths the same width and
// following spacing of every column.
bool SameColumns(const TSectionFormat& a, const TSectionFormat& b);

// The five patterns for a text width: one, two and three equal columns 720 twips apart, then a
// narrow and a wide column ("Left") and a wide and a narrow one ("Right"), the narrow a third of
// what the 720-twip spacing leaves.
constexpr size_t kColumnPatternCount = 5;
constexpr int32_t kColumnPatternLeft = 3;
constexpr int32_t kColumnPatternRight = 4;
constexpr int32_t kPatternSpacing = 720;
std::array<TSectionFormat, kColumnPatternCount> ColumnPatterns(int32_t textWidth);
