/*
 * Turns a plan of texts, runs and tables into the bytes of a Word 97 or Word 6 file. A test fills
 * a TDocPlan, BuildDoc lays out the streams and WriteDoc puts the result on disk. BuildDoc works
 * front to back: it reserves the header, appends text, property pages and section modifiers, then
 * adds each table and patches its offset and length into the header. Plan values are mostly
 * written unchecked, which lets a test describe a damaged document as easily as a sound one.
 */
#pragma once
// Small Word documents built byte by byte for the reader's tests: the file information block,
// the text as one piece, character and paragraph property pages, and the tables a test asks
// for, packed into a compound file.

#include <algorithm>
#include <array>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "formats/word/WordFib.h"
#include "platform/CompoundFileWriter.h"

namespace wordtest {

using TBytes = std::vector<uint8_t>;

// Stores the low 16 bits little-endian and grows the buffer with zeros when the position lies past
// its end; Add16 relies on this to append.
inline void Put16(TBytes& b, size_t at, uint32_t v) {
  if (b.size() < at + 2) b.resize(at + 2);
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(TBytes& b, size_t at, uint32_t v) {
  Put16(b, at, v & 0xFFFF);
  Put16(b, at + 2, v >> 16);
}
inline void Add16(TBytes& b, uint32_t v) { Put16(b, b.size(), v); }
inline void Add32(TBytes& b, uint32_t v) { Put32(b, b.size(), v); }

// Modifiers: Word 97 two-byte opcodes with their operand bytes.
inline TBytes Sprm(uint16_t opcode, std::initializer_list<uint8_t> operand) {
  // The operand is copied without a check against the opcode, so the caller has to supply the
  // number of bytes that opcode takes.
  TBytes b;
  Add16(b, opcode);
  b.insert(b.end(), operand.begin(), operand.end());
  return b;
}
inline TBytes Join(std::initializer_list<TBytes> parts) {
  TBytes b;
  for (const TBytes& part : parts) b.insert(b.end(), part.begin(), part.end());
  return b;
}
inline TBytes Special() { return Sprm(0x0855, {1}); }
inline TBytes Deleted() { return Sprm(0x0800, {1}); }
inline TBytes InTable() { return Sprm(0x2416, {1}); }
// A row end carries the in-table modifier as well, since its paragraph is itself part of the
// table.
inline TBytes RowEnd() { return Join({Sprm(0x2416, {1}), Sprm(0x2417, {1})}); }
inline TBytes Font(uint16_t index) { return Sprm(0x4A4F, {static_cast<uint8_t>(index), static_cast<uint8_t>(index >> 8)}); }
// A table definition of cells with the right boundaries given (the first is the left edge) and
// Word 97 cell descriptors with the flags.
inline TBytes TableDefinition(const std::vector<int16_t>& boundaries, const std::vector<uint16_t>& flags) {
  // Needs at least one boundary, and one flags value per cell, because the cell count is taken
  // from the boundaries alone. Each cell descriptor is 20 bytes: the flags and 18 zeros.
  TBytes operand;
  operand.push_back(static_cast<uint8_t>(boundaries.size() - 1));
  for (int16_t x : boundaries) Add16(operand, static_cast<uint16_t>(x));
  for (uint16_t f : flags) {
    Add16(operand, f);
    operand.resize(operand.size() + 18, 0);
  }
  TBytes b;
  Add16(b, 0xD608);
  // The length word is one more than the bytes that follow it. Two cells give 1 + 3 * 2 + 2 * 20 =
  // 47 operand bytes and a length of 48.
  Add16(b, static_cast<uint32_t>(operand.size() + 1));
  b.insert(b.end(), operand.begin(), operand.end());
  return b;
}

// Modifiers for the characters from cpStart up to but not including cpEnd. Positions count through
// the joined text of all stories, so a footnote's run starts after the whole main text. Where runs
// overlap, the first in the list wins.
struct TRun {
  uint32_t cpStart = 0;
  uint32_t cpEnd = 0;
  TBytes modifiers;
};

struct TFont {
  std::u16string name;
  uint8_t charset = 0;
};

// A section starts where the one before it ends, the first at 0, so sections are listed in text
// order.
struct TSectionPlan {
  uint32_t cpEnd = 0;  // the position after its last character
  TBytes modifiers;
};

// Positions are written as given and count through the joined text.
struct TBookmarkPlan {
  std::u16string name;
  uint32_t start = 0;
  uint32_t end = 0;
};

struct TDocPlan {
  bool word6 = false;
  uint16_t ident = 0;  // 0: the variant's usual
  uint16_t nFib = 0;   // 0: the variant's usual
  uint16_t extraFlags = 0;  // with 0x1000 Word 6 text takes two bytes per character, given as units
  // Word 97 gets its piece table either way; there this only sets the header flag 0x0004.
  bool complex = true;     // Word 6 only: a piece table
  bool eightBit = false;   // Word 97: the piece's text is 8-bit (bit 30 of its position)
  std::u16string text, footnotes, headers, endnotes;
  std::vector<TRun> chars;
  std::vector<TRun> pars;
  std::vector<TFont> fonts;
  std::vector<TSectionPlan> sections;
  std::vector<TBookmarkPlan> bookmarks;
  std::vector<uint32_t> footnoteRefs;   // main-text positions
  // Written as they stand, closing positions included, whereas BuildDoc adds the closing position
  // for footnoteRefs itself.
  std::vector<uint32_t> footnoteTexts;  // story-relative, n + 2 of them
  std::vector<uint32_t> headerCps;      // story-relative
  // Main-text field marks: position, mark (0x13, 0x14, 0x15) and the type of a begin.
  std::vector<std::array<uint32_t, 3>> fields;
  // The index gives a text its meaning, so a title alone still needs two entries before it.
  std::vector<std::u16string> assocTexts;  // the information texts: 2 title, 6 author
  // When false, a Word 97 file lacks both the "1Table" stream and the header flag that selects it,
  // though the header still holds the table offsets.
  bool tableStream = true;
  uint32_t sectorSize = 512;
};

// The text starts here, on the fourth 512-byte page; the bytes before it are the zeroed header
// that BuildDoc fills in.
constexpr uint32_t kTextFc = 1536;

// East Asian Word 6/95: two bytes per character.
inline bool HasTwoByteText(const TDocPlan& plan) { return plan.word6 ? (plan.extraFlags & 0x1000) != 0 : !plan.eightBit; }

// In 8-bit text only the low byte of each unit is kept.
inline std::vector<uint8_t> EncodeText(const TDocPlan& plan, const std::u16string& all) {
  TBytes b;
  const bool wide = HasTwoByteText(plan);
  for (char16_t c : all) {
    if (wide) Add16(b, c);
    else b.push_back(static_cast<uint8_t>(c));
  }
  return b;
}

// A page of property runs over [fcStart, fcEnd): 13-byte entries for paragraphs, 1 for characters.
inline TBytes PropertyPage(const TDocPlan& plan, const std::vector<TRun>& runs, bool paragraphs, uint32_t width, uint32_t fcStart,
                           uint32_t fcEnd) {
  // Run edges cut the range into stretches, and stretches outside the runs get entries too, so the
  // page covers the text without gaps. With 10 two-byte characters and a run over 2 to 5, the
  // bounds are 1536, 1540, 1546 and 1556: three entries, the middle one with the run's modifiers.
  std::vector<uint32_t> bounds = {fcStart, fcEnd};
  for (const TRun& run : runs) {
    bounds.push_back(fcStart + run.cpStart * width);
    bounds.push_back(fcStart + run.cpEnd * width);
  }
  std::sort(bounds.begin(), bounds.end());
  bounds.erase(std::unique(bounds.begin(), bounds.end()), bounds.end());
  TBytes page(512, 0);
  const size_t count = bounds.size() - 1;
  // Word 6 paragraph entries take 7 bytes, not 13.
  const size_t entrySize = paragraphs ? (plan.word6 ? 7 : 13) : 1;
  for (size_t i = 0; i <= count; ++i) Put32(page, 4 * i, bounds[i]);
  // Bounds and entries grow from the front while property lists fill the page from the back; the
  // last byte is kept for the entry count.
  size_t free = 511;
  for (size_t i = 0; i < count; ++i) {
    const uint32_t cp = (bounds[i] - fcStart) / width;
    const auto run = std::find_if(runs.begin(), runs.end(), [&](const TRun& r) { return cp >= r.cpStart && cp < r.cpEnd; });
    TBytes list;
    if (paragraphs) {
      // The size counts 16-bit words: the style index, the modifiers and padding. Three modifier
      // bytes give (2 + 3 + 2) / 2 = 3 words, so the list is 2 + 6 = 8 bytes long.
      const size_t words = (2 + (run != runs.end() ? run->modifiers.size() : 0) + 2) / 2;
      list.push_back(0);
      list.push_back(static_cast<uint8_t>(words));
      Add16(list, 0);
      if (run != runs.end()) list.insert(list.end(), run->modifiers.begin(), run->modifiers.end());
      list.resize(2 + 2 * words, 0);
    } else if (run != runs.end()) {
      // The length byte includes the closing zero: three modifier bytes give a length of 4.
      list.push_back(static_cast<uint8_t>(run->modifiers.size() + 1));
      list.insert(list.end(), run->modifiers.begin(), run->modifiers.end());
      list.push_back(0);
    }
    // Offset 0 means no list, so characters outside the runs keep their default properties.
    uint8_t offset = 0;
    if (!list.empty()) {
      // The spare 2 bytes cover the rounding below, which may move the list one byte further down;
      // the check also keeps the unsigned subtraction from wrapping.
      if (list.size() + 4 * (count + 1) + entrySize * count + 2 > free) throw std::length_error("too many runs for one page");
      // Lists start at even positions because the entry stores half the offset in one byte. A list
      // of 8 bytes goes from 511 to 503, rounded to 502, and is stored as 251.
      free = (free - list.size()) & ~size_t{1};
      std::copy(list.begin(), list.end(), page.begin() + static_cast<ptrdiff_t>(free));
      offset = static_cast<uint8_t>(free / 2);
    }
    page[4 * (count + 1) + entrySize * i] = offset;
  }
  page[511] = static_cast<uint8_t>(count);
  return page;
}

// Positions come first, then the data. The caller supplies one position more than data items, the
// last closing the final range; tables without data pass an empty list.
inline TBytes Plc(const std::vector<uint32_t>& cps, const std::vector<TBytes>& data) {
  TBytes b;
  for (uint32_t cp : cps) Add32(b, cp);
  for (const TBytes& d : data) b.insert(b.end(), d.begin(), d.end());
  return b;
}

// The "WordDocument" and table streams, and the whole compound file.
struct TBuilt {
  TBytes word;
  TBytes table;
  TBytes file;
};

inline TBuilt BuildDoc(const TDocPlan& plan) {
  TBuilt built;
  TBytes& word = built.word;
  word.assign(kTextFc, 0);
  const bool word97 = !plan.word6;
  Put16(word, 0, plan.ident != 0 ? plan.ident : (word97 ? 0xA5EC : 0xA5DC));
  Put16(word, 2, plan.nFib != 0 ? plan.nFib : (word97 ? 193 : 104));
  Put16(word, 6, 0x0409);
  uint16_t flags = plan.extraFlags;
  if (word97 && plan.tableStream) flags |= 0x0200;
  if (plan.complex) flags |= 0x0004;
  Put16(word, 0x0A, flags);
  // The order of the stories here must match the character counts written below, since a reader
  // finds each story by adding up the counts before it.
  const std::u16string all = plan.text + plan.footnotes + plan.headers + plan.endnotes;
  const TBytes text = EncodeText(plan, all);
  const uint32_t width = HasTwoByteText(plan) ? 2 : 1;
  word.insert(word.end(), text.begin(), text.end());
  const uint32_t fcEnd = kTextFc + static_cast<uint32_t>(text.size());
  if (!word97) {
    Put32(word, 0x18, kTextFc);
    Put32(word, 0x1C, fcEnd);
  }
  // Story 3 has an offset but no text in the plan, so its count stays zero.
  const auto storyOffset = [&](int story) {
    static constexpr uint32_t k6[] = {0x34, 0x38, 0x3C, 0x44, 0x48};
    static constexpr uint32_t k97[] = {0x4C, 0x50, 0x54, 0x5C, 0x60};
    return word97 ? k97[story] : k6[story];
  };
  Put32(word, storyOffset(0), static_cast<uint32_t>(plan.text.size()));
  Put32(word, storyOffset(1), static_cast<uint32_t>(plan.footnotes.size()));
  Put32(word, storyOffset(2), static_cast<uint32_t>(plan.headers.size()));
  Put32(word, storyOffset(4), static_cast<uint32_t>(plan.endnotes.size()));

  // Property pages in the document stream, on page boundaries.
  word.resize((word.size() + 511) / 512 * 512, 0);
  // Pages are numbered by offset / 512. Text of 20 bytes ends at 1556, is padded to 2048 and puts
  // the character page at 4 and the paragraph page at 5.
  const uint32_t chpPage = static_cast<uint32_t>(word.size() / 512);
  const TBytes chp = PropertyPage(plan, plan.chars, false, width, kTextFc, fcEnd);
  word.insert(word.end(), chp.begin(), chp.end());
  const TBytes pap = PropertyPage(plan, plan.pars, true, width, kTextFc, fcEnd);
  word.insert(word.end(), pap.begin(), pap.end());
  // Section modifiers follow.
  std::vector<uint32_t> sepxAt;
  for (const TSectionPlan& section : plan.sections) {
    // The offset is noted before the length word is added, since the section table has to point at
    // that word.
    sepxAt.push_back(static_cast<uint32_t>(word.size()));
    Add16(word, static_cast<uint32_t>(section.modifiers.size()));
    word.insert(word.end(), section.modifiers.begin(), section.modifiers.end());
  }

  // The tables: in the table stream for Word 97, after everything in the document stream for Word 6.
  TBytes& tables = word97 ? built.table : word;
  // Appends a table and records its position and size in the header. An empty table leaves both at
  // zero. The offset must be taken before the insert, or it would point past the table.
  const auto place = [&](TWordTable which, const TBytes& bytes) {
    if (bytes.empty()) return;
    static const std::map<TWordTable, std::pair<uint32_t, uint32_t>> kOffsets = {
        {TWordTable::Clx, {0x160, 0x1A2}},        {TWordTable::PlcfBteChpx, {0xB8, 0xFA}},
        {TWordTable::PlcfBtePapx, {0xC0, 0x102}}, {TWordTable::SttbfFfn, {0xD0, 0x112}},
        {TWordTable::PlcfSed, {0x88, 0xCA}},      {TWordTable::SttbfBkmk, {0x100, 0x142}},
        {TWordTable::PlcfBkf, {0x108, 0x14A}},    {TWordTable::PlcfBkl, {0x110, 0x152}},
        {TWordTable::PlcffndRef, {0x68, 0xAA}},   {TWordTable::PlcffndTxt, {0x70, 0xB2}},
        {TWordTable::PlcfHdd, {0xB0, 0xF2}},      {TWordTable::PlcfFldMom, {0xD8, 0x11A}},
        {TWordTable::SttbfAssoc, {0x158, 0x19A}},
    };
    const auto [o6, o97] = kOffsets.at(which);
    const uint32_t offset = word97 ? o97 : o6;
    Put32(word, offset, static_cast<uint32_t>(tables.size()));
    Put32(word, offset + 4, static_cast<uint32_t>(bytes.size()));
    tables.insert(tables.end(), bytes.begin(), bytes.end());
  };
  if (word97 || plan.complex) {
    // One piece covers all the text: a marker byte, the length 16, the two bounding positions and
    // an 8-byte descriptor with the text's offset in its middle.
    TBytes clx = {2};
    Add32(clx, 4 + 12);
    Add32(clx, 0);
    Add32(clx, static_cast<uint32_t>(all.size()));
    Add16(clx, 0);
    // 8-bit text stores twice its offset along with bit 30: 1536 becomes 0x40000C00.
    Add32(clx, plan.eightBit ? (kTextFc * 2) | 0x40000000u : kTextFc);
    Add16(clx, 0);
    place(TWordTable::Clx, clx);
  }
  // A single page serves the whole text, so the table has one range; the page number takes 4 bytes
  // in Word 97 and 2 in Word 6.
  const auto bin = [&](uint32_t page) {
    TBytes b;
    Add32(b, kTextFc);
    Add32(b, fcEnd);
    if (word97) Add32(b, page);
    else Add16(b, page);
    return b;
  };
  place(TWordTable::PlcfBteChpx, bin(chpPage));
  place(TWordTable::PlcfBtePapx, bin(chpPage + 1));
  if (!plan.fonts.empty()) {
    // Word 97: a count, names in UTF-16 from byte 40; Word 6: the total size, 8-bit names from byte 6.
    TBytes ffn;
    if (word97) Add32(ffn, static_cast<uint32_t>(plan.fonts.size()));
    else Add16(ffn, 0);
    for (const TFont& font : plan.fonts) {
      TBytes record(word97 ? 40 : 6, 0);
      record[4] = font.charset;
      for (char16_t c : font.name) {
        if (word97) Add16(record, c);
        else record.push_back(static_cast<uint8_t>(c));
      }
      if (word97) Add16(record, 0);
      else record.push_back(0);
      // The first byte leaves itself out of the record's size. "Arial" takes 40 + 10 + 2 = 52
      // bytes in Word 97 and stores 51; in Word 6 it takes 12 and stores 11.
      record[0] = static_cast<uint8_t>(record.size() - 1);
      ffn.insert(ffn.end(), record.begin(), record.end());
    }
    // The total includes these two bytes, so it can be filled in only after the last record.
    if (!word97) Put16(ffn, 0, static_cast<uint32_t>(ffn.size()));
    place(TWordTable::SttbfFfn, ffn);
  }
  if (!plan.sections.empty()) {
    std::vector<uint32_t> cps = {0};
    std::vector<TBytes> seds;
    for (size_t i = 0; i < plan.sections.size(); ++i) {
      cps.push_back(plan.sections[i].cpEnd);
      TBytes sed(12, 0);
      // Points to the section's modifiers in the document stream, even for Word 97, whose tables
      // are in the other stream.
      Put32(sed, 2, sepxAt[i]);
      seds.push_back(sed);
    }
    place(TWordTable::PlcfSed, Plc(cps, seds));
  }
  if (!plan.bookmarks.empty()) {
    TBytes names;
    Add16(names, 0xFFFF);
    Add16(names, static_cast<uint32_t>(plan.bookmarks.size()));
    Add16(names, 0);
    std::vector<uint32_t> starts, ends;
    std::vector<TBytes> bkf;
    for (size_t i = 0; i < plan.bookmarks.size(); ++i) {
      Add16(names, static_cast<uint32_t>(plan.bookmarks[i].name.size()));
      for (char16_t c : plan.bookmarks[i].name) Add16(names, c);
      starts.push_back(plan.bookmarks[i].start);
      ends.push_back(plan.bookmarks[i].end);
      TBytes d(4, 0);
      // Each start names the index of its end. Both lists keep the plan's order, so the two
      // indexes are equal.
      Put16(d, 0, static_cast<uint32_t>(i));
      bkf.push_back(d);
    }
    // Bookmark tables close at the end of the joined text, while footnote references and fields
    // close at the end of the main text.
    starts.push_back(static_cast<uint32_t>(all.size()));
    ends.push_back(static_cast<uint32_t>(all.size()));
    place(TWordTable::SttbfBkmk, names);
    place(TWordTable::PlcfBkf, Plc(starts, bkf));
    place(TWordTable::PlcfBkl, Plc(ends, {}));
  }
  if (!plan.footnoteRefs.empty()) {
    std::vector<uint32_t> cps = plan.footnoteRefs;
    cps.push_back(static_cast<uint32_t>(plan.text.size()));
    place(TWordTable::PlcffndRef, Plc(cps, std::vector<TBytes>(plan.footnoteRefs.size(), TBytes{1, 0})));
    place(TWordTable::PlcffndTxt, Plc(plan.footnoteTexts, {}));
  }
  if (!plan.assocTexts.empty()) {
    TBytes assoc;
    Add16(assoc, 0xFFFF);
    Add16(assoc, static_cast<uint32_t>(plan.assocTexts.size()));
    Add16(assoc, 0);
    for (const std::u16string& text : plan.assocTexts) {
      Add16(assoc, static_cast<uint32_t>(text.size()));
      for (char16_t c : text) Add16(assoc, c);
    }
    place(TWordTable::SttbfAssoc, assoc);
  }
  if (!plan.headerCps.empty()) place(TWordTable::PlcfHdd, Plc(plan.headerCps, {}));
  if (!plan.fields.empty()) {
    std::vector<uint32_t> cps;
    std::vector<TBytes> flds;
    for (const auto& f : plan.fields) {
      cps.push_back(f[0]);
      flds.push_back({static_cast<uint8_t>(f[1]), static_cast<uint8_t>(f[2])});
    }
    cps.push_back(static_cast<uint32_t>(plan.text.size()));
    place(TWordTable::PlcfFldMom, Plc(cps, flds));
  }
  // Pads a short stream to 4096 bytes, the size from which a compound file normally keeps a stream
  // in ordinary sectors. Coming after the tables, the padding moves no offset.
  if (!word97) word.resize(std::max<size_t>(word.size(), 4096), 0);

  platform::TCompoundFileWriter writer(plan.sectorSize);
  writer.AddStream(platform::TCompoundFileWriter::kRoot, u"WordDocument", word);
  if (word97 && plan.tableStream) writer.AddStream(platform::TCompoundFileWriter::kRoot, u"1Table", built.table);
  built.file = writer.Bytes();
  return built;
}

// Replaces an existing file. The temporary stream is closed before the return, so the caller can
// open the returned path at once.
inline std::filesystem::path WriteDoc(const std::filesystem::path& path, const TBytes& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(bytes.data()),
                                                                 static_cast<std::streamsize>(bytes.size()));
  return path;
}

}  // namespace wordtest
