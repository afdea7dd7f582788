/*
 * Turns a font's kerning, given by glyph and in font units, into a sorted list of character code
 * pairs in device units. The constructor does this work and then builds two indexes from the
 * sorted list. FindKerning relies on both: the bits turn away unkerned pairs of low codes, and the
 * start positions narrow the binary search for the rest.
 */
#include "base/KerningPairs.h"

#include <algorithm>
#include <cmath>

#include "base/OpenTypeTables.h"
#include "base/SharedFont.h"

namespace {

// Bound the tables a font with huge class kerning would make.
constexpr size_t kMaxGlyphPairs = size_t{1} << 18;
constexpr size_t kMaxKerningPairs = size_t{1} << 18;

// The sort and the search must share this order, or the search would miss pairs.
bool PairBefore(uint16_t aFirst, uint16_t aSecond, uint16_t bFirst, uint16_t bSecond) {
  return aFirst != bFirst ? aFirst < bFirst : aSecond < bSecond;
}

}  // namespace

TKerningPairs::TKerningPairs(const TSharedFont& font) : m_props(font.Props()) {
  const platform::TFontFace& face = font.Face();
  const auto head = ParseHeadTable(face.Table("head"));
  // Without a head table there is no scale; the zeroed indexes then make every lookup give 0.
  if (!head) return;

  // Kerning tables speak of glyphs; the layout of codes. Map every covered code to its glyph.
  std::vector<int32_t> codes;
  GetFontCharacters(face.Table("cmap"), codes);
  const std::vector<uint32_t> glyphs = face.GlyphIndexes(std::vector<char32_t>(codes.begin(), codes.end()));
  std::vector<std::pair<uint16_t, uint16_t>> codesOfGlyph;  // glyph, code; sorted
  for (size_t i = 0; i < codes.size(); ++i) {
    if (glyphs[i] != 0 && glyphs[i] <= 0xFFFF)
      codesOfGlyph.emplace_back(static_cast<uint16_t>(glyphs[i]), static_cast<uint16_t>(codes[i]));
  }
  std::sort(codesOfGlyph.begin(), codesOfGlyph.end());

  const std::vector<uint8_t> kern = face.Table("kern");
  std::vector<TGlyphKerning> glyphPairs;
  if (!kern.empty()) {
    glyphPairs = ParseKernTable(kern);
  } else {
    std::vector<uint16_t> covered;
    for (const auto& entry : codesOfGlyph) covered.push_back(entry.first);
    glyphPairs = ParseGposKerning(face.Table("GPOS"), covered, kMaxGlyphPairs);
  }

  // With 20 pixels, 1000 units per em and a scale of 1, a value of -80 gives -1.6, rounded to -2,
  // while -20 rounds to 0 and is dropped.
  const double factor = face.PixelSize() / head->unitsPerEm * font.HorizontalScale();
  auto codesOf = [&](uint16_t glyph) {
    return std::equal_range(codesOfGlyph.begin(), codesOfGlyph.end(), std::pair<uint16_t, uint16_t>(glyph, 0),
                            [](const auto& a, const auto& b) { return a.first < b.first; });
  };
  for (const TGlyphKerning& pair : glyphPairs) {
    const int32_t amount = static_cast<int32_t>(std::lround(pair.value * factor));
    if (amount == 0) continue;
    const auto lefts = codesOf(pair.left);
    const auto rights = codesOf(pair.right);
    // Several codes may share a glyph: two codes on the left and three on the right make six
    // pairs.
    for (auto l = lefts.first; l != lefts.second; ++l) {
      for (auto r = rights.first; r != rights.second; ++r) {
        if (m_pairs.size() >= kMaxKerningPairs) break;
        m_pairs.push_back({l->second, r->second, amount});
      }
    }
  }
  std::sort(m_pairs.begin(), m_pairs.end(), [](const TKerningPair& a, const TKerningPair& b) {
    return PairBefore(a.first, a.second, b.first, b.second);
  });
  // Needs the sorted list. With first codes 65, 65 and 86, the starts are 0 for 65, 2 for 66 to 86
  // and 3 for 87.
  for (uint32_t code = 0; code < m_firstStarts.size(); ++code) {
    m_firstStarts[code] = static_cast<uint32_t>(
        std::lower_bound(m_pairs.begin(), m_pairs.end(), code, [](const TKerningPair& pair, uint32_t f) { return pair.first < f; }) -
        m_pairs.begin());
  }
  for (const TKerningPair& pair : m_pairs) {
    if (pair.first < 256 && pair.second < 256) {
      // Codes 65 and 86 give 65 * 256 + 86 = 16726, which is bit 22 of word 261.
      const uint32_t bit = pair.first * 256u + pair.second;
      m_lowPairs[bit >> 6] |= uint64_t{1} << (bit & 63);
    }
  }
}

int32_t TKerningPairs::FindKerning(uint16_t first, uint16_t second) const {
  if (first < 256 && second < 256) {
    const uint32_t bit = first * 256u + second;
    if ((m_lowPairs[bit >> 6] >> (bit & 63) & 1) == 0) return 0;
  }
  // First codes from 256 on share one range, from the last start to the end of the list.
  const auto from = m_pairs.begin() + m_firstStarts[std::min<size_t>(first, 256)];
  const auto to = first < 256 ? m_pairs.begin() + m_firstStarts[first + 1u] : m_pairs.end();
  const auto it = std::lower_bound(from, to, first, [second](const TKerningPair& pair, uint16_t f) {
    return PairBefore(pair.first, pair.second, f, second);
  });
  if (it == to || it->first != first || it->second != second) return 0;
  return it->amount;
}
