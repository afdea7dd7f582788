#pragma once
// The kerning pairs of a font at a height, by character code, for layout to look up between two
// characters.

#include <array>
#include <cstdint>
#include <vector>

#include "base/FormatProps.h"

class TSharedFont;

struct TKerningPair {
  uint16_t first = 0;
  uint16_t second = 0;
  int32_t amount = 0;  // device units
};

class TKerningPairs {
 public:
  // The pairs of the shared font's face: its kern table, or the pair kerning of its GPOS table
  // when it has none; amounts scaled to the font's size and horizontal scale.
  explicit TKerningPairs(const TSharedFont& font);

  // The key: the font's properties with property 1 (size) replaced by the height.
  const TCharProps& Props() const { return m_props; }
  int32_t Height() const { return m_props[cpSize]; }
  const std::vector<TKerningPair>& Pairs() const { return m_pairs; }
  // The amount between the two codes; 0 when the pair is not kerned.
  int32_t FindKerning(uint16_t first, uint16_t second) const;

 private:
  TCharProps m_props;
  std::vector<TKerningPair> m_pairs;  // sorted by first, then second
  // Where the pairs of each first code below 256 start in m_pairs, and (last) where those of the
  // codes above start: most text looks up among a few pairs, not all of them.
  std::array<uint32_t, 257> m_firstStarts{};
  // The pairs of two codes below 256 as bits, first code major: nearly every pair of text is
  // not kerned, and the bit says so without a search.
  std::array<uint64_t, 256 * 256 / 64> m_lowPairs{};
};
