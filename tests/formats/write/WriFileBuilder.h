/*
 * Collects text bytes, run ends and font names in memory, then serialises them in one go. AddFont,
 * AddParagraph and AddPicture append; Build lays the parts out in file order, noting the pages
 * where they begin, and fills in the header last, because its fields depend on where everything
 * landed. Runs name fonts by index, so the order of AddFont calls decides which name a font number
 * means. The page accessors hold useful values only after Build has run.
 */
#pragma once
// Writes Windows Write files for tests, page by page as the format lays them out: the header,
// the text from byte 128, character-run pages after the text, paragraph-run pages, a section
// page and the font table. Properties are written as short as the format allows, so that readers
// must lay them over the default bytes.

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace writest {

constexpr size_t kPage = 128;

struct TWriCharFormat {
  int font = -1;  // -1: the default properties (no property bytes at all)
  int halfPoints = 24;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  int8_t raise = 0;  // > 0 superscript, < 0 subscript
};

// Byte 16 of paragraph properties.
constexpr uint8_t kHeaderParagraph = 0x06;
constexpr uint8_t kFooterParagraph = 0x07;
constexpr uint8_t kPictureParagraph = 0x10;

struct TTab {
  uint16_t position;
  bool decimal = false;
};

// The defaults equal the default bytes in ParagraphBytes, so an untouched format is written as a
// single byte.
struct TWriParFormat {
  int alignment = 0;  // 0 left, 1 centred, 2 right, 3 justified
  int16_t rightIndent = 0;
  int16_t leftIndent = 0;
  int16_t firstIndent = 0;
  uint16_t lineSpacing = 240;
  uint8_t kind = 0;
  // The first 14 are written, in the order given; further ones are dropped.
  std::vector<TTab> tabs{};
};

// The bytes are stored unconverted, so the caller must encode them in the code page of the font.
struct TRun {
  TWriCharFormat format;
  std::string bytes;
};

// Low byte first, over bytes that must already exist: 0xBE31 at 0 gives 31 BE.
inline void Put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
inline void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, static_cast<uint16_t>(v));
  Put16(b, at + 2, static_cast<uint16_t>(v >> 16));
}

class TWriFileBuilder {
 public:
  void AddFont(std::string name, uint8_t family = 0x20) { m_fonts.emplace_back(family, std::move(name)); }

  // A paragraph of runs, ended by a carriage return and a line feed.
  void AddParagraph(const TWriParFormat& format, std::vector<TRun> runs) {
    // The line end takes the last run's format, so AddText extends that run instead of starting
    // another.
    runs.push_back({runs.empty() ? TWriCharFormat{} : runs.back().format, "\r\n"});
    for (const TRun& run : runs) AddText(run.format, run.bytes);
    m_paraRuns.push_back({Position(), ParagraphBytes(format)});
  }
  void AddParagraph(const std::string& text) { AddParagraph(TWriParFormat{}, {{TWriCharFormat{}, text}}); }

  // A picture paragraph holding a Windows metafile (mapping mode 8) or, with mapping mode 0xE3
  // or 0xE4, an embedded object.
  void AddPicture(const std::vector<uint8_t>& data, uint16_t widthTwips, uint16_t heightTwips, uint16_t scaleX = 1000,
                  uint16_t scaleY = 1000, uint16_t mappingMode = 8) {
    std::vector<uint8_t> header(40, 0);
    Put16(header, 0, mappingMode);
    // One inch, 1440 twips, becomes 1440 * 127 / 72 = 2540.
    Put16(header, 2, static_cast<uint16_t>(widthTwips * 127 / 72));  // extents in 0.01 mm
    Put16(header, 4, static_cast<uint16_t>(heightTwips * 127 / 72));
    Put16(header, 10, widthTwips);
    Put16(header, 12, heightTwips);
    Put16(header, 30, 40);
    Put32(header, 32, static_cast<uint32_t>(data.size()));
    // Scales are in thousandths: 1000 keeps the natural size, 500 halves it.
    Put16(header, 36, scaleX);
    Put16(header, 38, scaleY);
    std::string bytes(header.begin(), header.end());
    bytes.append(data.begin(), data.end());
    // No line end follows the data; the paragraph run recorded below is what ends the picture.
    AddText(TWriCharFormat{}, bytes);
    TWriParFormat format;
    format.kind = kPictureParagraph;
    m_paraRuns.push_back({Position(), ParagraphBytes(format)});
    if (mappingMode == 0xE3 || mappingMode == 0xE4) m_hasObjects = true;
  }

  std::vector<uint8_t> Build() {
    const uint32_t textEnd = Position();
    std::vector<uint8_t> file(kPage, 0);
    file.insert(file.end(), m_text.begin(), m_text.end());
    // Rounds up to a whole page: 6 bytes of text give 134, padded to 256. A last page that is
    // exactly full gets no extra one.
    file.resize((file.size() + kPage - 1) / kPage * kPage, 0);
    WriteRunPages(file, m_charRuns);
    // The parts append whole pages, so the size divides exactly. Six bytes of text and no fonts
    // put character runs on page 2, paragraph runs on 3 and the section on 4 and 5, which makes 6
    // pages.
    const size_t paraPage = file.size() / kPage;
    WriteRunPages(file, m_paraRuns);
    const size_t sectionPage = file.size() / kPage;
    WriteSectionPages(file, textEnd);
    const size_t fontPage = file.size() / kPage;
    WriteFontTable(file);
    const size_t pageCount = file.size() / kPage;
    Put16(file, 0, m_hasObjects ? 0xBE32 : 0xBE31);
    Put16(file, 4, 0xAB00);
    // This is a file position that counts the header page, not the length of the text.
    Put32(file, 14, textEnd);
    Put16(file, 18, static_cast<uint16_t>(paraPage));
    Put16(file, 20, static_cast<uint16_t>(sectionPage));  // no footnotes
    Put16(file, 22, static_cast<uint16_t>(sectionPage));
    Put16(file, 24, static_cast<uint16_t>(sectionPage + 1));
    Put16(file, 26, static_cast<uint16_t>(fontPage));  // no page table
    // Without fonts WriteFontTable appends nothing, so this number equals the page count.
    Put16(file, 28, static_cast<uint16_t>(m_fonts.empty() ? pageCount : fontPage));
    Put16(file, 96, static_cast<uint16_t>(pageCount));
    // The header gets no field for this page; it follows from the text end, rounded up to a page.
    m_charPage = textEnd / kPage + (textEnd % kPage != 0);
    m_paraPage = paraPage;
    m_fontPage = fontPage;
    return file;
  }

  // Where Build put the parts, for tests that damage them.
  size_t CharPage() const { return m_charPage; }
  size_t ParaPage() const { return m_paraPage; }
  size_t FontPage() const { return m_fontPage; }

 private:
  // A run starts where the entry before it ends, the first one at byte 128; the end is an
  // exclusive file position.
  struct TRunEntry {
    uint32_t end;
    std::vector<uint8_t> properties;  // empty: the default properties
  };

  uint32_t Position() const { return static_cast<uint32_t>(kPage + m_text.size()); }

  void AddText(const TWriCharFormat& format, const std::string& bytes) {
    m_text += bytes;
    std::vector<uint8_t> properties = CharacterBytes(format);
    // Compares the written bytes, not the formats, so neighbours that would be written alike
    // become one run. Paragraph runs are not merged this way.
    if (!m_charRuns.empty() && m_charRuns.back().properties == properties) {
      m_charRuns.back().end = Position();
    } else {
      m_charRuns.push_back({Position(), std::move(properties)});
    }
  }

  // The bytes up to the last one that differs from the defaults.
  static std::vector<uint8_t> Trimmed(std::vector<uint8_t> bytes, const std::vector<uint8_t>& defaults) {
    // Stops at one byte, because an empty vector means no properties at all. Bold in font 0 is {1,
    // 1, 0x18, 0, 0, 0} and becomes {1, 1}.
    size_t length = bytes.size();
    while (length > 1 && bytes[length - 1] == defaults[length - 1]) --length;
    bytes.resize(length);
    return bytes;
  }

  static std::vector<uint8_t> CharacterBytes(const TWriCharFormat& format) {
    if (format.font < 0) return {};
    const std::vector<uint8_t> defaults = {1, 0, 0x18, 0, 0, 0};
    std::vector<uint8_t> bytes = defaults;
    // The low six bits of the font number sit above the two style bits: bold in font 1 gives 1 | 1
    // << 2 = 5.
    bytes[1] = static_cast<uint8_t>((format.bold ? 1 : 0) | (format.italic ? 2 : 0) | (format.font & 0x3F) << 2);
    bytes[2] = static_cast<uint8_t>(format.halfPoints);
    bytes[3] = format.underline ? 1 : 0;
    // The upper three bits of the font number, so 511 is the highest: font 70 is stored as 6 in
    // byte 1 and 1 here.
    bytes[4] = static_cast<uint8_t>(format.font >> 6 & 7);
    bytes[5] = static_cast<uint8_t>(format.raise);
    return Trimmed(bytes, defaults);
  }

  static std::vector<uint8_t> ParagraphBytes(const TWriParFormat& format) {
    // 22 bytes before the tab stops, then 14 stops of 4 bytes.
    std::vector<uint8_t> defaults(78, 0);
    defaults[0] = 0x3D;
    defaults[2] = 0x1E;
    defaults[10] = 0xF0;
    std::vector<uint8_t> bytes = defaults;
    bytes[1] = static_cast<uint8_t>(format.alignment);
    // Negative indents are stored in two's complement: -360 becomes 0xFE98.
    Put16(bytes, 4, static_cast<uint16_t>(format.rightIndent));
    Put16(bytes, 6, static_cast<uint16_t>(format.leftIndent));
    Put16(bytes, 8, static_cast<uint16_t>(format.firstIndent));
    Put16(bytes, 10, format.lineSpacing);
    bytes[16] = format.kind;
    for (size_t i = 0; i < format.tabs.size() && i < 14; ++i) {
      Put16(bytes, 22 + 4 * i, format.tabs[i].position);
      bytes[24 + 4 * i] = format.tabs[i].decimal ? 3 : 0;
    }
    return Trimmed(bytes, defaults);
  }

  // Entries from the front of each page, properties from its back; a page full of either
  // continues on the next.
  static void WriteRunPages(std::vector<uint8_t>& file, const std::vector<TRunEntry>& runs) {
    uint32_t first = kPage;
    size_t i = 0;
    while (i < runs.size()) {
      std::vector<uint8_t> page(kPage, 0);
      Put32(page, 0, first);
      size_t propertiesAt = 127;
      // Properties already on this page, for runs to share. It starts empty on each page because
      // the offsets count within one page.
      std::vector<std::pair<std::vector<uint8_t>, size_t>> placed;
      size_t count = 0;
      while (i < runs.size()) {
        const TRunEntry& run = runs[i];
        uint16_t offset = 0xFFFF;
        if (!run.properties.empty()) {
          auto same =
              std::find_if(placed.begin(), placed.end(), [&](const auto& p) { return p.first == run.properties; });
          if (same != placed.end()) {
            offset = static_cast<uint16_t>(same->second - 4);
          } else {
            const size_t need = run.properties.size() + 1;
            // New properties need room beside their own entry. On break the run is not consumed
            // and opens the next page, where even the longest properties, 78 bytes and a length
            // byte, fit.
            if (4 + (count + 1) * 6 + need > propertiesAt) break;
            propertiesAt -= need;
            page[propertiesAt] = static_cast<uint8_t>(run.properties.size());
            std::copy(run.properties.begin(), run.properties.end(),
                      page.begin() + static_cast<std::ptrdiff_t>(propertiesAt) + 1);
            placed.emplace_back(run.properties, propertiesAt);
            // Offsets count from byte 4, after the first position: one property byte puts its
            // length at 125, so the offset is 121.
            offset = static_cast<uint16_t>(propertiesAt - 4);
          }
        } else if (4 + (count + 1) * 6 > propertiesAt) {
          break;
        }
        Put32(page, 4 + count * 6, run.end);
        Put16(page, 8 + count * 6, offset);
        ++count;
        // The next page begins with this position, so the pages cover the text without a gap.
        first = run.end;
        ++i;
      }
      page[127] = static_cast<uint8_t>(count);
      file.insert(file.end(), page.begin(), page.end());
    }
  }

  // A section of letter paper with one-inch and 1.25-inch margins, and the table that gives it
  // the whole text.
  static void WriteSectionPages(std::vector<uint8_t>& file, uint32_t textEnd) {
    std::vector<uint8_t> section(kPage, 0);
    section[0] = 22;
    // Pairs of byte offset and twips. The text area must agree with paper and margins: 15840 - 2 *
    // 1440 = 12960 high, 12240 - 2 * 1800 = 8640 wide.
    const std::pair<size_t, uint16_t> values[] = {{3, 15840}, {5, 12240}, {9, 1440}, {11, 12960},
                                                  {13, 1800}, {15, 8640}, {19, 720}, {21, 14400}};
    for (const auto& [at, value] : values) Put16(section, at, value);
    std::vector<uint8_t> table(kPage, 0);
    Put16(table, 0, 2);
    Put16(table, 2, 2);
    // Positions in this table count from the start of the text, not of the file.
    Put32(table, 4, textEnd - kPage);
    // The section page is appended below at the present end of the file, so this must be read
    // before the insert.
    Put32(table, 10, static_cast<uint32_t>(file.size()));
    Put32(table, 14, textEnd - kPage + 1);
    Put32(table, 20, 0xFFFFFFFF);
    file.insert(file.end(), section.begin(), section.end());
    file.insert(file.end(), table.begin(), table.end());
  }

  void WriteFontTable(std::vector<uint8_t>& file) const {
    if (m_fonts.empty()) return;
    std::vector<uint8_t> page(kPage, 0);
    Put16(page, 0, static_cast<uint16_t>(m_fonts.size()));
    // The count stands on the first page alone; on later pages the entries start at 0.
    size_t at = 2;
    for (const auto& [family, name] : m_fonts) {
      const size_t length = 1 + name.size() + 1;
      // Keeps two bytes free for the marker after the last entry: 0xFFFF for more on the next
      // page, 0 for the end. A name can have at most 122 bytes, as 2 + 124 + 2 fills a page.
      if (at + 2 + length + 2 > kPage) {
        Put16(page, at, 0xFFFF);
        file.insert(file.end(), page.begin(), page.end());
        page.assign(kPage, 0);
        at = 0;
      }
      Put16(page, at, static_cast<uint16_t>(length));
      page[at + 2] = family;
      // The zero that ends the name is already there, since the page was filled with zeros.
      std::copy(name.begin(), name.end(), page.begin() + static_cast<std::ptrdiff_t>(at) + 3);
      at += 2 + length;
    }
    Put16(page, at, 0);
    file.insert(file.end(), page.begin(), page.end());
  }

  std::string m_text;
  std::vector<TRunEntry> m_charRuns;
  std::vector<TRunEntry> m_paraRuns;
  std::vector<std::pair<uint8_t, std::string>> m_fonts;
  bool m_hasObjects = false;
  size_t m_charPage = 0;
  size_t m_paraPage = 0;
  size_t m_fontPage = 0;
};

}  // namespace writest
