/*
 * Turns the raw bytes of a style sheet into styles in two lists. The scan splits the sheet into
 * records, creates the empty styles of one kind, and only then reads names, bases and formats into
 * them, since a base is looked up in the list and may stand later in the sheet. Paragraph styles
 * come first; character styles follow and are flattened along their base chains. The records keep
 * pointers to styles that the lists own. If the document's list is still empty at the end, it gets
 * a built-in style.
 */
#include "formats/word/WordStyleSheet.h"

#include <memory>
#include <optional>
#include <vector>

#include "base/FormatRecords.h"
#include "base/StyleNames.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/Document.h"
#include "formats/word/WordPropertyModifiers.h"
#include "platform/CodePage.h"
#include "platform/Utf.h"

namespace {

constexpr uint32_t kNoBaseStyle = 4095;
constexpr uint32_t kUserStyleId = 4094;
constexpr int32_t kLastBuiltInId = 90;
constexpr uint32_t kParagraphStyle = 1;
constexpr uint32_t kCharacterStyle = 2;

// Reads a little-endian word; a position past the end gives 0, so a header or record that is cut
// short yields zeros.
uint32_t Word(std::span<const uint8_t> bytes, size_t at) {
  return at + 2 <= bytes.size() ? (bytes[at] | uint32_t{bytes[at + 1]} << 8) : 0;
}

// One non-empty style record of the sheet and what its fixed part says.
struct TStyleRecord {
  // Empty records are counted too, because other records name their base and next style by this
  // index.
  int32_t fileIndex = 0;
  std::span<const uint8_t> bytes;  // the record without its length word
  uint32_t builtInId = kUserStyleId;
  uint32_t kind = 0;
  uint32_t base = kNoBaseStyle;
  uint32_t next = 0;
  // Null until CreateStyles has run for the record's kind, and for good when the kind is neither
  // paragraph nor character.
  TStyle* style = nullptr;
};

class TStyleSheetScan {
 public:
  TStyleSheetScan(TWordFormatContext& context, std::span<const uint8_t> sheet) : m_context(context), m_sheet(sheet) {}

  void Read();

 private:
  void ScanRecords();
  void CreateStyles(TStyleList& list, uint32_t kind);
  std::u16string ReadName(const TStyleRecord& record, size_t& at) const;
  void ReadParagraphStyle(TStyleRecord& record);
  void ReadCharacterPart(const TStyleRecord& record, size_t at, TStyle& style);
  std::optional<std::span<const uint8_t>> Part(const TStyleRecord& record, size_t& at) const;

  TWordFormatContext& m_context;
  std::span<const uint8_t> m_sheet;
  size_t m_fixedSize = 0;
  uint32_t m_defaultFont = 0;
  std::vector<TStyleRecord> m_records;
};

void TStyleSheetScan::ScanRecords() {
  const size_t headerSize = Word(m_sheet, 0);
  const uint32_t count = Word(m_sheet, 2);
  m_fixedSize = Word(m_sheet, 4);
  m_defaultFont = Word(m_sheet, 14);
  // The header size leaves out its own word: with a size of 18, the first record's length word
  // lies at 20.
  size_t at = headerSize + 2;
  for (uint32_t i = 0; i < count && at + 2 <= m_sheet.size(); ++i) {
    const size_t length = Word(m_sheet, at);
    // A record that runs past the sheet ends the scan; those already collected stay in use.
    if (at + 2 + length > m_sheet.size()) return;
    if (length != 0) {
      TStyleRecord record;
      record.fileIndex = static_cast<int32_t>(i);
      record.bytes = m_sheet.subspan(at + 2, length);
      record.builtInId = Word(record.bytes, 0) & 0x0FFF;
      // The low four bits are the kind and the upper twelve the base: 0x0021 is kind 1 on base 2,
      // and 0xFFF1 is kind 1 without a base.
      record.kind = Word(record.bytes, 2) & 0x000F;
      record.base = Word(record.bytes, 2) >> 4;
      record.next = Word(record.bytes, 4) >> 4;
      m_records.push_back(record);
    }
    at += 2 + length;
  }
}

void TStyleSheetScan::CreateStyles(TStyleList& list, uint32_t kind) {
  for (TStyleRecord& record : m_records) {
    if (record.kind != kind) continue;
    auto style = std::make_unique<TStyle>(list);
    style->FileNumber = record.fileIndex;
    style->IsCharStyle = kind == kCharacterStyle;
    // Ids from 91 up leave BuiltInId untouched, just like the user style id.
    if (record.builtInId != kUserStyleId && static_cast<int32_t>(record.builtInId) <= kLastBuiltInId)
      style->BuiltInId = static_cast<int32_t>(record.builtInId);
    record.style = &list.AddStyle(std::move(style));
  }
}

// The name after the fixed part; at moves past it to the next even position.
std::u16string TStyleSheetScan::ReadName(const TStyleRecord& record, size_t& at) const {
  const auto bytes = record.bytes;
  // For a fixed part of 10 bytes and a six-letter Word 97 name, at goes to 12 past the count, 24
  // past the letters and 26 past the null.
  at = m_fixedSize;
  std::u16string name;
  if (m_context.Version == TWordVersion::Word97) {
    const size_t count = Word(bytes, at);
    at += 2;
    for (size_t c = 0; c < count && at + 2 <= bytes.size(); ++c, at += 2) name.push_back(static_cast<char16_t>(Word(bytes, at)));
    at += 2;  // the terminating null
  } else {
    const size_t count = at < bytes.size() ? bytes[at] : 0;
    ++at;
    const size_t available = at < bytes.size() ? std::min(count, bytes.size() - at) : 0;
    name = platform::DecodeCodePage(std::string_view(reinterpret_cast<const char*>(bytes.data()) + at, available), 1252);
    // Moves by the stated count even if the record holds fewer bytes, so that Part then finds at
    // beyond the end and returns nothing.
    at += count + 1;
  }
  at += at & 1;
  return name;
}

// A part of the record: a 16-bit length and that many bytes, followed by an even position.
std::optional<std::span<const uint8_t>> TStyleSheetScan::Part(const TStyleRecord& record, size_t& at) const {
  if (at + 2 > record.bytes.size()) return std::nullopt;
  const size_t length = Word(record.bytes, at);
  at += 2;
  // The first check keeps at within the record, so this subtraction cannot wrap.
  if (length > record.bytes.size() - at) return std::nullopt;
  const auto part = record.bytes.subspan(at, length);
  at += length;
  at += at & 1;
  return part;
}

// A built-in id decides both names and the file's own name is ignored; otherwise both come from
// the file, cut at the comma.
void ApplyName(TStyle& style, const std::u16string& fileName) {
  if (style.BuiltInId >= 0) {
    style.Name = platform::Utf8ToUtf16(BuiltInStyleName(style.BuiltInId));
    style.DisplayName = platform::Utf8ToUtf16(BuiltInStyleDisplayName(style.BuiltInId));
    return;
  }
  style.Name = WordStyleName(fileName);
  style.DisplayName = style.Name;
}

void TStyleSheetScan::ReadCharacterPart(const TStyleRecord& record, size_t at, TStyle& style) {
  const auto part = Part(record, at);
  if (!part) return;
  TWordChp chp;
  ApplyWordChpx(m_context, *part, chp);
  // Stores unset values as well, which wipes what an earlier pass left here. Defaults must
  // therefore be filled in after this call.
  for (int n = 0; n < kCharPropCount; ++n) {
    int32_t value = chp[static_cast<size_t>(n)];
    // A style's "as the base" is no value of its own; its "opposite" is resolved along the chain.
    if (IsWordToggleProp(n) && value == kWordToggleStyle) value = kUnsetProp;
    style.CharProps[static_cast<size_t>(n)] = value;
  }
}

// Runs twice for each record, so it builds the format from cleared properties instead of adding to
// the style's present ones.
void TStyleSheetScan::ReadParagraphStyle(TStyleRecord& record) {
  TStyle& style = *record.style;
  const TStyleList& styles = *style.Owner;
  style.BaseIndex = record.base == kNoBaseStyle ? -1 : StyleIndexById(styles, static_cast<int32_t>(record.base));
  // Still an index of the sheet, not a list position, until Read calls ResolveNextStyles.
  style.NextIndex = static_cast<int32_t>(record.next);
  size_t at = 0;
  ApplyName(style, ReadName(record, at));

  TWordPap pap;
  ClearParProps(pap.format);
  // StyleBase is set only while this style's paragraph part is applied, and goes back to -1
  // afterwards.
  m_context.StyleBase = style.BaseIndex;
  if (styles.IsValidIndex(style.BaseIndex)) {
    // The base's tabs must be in place before the modifiers are applied, as these change the tab
    // table they find.
    CopyParProp(pap.format, ppTabTable, styles[style.BaseIndex].ParFormat);
  } else {
    SetParProp(pap.format, ppWidowControl, kWordBaseStyleWidowControl);
  }
  if (const auto part = Part(record, at)) ApplyWordPapx(m_context, *part, pap, TWordParMode::Style);
  m_context.StyleBase = -1;
  style.ParFormat = pap.format;
  ReadCharacterPart(record, at, style);
  if (style.BaseIndex < 0 && style.CharProps[cpSize] == kUnsetProp) style.CharProps[cpSize] = kWordBaseStyleSize;
}

void TStyleSheetScan::Read() {
  ScanRecords();
  TStyleList& styles = m_context.Load.Doc.Styles();
  TStyleList& charStyles = *m_context.Load.SourceStyles;
  styles.Clear();
  CreateStyles(styles, kParagraphStyle);
  // Twice: a style's tabs start from its base's, which may come later in the sheet.
  for (int pass = 0; pass < 2; ++pass) {
    for (TStyleRecord& record : m_records) {
      if (record.kind == kParagraphStyle) ReadParagraphStyle(record);
    }
  }
  // Waits for both passes, since each would reset the font to unset. Only styles without a base
  // need it; a font index beyond the font list is ignored.
  for (int i = 0; i < styles.Count(); ++i) {
    TStyle& style = styles[i];
    if (style.BaseIndex < 0 && style.CharProps[cpFont] == kUnsetProp && m_defaultFont < m_context.Fonts.size())
      style.CharProps[cpFont] = static_cast<int32_t>(m_context.Fonts[m_defaultFont].record);
  }

  CreateStyles(charStyles, kCharacterStyle);
  // One pass is enough here: a character style copies nothing from its base while it is read.
  for (TStyleRecord& record : m_records) {
    if (record.kind != kCharacterStyle) continue;
    TStyle& style = *record.style;
    style.BaseIndex = record.base == kNoBaseStyle ? -1 : StyleIndexById(charStyles, static_cast<int32_t>(record.base));
    size_t at = 0;
    ApplyName(style, ReadName(record, at));
    ReadCharacterPart(record, at, style);
  }
  // Results are stored only after the loop, so that each chain is resolved from the styles' own
  // values and not from ones already flattened.
  std::vector<TCharProps> resolved;
  for (int i = 0; i < charStyles.Count(); ++i) {
    TCharProps props = charStyles[i].CharProps;
    if (charStyles[i].BaseIndex >= 0) {
      ResolveStyleFormats(charStyles[i], &props, nullptr, TResolveFlags::StartUnset | TResolveFlags::KeepLanguage);
    }
    resolved.push_back(props);
  }
  for (int i = 0; i < charStyles.Count(); ++i) charStyles[i].CharProps = resolved[static_cast<size_t>(i)];

  ResolveNextStyles(m_context.Load);
  ResolveStyleToggles(m_context.Load);
  m_context.Load.StylesAreFull = false;
}

}  // namespace

std::u16string WordStyleName(std::u16string_view name) {
  // The search starts at index 1, so "Title,T1" becomes "Title" while a leading comma stays part
  // of the name.
  const size_t comma = name.find(u',', 1);
  return std::u16string(comma == std::u16string_view::npos ? name : name.substr(0, comma));
}

void ReadWordStyleSheet(TWordFormatContext& context, std::span<const uint8_t> styleSheet) {
  if (!styleSheet.empty()) TStyleSheetScan(context, styleSheet).Read();
  TStyleList& styles = context.Load.Doc.Styles();
  // Also reached when the sheet holds character styles only, since those go into the other list.
  if (styles.Count() == 0) {
    const TStyleList builtIn(TStyleListContents::BuiltIn);
    styles.AddStyle(std::make_unique<TStyle>(styles, builtIn[0]));
  }
}
