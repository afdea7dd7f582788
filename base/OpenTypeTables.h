#pragma once
// Reading OpenType and TrueType font files and the tables the program needs of them: the table
// directory (single fonts and collections), name, head, hhea, OS/2, cmap coverage, kern and the
// pair kerning of GPOS. Numbers are big-endian as the format stores them. Every count, offset and
// length is checked against the bytes there are: a truncated or hostile font gives an empty or
// partial answer, never a read out of bounds.

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// The 32-bit tag of a four-letter table name.
constexpr uint32_t FontTableTag(std::string_view name) {
  uint32_t tag = 0;
  for (size_t i = 0; i < 4; ++i) tag = (tag << 8) | static_cast<uint8_t>(i < name.size() ? name[i] : ' ');
  return tag;
}

// Random access to the bytes of a font file.
class TFontByteSource {
 public:
  virtual ~TFontByteSource() = default;
  // Exactly `size` bytes at `offset` into out; false when they are not all there.
  [[nodiscard]] virtual bool Read(uint64_t offset, size_t size, std::vector<uint8_t>& out) = 0;
};

class TMemoryFontSource : public TFontByteSource {
 public:
  explicit TMemoryFontSource(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  [[nodiscard]] bool Read(uint64_t offset, size_t size, std::vector<uint8_t>& out) override;

 private:
  std::span<const uint8_t> m_bytes;
};

// Reads a file piece by piece, so that scanning large font files reads only their directories.
class TFileFontSource : public TFontByteSource {
 public:
  explicit TFileFontSource(const std::filesystem::path& path);
  bool IsOpen() const { return m_file.is_open(); }
  [[nodiscard]] bool Read(uint64_t offset, size_t size, std::vector<uint8_t>& out) override;

 private:
  std::ifstream m_file;
  uint64_t m_size = 0;
};

struct TFontTableRecord {
  uint32_t tag = 0;
  uint32_t offset = 0;  // from the start of the file
  uint32_t length = 0;
};

// The offsets of the fonts a file holds: 0 for a single font, one per font of a collection;
// empty when the file is neither.
std::vector<uint32_t> ReadFontOffsets(TFontByteSource& source);
// The table directory of the font at the offset; nullopt when no font header is there.
std::optional<std::vector<TFontTableRecord>> ReadTableDirectory(TFontByteSource& source, uint32_t fontOffset);
// The first record of the tag, or null.
const TFontTableRecord* FindFontTable(const std::vector<TFontTableRecord>& tables, uint32_t tag);
// The bytes of a table; false when they are not all there.
[[nodiscard]] bool ReadFontTable(TFontByteSource& source, const TFontTableRecord& table, std::vector<uint8_t>& out);

struct THeadTable {
  uint16_t unitsPerEm = 0;
  uint16_t macStyle = 0;  // bit 0 bold, bit 1 italic
};
std::optional<THeadTable> ParseHeadTable(std::span<const uint8_t> table);

struct THheaTable {
  int16_t ascender = 0;
  int16_t descender = 0;  // negative below the baseline
  int16_t lineGap = 0;
  uint16_t advanceWidthMax = 0;
};
std::optional<THheaTable> ParseHheaTable(std::span<const uint8_t> table);

struct TOs2Table {
  int16_t avgCharWidth = 0;
  uint16_t weightClass = 0;
  uint16_t winAscent = 0;
  uint16_t winDescent = 0;  // positive below the baseline
};
std::optional<TOs2Table> ParseOs2Table(std::span<const uint8_t> table);

// The family names (name id 1) of a name table, trimmed, each once: UTF-16 for the Unicode and
// Windows platforms, text in the system's ANSI code page for the others.
std::vector<std::u16string> ParseFamilyNames(std::span<const uint8_t> table);

// The codes a font covers by its cmap table, sorted: every code of the segments of the first
// Windows Unicode (or symbol) format-4 subtable from 32 on, C1 controls left out; a font mapped
// into the private-use area from 0xF000 on is shifted down by 0xF000; the characters beyond U+FFFF
// of a Windows format-12 subtable follow. Without a format-4 subtable the font counts as covering
// 32..255 less 128..159, and the answer is false.
bool GetFontCharacters(std::span<const uint8_t> cmap, std::vector<int32_t>& codes);

// A kerning pair of glyphs in font units.
struct TGlyphKerning {
  uint16_t left = 0;
  uint16_t right = 0;
  int32_t value = 0;
  bool operator==(const TGlyphKerning&) const = default;
};
// The pairs of the horizontal format-0 subtables of a kern table, sorted by left, then right.
std::vector<TGlyphKerning> ParseKernTable(std::span<const uint8_t> table);
// The x-advance pair adjustments of the "kern" feature's lookups in a GPOS table, for pairs of the
// given glyphs, sorted by left, then right; at most maxPairs pairs.
std::vector<TGlyphKerning> ParseGposKerning(std::span<const uint8_t> table, std::span<const uint16_t> glyphs,
                                            size_t maxPairs);
