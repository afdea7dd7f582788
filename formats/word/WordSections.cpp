/*
 * Turns a section table and its modifiers into page and column settings of the document.
 * TWordSectionTable reads the boundaries and the place of each section's modifiers; Properties
 * builds a TWordSep by running those modifiers, then the piece's, through
 * ApplyWordSectionModifier, which looks the opcode up in kSectionModifiers. ApplyWordSepToSection
 * copies the record into a TSection but leaves the break type alone, so ApplyWordBreakKind is a
 * separate call. The table keeps only a view of the word stream, whose bytes must outlive it.
 */
#include "formats/word/WordSections.h"

#include <algorithm>

#include "document/model/Section.h"
#include "formats/word/WordPropertyModifiers.h"
#include "platform/ByteOrder.h"

namespace {

constexpr uint32_t kNoModifiers = 0xFFFFFFFF;
constexpr size_t kSectionDescriptorSize = 12;
constexpr int32_t kPortrait = 1;

// Tells how operand bytes are read: FF FF is -1 as Signed16 and 65535 as Unsigned16. ColumnWidth
// and ColumnSpace write to the columns, not to a slot.
enum class TOperand : uint8_t { Byte, Unsigned16, Signed16, ColumnCount, ColumnWidth, ColumnSpace };

struct TSectionModifier {
  uint16_t word6;
  uint16_t word97;  // 0: the modifier is Word 6's only
  int slot;
  TOperand operand;
};

// One row serves both versions, and opcode 0 marks the version that lacks the modifier. The slot 0
// in the rows of column width and space does not mean wsOrientation: it is not read for those
// operand kinds.
constexpr TSectionModifier kSectionModifiers[] = {
    {162, 0x301D, wsOrientation, TOperand::Byte},
    {164, 0xB01F, wsPageWidth, TOperand::Unsigned16},
    {165, 0xB020, wsPageHeight, TOperand::Unsigned16},
    {166, 0xB021, wsMarginLeft, TOperand::Signed16},
    {167, 0xB022, wsMarginRight, TOperand::Signed16},
    {168, 0x9023, wsMarginTop, TOperand::Signed16},
    {169, 0x9024, wsMarginBottom, TOperand::Signed16},
    {156, 0xB017, wsHeaderDistance, TOperand::Unsigned16},
    {157, 0xB018, wsFooterDistance, TOperand::Unsigned16},
    {143, 0x300A, wsTitlePage, TOperand::Byte},
    {153, 0, wsHeaderPresence, TOperand::Byte},
    {144, 0x500B, wsColumnCount, TOperand::ColumnCount},
    {142, 0x3009, wsBreakKind, TOperand::Byte},
    {138, 0x3005, wsEvenlySpaced, TOperand::Byte},
    {145, 0x900C, wsColumnSpacing, TOperand::Signed16},
    {158, 0x3019, wsLineBetween, TOperand::Byte},
    {147, 0x300E, wsPageNumberFormat, TOperand::Byte},
    {161, 0x501C, wsPageNumberStart, TOperand::Unsigned16},
    {150, 0x3011, wsRestartPageNumbers, TOperand::Byte},
    {151, 0x3012, wsEndnotesAtSectionEnd, TOperand::Byte},
    {152, 0x3013, wsLineNumberRestart, TOperand::Byte},
    {154, 0x5015, wsLineNumberCountBy, TOperand::Unsigned16},
    {155, 0x9016, wsLineNumberDistance, TOperand::Signed16},
    {160, 0x501B, wsLineNumberStart, TOperand::Unsigned16},
    {136, 0xF203, 0, TOperand::ColumnWidth},
    {137, 0xF204, 0, TOperand::ColumnSpace},
    {0, 0x303B, wsFootnotePosition, TOperand::Byte},
    {0, 0x5040, wsFootnoteFormat, TOperand::Unsigned16},
    {0, 0x503F, wsFootnoteStart, TOperand::Unsigned16},
    {0, 0x303C, wsFootnoteRestart, TOperand::Byte},
    {0, 0x5042, wsEndnoteFormat, TOperand::Unsigned16},
    {0, 0x5041, wsEndnoteStart, TOperand::Unsigned16},
    {0, 0x303E, wsEndnoteRestart, TOperand::Byte},
};

bool IsSet(int32_t value) { return value != kWordUnsetValue; }

// Replaces a value outside the range instead of moving it to the nearer end: 101 in a range of 0
// to 100 gives otherwise, not 100.
int32_t InRange(int32_t value, int32_t low, int32_t high, int32_t otherwise) {
  return value >= low && value <= high ? value : otherwise;
}

}  // namespace

void ApplyWordSectionModifier(TWordVersion version, uint16_t opcode, std::span<const uint8_t> operand, TWordSep& sep) {
  const bool word6 = version == TWordVersion::Word6;
  const auto found = std::find_if(std::begin(kSectionModifiers), std::end(kSectionModifiers), [&](const TSectionModifier& m) {
    // The test for 0 keeps an opcode 0 in the file from matching a row that has no modifier for
    // this version.
    return word6 ? m.word6 != 0 && m.word6 == opcode : m.word97 != 0 && m.word97 == opcode;
  });
  if (found == std::end(kSectionModifiers)) return;
  const auto u16 = [&](size_t at) { return operand.size() >= at + 2 ? platform::ReadU16LE(operand.data() + at) : uint16_t{0}; };
  switch (found->operand) {
    case TOperand::Byte:
      if (!operand.empty()) sep.slots[static_cast<size_t>(found->slot)] = operand[0];
      return;
    case TOperand::Unsigned16:
      if (operand.size() >= 2) sep.slots[static_cast<size_t>(found->slot)] = u16(0);
      return;
    case TOperand::Signed16:
      if (operand.size() >= 2) sep.slots[static_cast<size_t>(found->slot)] = static_cast<int16_t>(u16(0));
      return;
    case TOperand::ColumnCount:
      // The file holds one less than the number of columns: 1 means two.
      if (operand.size() >= 2) sep.slots[wsColumnCount] = u16(0) + 1;
      return;
    case TOperand::ColumnWidth:
    case TOperand::ColumnSpace: {
      // The index byte reaches 255; a section holds 64 columns.
      if (operand.size() < 3 || operand[0] >= kWordSepColumns) return;
      TWordSepColumn& column = sep.columns[operand[0]];
      (found->operand == TOperand::ColumnWidth ? column.width : column.spaceAfter) = static_cast<int16_t>(u16(1));
      return;
    }
  }
}

TWordSectionTable::TWordSectionTable(TWordVersion version, std::span<const uint8_t> plcfSed, std::span<const uint8_t> wordStream)
    : m_version(version), m_wordStream(wordStream) {
  // One section needs two positions and a 12-byte descriptor, 20 bytes in all; with less the table
  // stays empty. 36 bytes give (36 - 4) / 16 = 2 sections: three positions, then descriptors from
  // byte 12, whose modifier positions are read at 14 and 26.
  if (plcfSed.size() < 4 + 16) return;
  const size_t count = (plcfSed.size() - 4) / 16;
  for (size_t i = 0; i <= count; ++i) m_cps.push_back(platform::ReadU32LE(plcfSed.data() + 4 * i));
  const size_t descriptors = 4 * (count + 1);
  for (size_t i = 0; i < count; ++i)
    m_descriptors.push_back(platform::ReadU32LE(plcfSed.data() + descriptors + kSectionDescriptorSize * i + 2));
}

int32_t TWordSectionTable::SectionAt(uint32_t cp) const {
  // m_cps[i] is the end of section i - 1 and lies outside it: with 0, 100, 250, position 99 is in
  // section 0, 100 in section 1, and 300 falls to the last, 1. An empty table gives -1.
  for (size_t i = 1; i < m_cps.size(); ++i)
    if (cp < m_cps[i]) return static_cast<int32_t>(i - 1);
  return Count() - 1;
}

bool TWordSectionTable::EndsAt(uint32_t cp) const {
  // The first position is a start, not an end, and is skipped; with 0, 100, 250 a section ends at
  // cp 99, since 99 + 1 is a boundary.
  return std::find(m_cps.begin() + (m_cps.empty() ? 0 : 1), m_cps.end(), cp + 1) != m_cps.end();
}

TWordSep TWordSectionTable::Properties(int32_t i, std::span<const uint8_t> pieceModifiers) const {
  const auto& defaults = WordFormatDefaults().section;
  TWordSep sep;
  sep.slots = defaults;
  // With no sections i becomes -1, and the record is the defaults plus the piece's modifiers.
  if (i < 0 || i >= Count()) i = Count() - 1;
  const TWordVersion version = m_version;
  const auto apply = [&](std::span<const uint8_t> modifiers) {
    ForEachWordModifier(version, modifiers, [&](const TWordModifier& m) { ApplyWordSectionModifier(version, m.opcode, m.operand, sep); });
  };
  const uint32_t position = i >= 0 ? m_descriptors[static_cast<size_t>(i)] : kNoModifiers;
  // The sum is taken in 64 bits, so a position near the top of 32 bits cannot wrap and pass the
  // test.
  if (position != kNoModifiers && static_cast<uint64_t>(position) + 2 <= m_wordStream.size()) {
    const size_t length = platform::ReadU16LE(m_wordStream.data() + position);
    const size_t available = std::min<size_t>(length, m_wordStream.size() - position - 2);
    // The section's own modifiers run on slots marked unset, and those still unset afterwards take
    // the defaults. The columns start at 0 and have no defaults to fall back on.
    sep.slots.fill(kWordUnsetValue);
    apply(m_wordStream.subspan(position + 2, available));
    for (size_t slot = 0; slot < sep.slots.size(); ++slot)
      if (!IsSet(sep.slots[slot])) sep.slots[slot] = defaults[slot];
  }
  apply(pieceModifiers);
  return sep;
}

void ApplyWordSepToSection(const TWordSep& sep, const TSection& firstSection, TSection& section) {
  const auto& s = sep.slots;
  TPageSettings& page = section.pageSettings;
  page.orientation = s[wsOrientation] != kPortrait ? 1 : 0;
  page.pageWidth = s[wsPageWidth];
  page.pageHeight = s[wsPageHeight];
  page.marginLeft = s[wsMarginLeft];
  page.marginRight = s[wsMarginRight];
  page.marginTop = s[wsMarginTop];
  page.marginBottom = s[wsMarginBottom];
  page.headerDistance = s[wsHeaderDistance];
  page.footerDistance = s[wsFooterDistance];
  page.differentFirstPage = s[wsTitlePage] != 0 ? 1 : 0;
  page.endnotesNotHere = s[wsEndnotesAtSectionEnd] != 0 ? 0 : 1;
  // Derived, so it has to follow the width and both margins: 12000 - 1500 - 1500 gives 9000.
  page.textWidth = page.pageWidth - page.marginLeft - page.marginRight;
  TSectionFormat& format = section.format;
  // The clamp also bounds the resize below, which cuts the 64 pushed columns and never adds one.
  format.columnCount = std::clamp(s[wsColumnCount], 1, kWordSepColumns);
  format.equalWidth = s[wsEvenlySpaced] != 0 ? 1 : 0;
  format.columnGap = s[wsColumnSpacing];
  format.columns.clear();
  for (const TWordSepColumn& column : sep.columns) format.columns.push_back({column.width, column.spaceAfter});
  format.columns.resize(static_cast<size_t>(format.columnCount));
  format.lineBetween = s[wsLineBetween] != 0 ? 1 : 0;
  section.pageNumberFormat = static_cast<uint8_t>(MapWordPageNumberFormat(s[wsPageNumberFormat]));
  section.pageNumberStart = s[wsRestartPageNumbers] != 0 ? s[wsPageNumberStart] : -1;
  // Both note records are copied whole first; take then overwrites just the settings whose slots
  // are set.
  section.footnotes = firstSection.footnotes;
  section.endnotes = firstSection.endnotes;
  const auto take = [&](int slot, auto& target) {
    if (IsSet(s[static_cast<size_t>(slot)])) target = static_cast<std::remove_reference_t<decltype(target)>>(s[static_cast<size_t>(slot)]);
  };
  take(wsFootnotePosition, section.footnotes.placement);
  take(wsFootnoteFormat, section.footnotes.numberFormat);
  take(wsFootnoteStart, section.footnotes.startNumber);
  take(wsFootnoteRestart, section.footnotes.restart);
  take(wsEndnoteFormat, section.endnotes.numberFormat);
  take(wsEndnoteStart, section.endnotes.startNumber);
  take(wsEndnoteRestart, section.endnotes.restart);
  TLineNumbering& lines = section.lineNumbering;
  lines.countBy = InRange(s[wsLineNumberCountBy], 0, 100, 0);
  lines.restart = static_cast<uint8_t>(std::clamp(s[wsLineNumberRestart], 0, 2));
  lines.distance = InRange(s[wsLineNumberDistance], 0, 31680, 0);
  lines.start = InRange(s[wsLineNumberStart] + 1, 1, 32767, 1);
}

void ApplyWordBreakKind(int32_t breakKind, TSection& section) {
  switch (breakKind) {
    case 0: section.format.breakType = TSectionBreak::Continuous; return;
    case 2: section.format.breakType = TSectionBreak::NewPage; return;
    case 3: section.format.breakType = TSectionBreak::EvenPage; return;
    case 4: section.format.breakType = TSectionBreak::OddPage; return;
    default: return;
  }
}
