/*
 * Reads TrueType and OpenType files: finds the fonts and their tables, then decodes metrics,
 * family names, character sets and kerning. A byte source delivers blocks of the file;
 * ReadFontOffsets gives the font starts, ReadTableDirectory the table records of one font, and
 * ReadFontTable the bytes that the parsers take as plain spans. The parsers read through
 * TBigEndian, where a read past the end gives 0, so a truncated table yields less data or an empty
 * result. GPOS kerning goes through a collector that must be told when each lookup begins and is
 * read out after the last one.
 */
#include "base/OpenTypeTables.h"

#include <algorithm>
#include <bit>
#include <map>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "base/TextFormat.h"
#include "platform/CodePage.h"

namespace {

constexpr uint32_t kTrueTypeVersion = 0x00010000;
constexpr uint32_t kMaxFontsInCollection = 0xFFFF;

// Big-endian reads inside a span; a read that does not fit answers 0, so callers check Fits
// before they trust a count.
class TBigEndian {
 public:
  // Keeps only a view, so the bytes must outlive the reader.
  explicit TBigEndian(std::span<const uint8_t> bytes) : m_bytes(bytes) {}
  size_t Size() const { return m_bytes.size(); }
  // Compares with the remaining size instead of adding offset and count, which could wrap around.
  // With 10 bytes, offset 8 and count 4 fail because 4 > 2.
  bool Fits(size_t offset, size_t count) const { return offset <= m_bytes.size() && count <= m_bytes.size() - offset; }
  uint16_t U16(size_t offset) const {
    if (!Fits(offset, 2)) return 0;
    return static_cast<uint16_t>((m_bytes[offset] << 8) | m_bytes[offset + 1]);
  }
  int16_t I16(size_t offset) const { return static_cast<int16_t>(U16(offset)); }
  uint32_t U32(size_t offset) const {
    if (!Fits(offset, 4)) return 0;
    return (static_cast<uint32_t>(U16(offset)) << 16) | U16(offset + 2);
  }
  std::span<const uint8_t> Bytes(size_t offset, size_t count) const {
    return Fits(offset, count) ? m_bytes.subspan(offset, count) : std::span<const uint8_t>();
  }

 private:
  std::span<const uint8_t> m_bytes;
};

// "OTTO" marks fonts with CFF outlines and "true" is Apple's mark for TrueType. The collection tag
// "ttcf" is not accepted, so ReadTableDirectory refuses the start of a collection.
bool IsFontVersion(uint32_t version) {
  return version == kTrueTypeVersion || version == FontTableTag("OTTO") || version == FontTableTag("true");
}

// ---- GPOS

// The size of a value record of a format, and where its x advance lies (-1 when it has none).
size_t ValueRecordSize(uint16_t format) { return 2 * static_cast<size_t>(std::popcount(static_cast<unsigned>(format & 0xFF))); }
// Each set format bit stands for one 2-byte field, in bit order. The x advance is bit 0x4, so only
// bits 0x1 and 0x2 can precede it: format 0x4 gives offset 0, 0x5 gives 2 and 0x7 gives 4.
int XAdvanceOffset(uint16_t format) {
  if (!(format & 0x4)) return -1;
  return 2 * std::popcount(static_cast<unsigned>(format & 0x3));
}

// The coverage index of a glyph, -1 when the coverage table does not hold it.
int CoverageIndex(const TBigEndian& t, size_t coverage, uint16_t glyph) {
  // Format 1 is a list of glyphs and format 2 a list of ranges. Both are stored in glyph order,
  // which the binary searches rely on.
  const uint16_t format = t.U16(coverage);
  const size_t count = t.U16(coverage + 2);
  if (format == 1) {
    if (!t.Fits(coverage + 4, 2 * count)) return -1;
    size_t low = 0, high = count;
    while (low < high) {
      const size_t middle = (low + high) / 2;
      const uint16_t value = t.U16(coverage + 4 + 2 * middle);
      if (value == glyph) return static_cast<int>(middle);
      if (value < glyph) {
        low = middle + 1;
      } else {
        high = middle;
      }
    }
    return -1;
  }
  if (format == 2) {
    if (!t.Fits(coverage + 4, 6 * count)) return -1;
    size_t low = 0, high = count;
    while (low < high) {
      const size_t middle = (low + high) / 2;
      const size_t record = coverage + 4 + 6 * middle;
      const uint16_t start = t.U16(record);
      const uint16_t end = t.U16(record + 2);
      if (glyph < start) {
        high = middle;
      } else if (glyph > end) {
        low = middle + 1;
      } else {
        // A range stores the index of its first glyph, and the others count on from it: for the
        // range 10 to 19 with start index 5, glyph 12 has index 7.
        return t.U16(record + 4) + (glyph - start);
      }
    }
  }
  return -1;
}

// The class of a glyph by a class definition table; 0 for glyphs it does not name.
uint16_t GlyphClass(const TBigEndian& t, size_t classDef, uint16_t glyph) {
  // Format 1 is an array of classes for consecutive glyphs from a start glyph; format 2 has sorted
  // ranges with one class each. Class 0 is a real class, so the 0 returned for an unnamed glyph
  // still selects a row or column in ClassPairs.
  const uint16_t format = t.U16(classDef);
  if (format == 1) {
    const uint16_t start = t.U16(classDef + 2);
    const size_t count = t.U16(classDef + 4);
    if (glyph < start || static_cast<size_t>(glyph - start) >= count) return 0;
    return t.U16(classDef + 6 + 2 * static_cast<size_t>(glyph - start));
  }
  if (format == 2) {
    const size_t count = t.U16(classDef + 2);
    if (!t.Fits(classDef + 4, 6 * count)) return 0;
    size_t low = 0, high = count;
    while (low < high) {
      const size_t middle = (low + high) / 2;
      const size_t record = classDef + 4 + 6 * middle;
      if (glyph < t.U16(record)) {
        high = middle;
      } else if (glyph > t.U16(record + 2)) {
        low = middle + 1;
      } else {
        return t.U16(record + 4);
      }
    }
  }
  return 0;
}

// Gathers the pair adjustments of one lookup; within a lookup the first subtable that holds a
// pair decides it, across lookups adjustments add up.
class TGposPairCollector {
 public:
  // Keeps a reference to the reader and a view of the glyphs, so both must outlive the collector.
  // The flags cover all 65 536 glyph ids, so a 16-bit id from the font can index them unchecked.
  TGposPairCollector(const TBigEndian& table, std::span<const uint16_t> glyphs, size_t maxPairs)
      : m_table(table), m_glyphs(glyphs), m_maxPairs(maxPairs), m_isGlyph(0x10000, false) {
    for (uint16_t glyph : glyphs) m_isGlyph[glyph] = true;
  }

  // Must run once before the subtables of each lookup, not before each subtable. It forgets which
  // pairs are decided but keeps their sums, so the next lookup can add to them.
  void BeginLookup() { m_decided.clear(); }
  bool Exhausted() const { return m_work > kWorkBudget; }

  void PairSubtable(size_t subtable) {
    const uint16_t format = m_table.U16(subtable);
    // The coverage offset, like the others in a subtable, counts from the subtable's own start.
    const size_t coverage = subtable + m_table.U16(subtable + 2);
    const uint16_t format1 = m_table.U16(subtable + 4);
    const uint16_t format2 = m_table.U16(subtable + 6);
    const int xAdvance = XAdvanceOffset(format1);
    // Only the x advance of the first glyph counts as kerning, so subtables without it have
    // nothing to collect.
    if (xAdvance < 0) return;
    // Both value records follow each other in every entry, so the second one's size matters for
    // the step even though its values are not read.
    const size_t recordSize = ValueRecordSize(format1) + ValueRecordSize(format2);
    if (format == 1) {
      PairSets(subtable, coverage, recordSize, static_cast<size_t>(xAdvance));
    } else if (format == 2) {
      ClassPairs(subtable, coverage, recordSize, static_cast<size_t>(xAdvance));
    }
  }

  // Sums that cancel out, such as +20 and -20 from two lookups, are left out. The order is that of
  // the hash map, so the caller sorts.
  std::vector<TGlyphKerning> Result() const {
    std::vector<TGlyphKerning> pairs;
    pairs.reserve(m_values.size());
    for (const auto& [key, value] : m_values) {
      if (value != 0) pairs.push_back({static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key), value});
    }
    return pairs;
  }

 private:
  // Bounds the work a hostile table can cause (shared pair sets, huge class matrices).
  static constexpr size_t kWorkBudget = size_t{1} << 24;

  // The key holds the left glyph in the high 16 bits and the right one in the low 16 bits.
  void Add(uint16_t left, uint16_t right, int16_t value) {
    const uint32_t key = (static_cast<uint32_t>(left) << 16) | right;
    // Marks the pair before looking at the value, so a pair set entry of 0 also stops later
    // subtables of the same lookup from changing it.
    if (!m_decided.insert(key).second) return;
    auto it = m_values.find(key);
    if (it != m_values.end()) {
      // Pairs already stored still add up when maxPairs is reached; only new pairs are dropped.
      it->second += value;
    } else if (m_values.size() < m_maxPairs) {
      m_values.emplace(key, value);
    }
  }

  void PairSets(size_t subtable, size_t coverage, size_t recordSize, size_t xAdvance) {
    const size_t setCount = m_table.U16(subtable + 8);
    // An entry is the 2-byte id of the right glyph followed by the two value records.
    const size_t pairRecordSize = 2 + recordSize;
    for (uint16_t left : m_glyphs) {
      const int index = CoverageIndex(m_table, coverage, left);
      if (index < 0 || static_cast<size_t>(index) >= setCount) continue;
      const size_t set = subtable + m_table.U16(subtable + 10 + 2 * static_cast<size_t>(index));
      const size_t count = m_table.U16(set);
      for (size_t r = 0; r < count; ++r) {
        // Counts entries read and not pairs added, because several left glyphs may point to the
        // same long set and each of them walks it again.
        if (++m_work > kWorkBudget) return;
        const size_t record = set + 2 + r * pairRecordSize;
        // The count comes from the font, so the walk ends at the first entry that does not fit in
        // the table.
        if (!m_table.Fits(record, pairRecordSize)) break;
        const uint16_t right = m_table.U16(record);
        if (m_isGlyph[right]) Add(left, right, m_table.I16(record + 2 + xAdvance));
      }
    }
  }

  void ClassPairs(size_t subtable, size_t coverage, size_t recordSize, size_t xAdvance) {
    const size_t classDef1 = subtable + m_table.U16(subtable + 8);
    const size_t classDef2 = subtable + m_table.U16(subtable + 10);
    const size_t class1Count = m_table.U16(subtable + 12);
    const size_t class2Count = m_table.U16(subtable + 14);
    const size_t matrix = subtable + 16;
    // Checks the whole matrix at once, so the value reads below stay inside the table whatever
    // classes the glyphs have.
    if (class2Count == 0 || !m_table.Fits(matrix, class1Count * class2Count * recordSize)) return;
    // The glyphs of each second class, and each first-class row's non-zero adjustments, once.
    std::vector<std::vector<uint16_t>> secondClassGlyphs(class2Count);
    for (uint16_t glyph : m_glyphs) {
      // Glyphs that the class table does not name land in class 0 and take part in its column.
      const uint16_t c2 = GlyphClass(m_table, classDef2, glyph);
      if (c2 < class2Count) secondClassGlyphs[c2].push_back(glyph);
    }
    std::map<size_t, std::vector<std::pair<size_t, int16_t>>> rows;
    for (uint16_t left : m_glyphs) {
      if (++m_work > kWorkBudget) return;
      if (CoverageIndex(m_table, coverage, left) < 0) continue;
      const size_t c1 = GlyphClass(m_table, classDef1, left);
      if (c1 >= class1Count) continue;
      // A row is read when the first left glyph of its class turns up, and later glyphs of that
      // class reuse it.
      auto [row, fresh] = rows.try_emplace(c1);
      if (fresh) {
        for (size_t c2 = 0; c2 < class2Count; ++c2) {
          // The matrix is stored row by row: with 5 second classes, row 2 and column 3 is record
          // 13, which starts at byte 26 for 2-byte records.
          const int16_t value = m_table.I16(matrix + (c1 * class2Count + c2) * recordSize + xAdvance);
          if (value != 0) row->second.emplace_back(c2, value);
        }
        // Charges the scan of the row to the budget, since a wide row costs time even when all its
        // values are zero.
        m_work += class2Count;
      }
      for (const auto& [c2, value] : row->second) {
        for (uint16_t right : secondClassGlyphs[c2]) {
          if (++m_work > kWorkBudget) return;
          Add(left, right, value);
        }
      }
    }
  }

  const TBigEndian& m_table;
  std::span<const uint16_t> m_glyphs;
  size_t m_maxPairs;
  std::vector<bool> m_isGlyph;
  // Sums over all lookups by pair key, kept in 32 bits because several 16-bit adjustments may add
  // up beyond that range.
  std::unordered_map<uint32_t, int32_t> m_values;
  // The pairs already settled in the current lookup.
  std::unordered_set<uint32_t> m_decided;
  // Runs on across lookups and is not reset by BeginLookup: the budget holds for the whole table.
  size_t m_work = 0;
};

}  // namespace

bool TMemoryFontSource::Read(uint64_t offset, size_t size, std::vector<uint8_t>& out) {
  // A range that does not fit fails as a whole and leaves out unchanged.
  if (offset > m_bytes.size() || size > m_bytes.size() - offset) return false;
  out.assign(m_bytes.begin() + static_cast<ptrdiff_t>(offset), m_bytes.begin() + static_cast<ptrdiff_t>(offset + size));
  return true;
}

TFileFontSource::TFileFontSource(const std::filesystem::path& path) : m_file(path, std::ios::binary) {
  if (!m_file.is_open()) return;
  m_file.seekg(0, std::ios::end);
  // tellg gives -1 on failure, which is taken as an empty file.
  const std::streamoff end = m_file.tellg();
  m_size = end > 0 ? static_cast<uint64_t>(end) : 0;
}

bool TFileFontSource::Read(uint64_t offset, size_t size, std::vector<uint8_t>& out) {
  if (!m_file.is_open() || offset > m_size || size > m_size - offset) return false;
  out.resize(size);
  // A short read leaves the stream in a failed state, in which the next seek would fail too;
  // clearing it keeps one bad read from spoiling later ones.
  m_file.clear();
  m_file.seekg(static_cast<std::streamoff>(offset));
  m_file.read(reinterpret_cast<char*>(out.data()), static_cast<std::streamsize>(size));
  // On a short read out already has its full size, so its contents count only when the result is
  // true.
  return m_file.gcount() == static_cast<std::streamsize>(size);
}

std::vector<uint32_t> ReadFontOffsets(TFontByteSource& source) {
  std::vector<uint8_t> header;
  if (!source.Read(0, 12, header)) return {};
  const TBigEndian h(header);
  const uint32_t version = h.U32(0);
  // A file with a single font has its table directory at the very start.
  if (IsFontVersion(version)) return {0};
  if (version != FontTableTag("ttcf")) return {};
  // The count comes from the file; the cap limits the offset block to 4 * 65 535 bytes. The block
  // itself starts at 12, right after the count.
  const uint32_t count = std::min(h.U32(8), kMaxFontsInCollection);
  std::vector<uint8_t> offsets;
  if (!source.Read(12, 4 * static_cast<size_t>(count), offsets)) return {};
  const TBigEndian o(offsets);
  std::vector<uint32_t> result;
  for (size_t i = 0; i < count; ++i) result.push_back(o.U32(4 * i));
  return result;
}

std::optional<std::vector<TFontTableRecord>> ReadTableDirectory(TFontByteSource& source, uint32_t fontOffset) {
  std::vector<uint8_t> header;
  if (!source.Read(fontOffset, 12, header)) return std::nullopt;
  const TBigEndian h(header);
  if (!IsFontVersion(h.U32(0))) return std::nullopt;
  const size_t count = h.U16(4);
  std::vector<uint8_t> records;
  // The sum is formed in 64 bits, so a font offset near the 32-bit limit cannot wrap to the file's
  // start.
  if (!source.Read(uint64_t{fontOffset} + 12, 16 * count, records)) return std::nullopt;
  const TBigEndian r(records);
  std::vector<TFontTableRecord> tables;
  // Each 16-byte record holds tag, checksum, offset and length; the checksum at 4 is skipped.
  // Table offsets count from the start of the file, also in a collection, so ReadFontTable uses
  // them without adding the font offset.
  for (size_t i = 0; i < count; ++i) tables.push_back({r.U32(16 * i), r.U32(16 * i + 8), r.U32(16 * i + 12)});
  return tables;
}

// The result points into the given vector and is valid only as long as that vector lives
// unchanged.
const TFontTableRecord* FindFontTable(const std::vector<TFontTableRecord>& tables, uint32_t tag) {
  for (const TFontTableRecord& table : tables) {
    if (table.tag == tag) return &table;
  }
  return nullptr;
}

bool ReadFontTable(TFontByteSource& source, const TFontTableRecord& table, std::vector<uint8_t>& out) {
  return source.Read(table.offset, table.length, out);
}

std::optional<THeadTable> ParseHeadTable(std::span<const uint8_t> table) {
  const TBigEndian t(table);
  // 46 bytes reach just past the last field read, the 2-byte style flags at 44.
  if (!t.Fits(0, 46)) return std::nullopt;
  THeadTable head{t.U16(18), t.U16(44)};
  // Font units cannot be scaled by an em of 0 units, so such a table is refused.
  if (head.unitsPerEm == 0) return std::nullopt;
  return head;
}

std::optional<THheaTable> ParseHheaTable(std::span<const uint8_t> table) {
  const TBigEndian t(table);
  if (!t.Fits(0, 36)) return std::nullopt;
  return THheaTable{t.I16(4), t.I16(6), t.I16(8), t.U16(10)};
}

std::optional<TOs2Table> ParseOs2Table(std::span<const uint8_t> table) {
  const TBigEndian t(table);
  // 78 bytes is the length of the oldest table version, up to the Windows descent at 76; fields
  // added by later versions are not needed.
  if (!t.Fits(0, 78)) return std::nullopt;
  return TOs2Table{t.I16(2), t.U16(4), t.U16(74), t.U16(76)};
}

std::vector<std::u16string> ParseFamilyNames(std::span<const uint8_t> table) {
  const TBigEndian t(table);
  std::vector<std::u16string> names;
  const size_t count = t.U16(2);
  const size_t strings = t.U16(4);
  if (!t.Fits(6, 12 * count)) return names;
  for (size_t i = 0; i < count; ++i) {
    const size_t record = 6 + 12 * i;
    const uint16_t platformId = t.U16(record);
    const uint16_t nameId = t.U16(record + 6);
    const size_t length = t.U16(record + 8);
    // Name id 1 is the font family. The same family usually appears in several records, for
    // different platforms and languages.
    if (nameId != 1 || length == 0) continue;
    // String offsets count from the string area, whose own start stands in the table header. A
    // string outside the table comes back empty and is skipped.
    const std::span<const uint8_t> bytes = t.Bytes(strings + t.U16(record + 10), length);
    if (bytes.empty()) continue;
    std::u16string name;
    // The Unicode and Windows platforms store UTF-16 whatever their encoding id says.
    if (platformId == 0 || platformId == 3) {
      // Joins big-endian byte pairs; a leftover odd byte at the end is ignored.
      for (size_t k = 0; k + 1 < bytes.size(); k += 2) name.push_back(static_cast<char16_t>((bytes[k] << 8) | bytes[k + 1]));
    } else {
      name = platform::DecodeCodePage(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()),
                                      platform::SystemAnsiCodePage());
    }
    name = TrimBlanks(name);
    // Compares after trimming, so names that differ only in outer blanks count once; the order of
    // first appearance is kept.
    if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end()) names.push_back(std::move(name));
  }
  return names;
}

namespace {

// Characters beyond U+FFFF from the Windows full-repertoire subtable (format 12), so that a
// character is looked up by its code point, never by half of its surrogate pair.
void AppendSupplementaryCharacters(const TBigEndian& t, std::vector<int32_t>& codes) {
  const size_t tableCount = t.U16(2);
  for (size_t i = 0; i < tableCount && t.Fits(4 + 8 * i, 8); ++i) {
    const size_t record = 4 + 8 * i;
    // Platform 3 with encoding 10 is the Windows full repertoire. Only the first such record is
    // used.
    if (t.U16(record) != 3 || t.U16(record + 2) != 10) continue;
    const size_t subtable = t.U32(record + 4);
    if (!t.Fits(subtable, 16) || t.U16(subtable) != 12) return;
    const size_t groups = t.U32(subtable + 12);
    std::vector<std::pair<uint32_t, uint32_t>> ranges;
    for (size_t g = 0; g < groups && t.Fits(subtable + 16 + 12 * g, 12); ++g) {
      // Codes up to U+FFFF are cut off because GetFontCharacters takes them from the format 4
      // subtable and they would appear twice. The upper limit keeps a damaged group from producing
      // codes beyond Unicode.
      const uint32_t start = std::max<uint32_t>(t.U32(subtable + 16 + 12 * g), 0x10000);
      const uint32_t end = std::min<uint32_t>(t.U32(subtable + 20 + 12 * g), 0x10FFFF);
      if (start <= end) ranges.emplace_back(start, end);
    }
    std::sort(ranges.begin(), ranges.end());
    // The first code not yet written. After 0x10000 to 0x10010, a range 0x10005 to 0x10020 goes on
    // at 0x10011, so overlapping groups give each code once and in ascending order.
    int64_t next = 0x10000;
    for (const auto& [start, end] : ranges) {
      for (int64_t code = std::max<int64_t>(start, next); code <= end; ++code) codes.push_back(static_cast<int32_t>(code));
      next = std::max<int64_t>(next, static_cast<int64_t>(end) + 1);
    }
    return;
  }
}

}  // namespace

bool GetFontCharacters(std::span<const uint8_t> cmap, std::vector<int32_t>& codes) {
  const TBigEndian t(cmap);
  std::vector<std::pair<uint16_t, uint16_t>> segments;  // start, end
  bool found = false;
  const size_t tableCount = t.U16(2);
  for (size_t i = 0; i < tableCount && t.Fits(4 + 8 * i, 8); ++i) {
    const size_t record = 4 + 8 * i;
    const uint16_t encoding = t.U16(record + 2);
    // Encoding 0 is a symbol font and 1 is Unicode up to U+FFFF. The first matching record
    // decides, even when its subtable turns out not to be format 4.
    if (t.U16(record) != 3 || encoding > 1) continue;
    const size_t subtable = t.U32(record + 4);
    if (t.U16(subtable) == 4) {
      // The field holds twice the segment count, which is the byte length of each array. A 2-byte
      // pad separates the arrays: with 8 bytes, the ends lie at 14 to 21 and the starts begin at
      // 24.
      const size_t segCountX2 = t.U16(subtable + 6);
      const size_t ends = subtable + 14;
      const size_t starts = subtable + 16 + segCountX2;
      if (t.Fits(ends, segCountX2) && t.Fits(starts, segCountX2)) {
        for (size_t k = 0; k + 1 < segCountX2; k += 2) segments.emplace_back(t.U16(starts + k), t.U16(ends + k));
        found = true;
      }
    }
    break;
  }
  // Without a usable subtable the font is taken to have the codes 0 to 255, and the result false
  // tells the caller so. The second entry plays the closing segment that the loop below leaves
  // out.
  if (!found) segments = {{0, 255}, {0xFFFF, 0xFFFF}};

  // Segments may overlap: mark ranges in a difference array so every code counts once.
  std::vector<int32_t> marks(0x10001, 0);
  // Stops before the last segment, because format 4 closes its list with one for 0xFFFF that names
  // no character.
  for (size_t k = 0; k + 1 < segments.size(); ++k) {
    const auto [start, end] = segments[k];
    if ((start <= 31 && end <= 31) || end == 0xFFFF) continue;
    const int32_t first = std::max<int32_t>(32, start);
    if (first > end) continue;
    // A range 65 to 70 adds 1 at 65 and takes it back at 71. Where 68 to 80 overlaps it the
    // running depth is 2, and the code is still written once.
    ++marks[static_cast<size_t>(first)];
    --marks[static_cast<size_t>(end) + 1];
  }
  codes.clear();
  int32_t depth = 0;
  for (int32_t code = 0; code <= 0xFFFF; ++code) {
    depth += marks[static_cast<size_t>(code)];
    // Leaves out the control codes 128 to 159; those below 32 were cut when the ranges were
    // marked.
    if (depth > 0 && (code < 128 || code > 159)) codes.push_back(code);
  }
  // A symbol font mapped into the private-use area answers with the codes it is typed with.
  if (!codes.empty() && codes.front() > 0xEFFF) {
    for (int32_t& code : codes) code -= 0xF000;
  }
  // Must follow the shift above, which would otherwise move these characters too.
  AppendSupplementaryCharacters(t, codes);
  return found;
}

std::vector<TGlyphKerning> ParseKernTable(std::span<const uint8_t> table) {
  const TBigEndian t(table);
  std::map<uint32_t, int32_t> values;
  // Only the table with a 16-bit version 0 is read; Apple's newer layout starts with another value
  // and gives no pairs.
  if (t.U16(0) != 0) return {};
  const size_t subtableCount = t.U16(2);
  size_t offset = 4;
  // 14 bytes are the 6-byte subtable header and the 8-byte header of the pair list.
  for (size_t i = 0; i < subtableCount && t.Fits(offset, 14); ++i) {
    const size_t length = t.U16(offset + 2);
    const uint16_t coverage = t.U16(offset + 4);
    const bool horizontal = coverage & 0x1;
    const bool minimum = coverage & 0x2;
    const bool crossStream = coverage & 0x4;
    const bool replace = coverage & 0x8;
    // The high byte is the format, and 0 is the plain pair list. Vertical, minimum and
    // cross-stream subtables do not hold ordinary horizontal kerning.
    if ((coverage >> 8) == 0 && horizontal && !minimum && !crossStream) {
      // Large subtables overflow their 16-bit length: the pair count and the table's end decide.
      const size_t pairs = std::min<size_t>(t.U16(offset + 6), (t.Size() - (offset + 14)) / 6);
      for (size_t k = 0; k < pairs; ++k) {
        const size_t pair = offset + 14 + 6 * k;
        const uint32_t key = (static_cast<uint32_t>(t.U16(pair)) << 16) | t.U16(pair + 2);
        const int32_t value = t.I16(pair + 4);
        if (replace) {
          // An override subtable discards what earlier subtables gathered for the pair; others add
          // to it.
          values[key] = value;
        } else {
          values[key] += value;
        }
      }
    }
    // A length shorter than the headers cannot lead to a next subtable, and 0 would read the same
    // one again.
    if (length < 14) break;
    offset += length;
  }
  std::vector<TGlyphKerning> pairs;
  for (const auto& [key, value] : values) {
    if (value != 0) pairs.push_back({static_cast<uint16_t>(key >> 16), static_cast<uint16_t>(key), value});
  }
  return pairs;
}

std::vector<TGlyphKerning> ParseGposKerning(std::span<const uint8_t> table, std::span<const uint16_t> glyphs,
                                            size_t maxPairs) {
  const TBigEndian t(table);
  if (t.U16(0) != 1 || !t.Fits(0, 10)) return {};
  const size_t featureList = t.U16(6);
  const size_t lookupList = t.U16(8);

  std::set<uint16_t> lookups;  // lookups apply in list order
  const size_t featureCount = t.U16(featureList);
  for (size_t i = 0; i < featureCount && t.Fits(featureList + 2 + 6 * i, 6); ++i) {
    const size_t record = featureList + 2 + 6 * i;
    // Takes the kern features of all scripts and languages, since the script list is not
    // consulted. Lookups shared by several features enter the set once and so are not added twice.
    if (t.U32(record) != FontTableTag("kern")) continue;
    const size_t feature = featureList + t.U16(record + 4);
    const size_t indexCount = t.U16(feature + 2);
    for (size_t k = 0; k < indexCount && t.Fits(feature + 4 + 2 * k, 2); ++k) lookups.insert(t.U16(feature + 4 + 2 * k));
  }

  // The collector keeps a view of this copy, so it must stay unchanged until the result is taken.
  // Without duplicates no glyph's work is repeated.
  std::vector<uint16_t> sortedGlyphs(glyphs.begin(), glyphs.end());
  std::sort(sortedGlyphs.begin(), sortedGlyphs.end());
  sortedGlyphs.erase(std::unique(sortedGlyphs.begin(), sortedGlyphs.end()), sortedGlyphs.end());
  TGposPairCollector collector(t, sortedGlyphs, maxPairs);
  const size_t lookupCount = t.U16(lookupList);
  for (uint16_t index : lookups) {
    // The set ascends, so after the first index out of range the rest are out of range too.
    if (index >= lookupCount || collector.Exhausted()) break;
    const size_t lookup = lookupList + t.U16(lookupList + 2 + 2 * static_cast<size_t>(index));
    const uint16_t type = t.U16(lookup);
    const size_t subtableCount = t.U16(lookup + 4);
    collector.BeginLookup();
    for (size_t k = 0; k < subtableCount && t.Fits(lookup + 6 + 2 * k, 2); ++k) {
      size_t subtable = lookup + t.U16(lookup + 6 + 2 * k);
      uint16_t subtableType = type;
      if (type == 9) {  // an extension: the real subtable lies at a 32-bit offset
        if (t.U16(subtable) != 1) continue;
        subtableType = t.U16(subtable + 2);
        // The 32-bit offset counts from the extension record itself, whose own type field replaces
        // the lookup's type.
        subtable += t.U32(subtable + 4);
      }
      // Type 2 is pair adjustment; other positioning types are passed over.
      if (subtableType == 2) collector.PairSubtable(subtable);
    }
  }
  std::vector<TGlyphKerning> pairs = collector.Result();
  // Orders by left and then right glyph, the same order in which ParseKernTable delivers its
  // pairs.
  std::sort(pairs.begin(), pairs.end(),
            [](const TGlyphKerning& a, const TGlyphKerning& b) { return a.left != b.left ? a.left < b.left : a.right < b.right; });
  return pairs;
}
