/*
 * Carries a Word file's document-wide settings, dates, statistics and descriptive properties into
 * TDoc. ReadWordDop decodes a fixed-offset settings record, applying its page and note fields to
 * the first section only. ReadWordDocumentProperties first takes the associated strings and then,
 * for Word 97 files, the property sets, so a value found in both ends up as the property set's.
 * The page, word and character counts are written by both entry points, and whichever runs later
 * decides them. Input that is missing or cannot be parsed leaves the document's existing values in
 * place.
 */
#include "formats/word/WordDocSettings.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "formats/word/WordStringTable.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/CompoundFile.h"
#include "platform/PropertySet.h"

namespace {

// Must stay above the highest offset read, the two bytes at 494, because the accessors of
// TDopBytes check no bounds.
constexpr size_t kDopSize = 500;
// The largest value 14 bits can hold: 0xFFFF >> 2.
constexpr int32_t kMaxNoteNumber = 16383;

// The settings record, zero past the bytes the file gives.
class TDopBytes {
 public:
  // A longer record is cut at kDopSize and a shorter one keeps the zeros of m_bytes, so callers
  // can read late fields without knowing the record's length.
  explicit TDopBytes(std::span<const uint8_t> dop) {
    std::copy_n(dop.begin(), std::min(dop.size(), kDopSize), m_bytes.begin());
  }
  uint8_t Byte(size_t at) const { return m_bytes[at]; }
  bool Bit(size_t at, int bit) const { return (m_bytes[at] >> bit & 1) != 0; }
  uint16_t U16(size_t at) const { return platform::ReadU16LE(m_bytes.data() + at); }
  uint32_t U32(size_t at) const { return platform::ReadU32LE(m_bytes.data() + at); }
  int32_t I32(size_t at) const { return static_cast<int32_t>(U32(at)); }

 private:
  std::array<uint8_t, kDopSize> m_bytes{};
};

// A 16-bit field of restart (bits 0-1) and start number (bits 2-15).
void ReadNoteNumbering(uint16_t field, TNoteOptions& notes) {
  notes.restart = static_cast<uint8_t>(field & 0x03);
  // A stored start of 0 becomes 1. For example, 0x0016 gives restart 2 and start number 5.
  notes.startNumber = std::clamp<int32_t>(field >> 2, 1, kMaxNoteNumber);
}

// The word at 54 holds the endnote placement in bits 0-1 for both versions. Word 6 also packs the
// number formats there, footnotes in bits 2-5 and endnotes in bits 6-9: 0x004B gives placement 3,
// footnote format 2 and endnote format 1. Word 97 has a separate 16-bit field for each format, of
// which the low byte is kept.
void ReadDopSection(const TDopBytes& dop, TWordVersion version, TSection& section) {
  section.pageSettings.facingPages = dop.Bit(0, 0) ? 1 : 0;
  section.pageSettings.mirrorMargins = dop.Bit(6, 5) ? 1 : 0;
  section.footnotes.placement = static_cast<uint8_t>(dop.Byte(0) >> 5 & 0x03);
  ReadNoteNumbering(dop.U16(2), section.footnotes);
  ReadNoteNumbering(dop.U16(52), section.endnotes);
  const uint16_t endnoteWord = dop.U16(54);
  section.endnotes.placement = static_cast<uint8_t>(endnoteWord & 0x03);
  if (version == TWordVersion::Word6) {
    section.footnotes.numberFormat = static_cast<uint8_t>(endnoteWord >> 2 & 0x0F);
    section.endnotes.numberFormat = static_cast<uint8_t>(endnoteWord >> 6 & 0x0F);
  } else {
    section.footnotes.numberFormat = static_cast<uint8_t>(dop.U16(492));
    section.endnotes.numberFormat = static_cast<uint8_t>(dop.U16(494));
  }
}

// A zero field means no date and leaves the present value alone. A nonzero field that forms no
// date becomes the current time through UnpackDateTime. Creation time is stored as Unix seconds,
// the other two as TDateTime.
void ReadDopDates(const TDopBytes& dop, TAutoDocProps& autoProps, TDoc& doc) {
  if (const uint32_t created = dop.U32(20); created != 0) {
    doc.creationTime = UnixSecondsFromLocalDateTime(UnpackDateTime(created));
  }
  if (const uint32_t modified = dop.U32(24); modified != 0) autoProps.revisionTime = UnpackDateTime(modified);
  if (const uint32_t printed = dop.U32(28); printed != 0) autoProps.printTime = UnpackDateTime(printed);
}

// ---- Property sets.

bool IsReadableCodePage(int codePage) {
  // A set in any other code page is dropped whole by ReadableSets, its numeric properties
  // included.
  return (codePage >= 1250 && codePage <= 1257) || codePage == platform::kCodePageUtf8;
}

// The whole text must be one number that fits 32 bits, otherwise the revision is 1: "12" gives 12,
// while "12a", " 3", "3000000000" and an empty text give 1.
int32_t RevisionFromText(const std::u16string& text) {
  std::string digits;
  for (const char16_t c : text) {
    // Checked before the narrowing cast, which would otherwise turn U+0131 into the digit 0x31.
    if (c > 0x7F) return 1;
    digits.push_back(static_cast<char>(c));
  }
  int32_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (error != std::errc() || end != digits.data() + digits.size() || digits.empty()) return 1;
  return value;
}

void ApplySummaryProperty(uint32_t id, const platform::TPropertyValue& value, int codePage, TDocProps& props) {
  TAutoDocProps& autoProps = props.autoProps;
  // The type is tested before the id, so a known id stored with an unexpected type is ignored
  // rather than misread.
  if (value.type == platform::TPropertyType::I4) {
    switch (id) {
      case 14: autoProps.pageCount = value.integer; break;
      case 15: autoProps.wordCount = value.integer; break;
      case 16: autoProps.charCount = value.integer; break;
      default: break;
    }
    return;
  }
  if (value.type != platform::TPropertyType::Lpstr) return;
  std::u16string text = platform::PropertyText(value, codePage);
  switch (id) {
    case 2: props.title = std::move(text); break;
    case 3: props.subject = std::move(text); break;
    case 4: props.author = std::move(text); break;
    case 5: props.keywords = std::move(text); break;
    case 6: props.comments = std::move(text); break;
    case 8:
      autoProps.lastSavedBy = std::move(text);
      // Set even when the text is empty, unlike in ReadWordAssocTexts, which skips empty strings.
      autoProps.lastSavedBySet = 1;
      break;
    case 9: autoProps.revisionNumber = RevisionFromText(text); break;
    default: break;
  }
}

// Ids have meaning only within their own set: 14 is the manager here but the page count in
// ApplySummaryProperty, so the two switches cannot be merged.
void ApplyDocSummaryProperty(uint32_t id, const platform::TPropertyValue& value, int codePage, TDocProps& props) {
  if (value.type != platform::TPropertyType::Lpstr) return;
  std::u16string text = platform::PropertyText(value, codePage);
  switch (id) {
    case 2: props.category = std::move(text); break;
    case 14: props.manager = std::move(text); break;
    case 15: props.company = std::move(text); break;
    default: break;
  }
}

// The sets of one property-set stream that carry the format id, in a code page that is read.
std::vector<platform::TPropertySet> ReadableSets(const platform::TCompoundFile& file, std::u16string_view streamName,
                                                 const platform::TFormatId& formatId) {
  std::vector<uint8_t> stream;
  if (file.ReadStream(streamName, stream) != platform::TCompoundStatus::Ok) return {};
  std::vector<platform::TPropertySet> sets;
  if (!platform::ReadPropertySets(stream, sets)) return {};
  // One stream can hold several sets, such as user-defined properties beside the standard ones,
  // whose ids must not reach the switches above.
  std::erase_if(sets, [&](const platform::TPropertySet& set) {
    return set.formatId != formatId || !IsReadableCodePage(set.codePage);
  });
  return sets;
}

}  // namespace

void ReadWordDop(std::span<const uint8_t> dop, TWordVersion version, TDoc& doc) {
  // An empty record changes nothing, whereas a short one still overwrites most fields with the
  // zeros that stand in for its absent bytes.
  if (dop.empty()) return;
  const TDopBytes bytes(dop);
  if (!doc.Sections().empty()) ReadDopSection(bytes, version, *doc.Sections().front());

  THyphenationSettings& hyphenation = doc.layoutState.hyphenation;
  hyphenation.automatic = bytes.Bit(5, 4);
  hyphenation.capitals = bytes.Bit(5, 3);
  hyphenation.zone = bytes.U16(14);
  hyphenation.consecutiveLimit = bytes.U16(16);
  // Zero keeps the document's present tab width.
  if (const uint16_t tabWidth = bytes.U16(10); tabWidth != 0) doc.defaultTabWidth = tabWidth;
  doc.fixedLanguage = bytes.U16(18);

  TAutoDocProps& autoProps = doc.properties.autoProps;
  ReadDopDates(bytes, autoProps, doc);
  autoProps.wordCount = bytes.I32(38);
  autoProps.charCount = bytes.I32(42);
  autoProps.pageCount = bytes.U16(46);
  if (version == TWordVersion::Word97) autoProps.charCountWithSpaces = bytes.I32(426);

  // Indexed by the two-bit stored mode, giving the program's own mode number.
  static constexpr uint8_t kZoomModes[] = {0, 3, 1, 2};
  const uint16_t view = bytes.U16(82);
  // Bits 3-11 hold the percentage and bits 12-13 the mode: 0x1320 gives zoom 100 and stored mode
  // 1, which maps to 3. A percentage outside the program's limits becomes 100.
  const int32_t zoom = view >> 3 & 0x1FF;
  doc.fileSettings.zoom = zoom >= kMinZoom && zoom <= kMaxZoom ? zoom : 100;
  doc.fileSettings.zoomMode = kZoomModes[view >> 12 & 0x03];
}

void ReadWordAssocTexts(std::span<const uint8_t> table, TWordVersion version, TDoc& doc) {
  if (table.empty()) return;
  TDocProps& props = doc.properties;
  TWordStringTable reader(table, version, platform::SystemAnsiCodePage());
  std::u16string text;
  for (int index = 0; reader.Next(text); ++index) {
    // The loop still advances the index here, which matters because a string's position alone
    // tells what it is.
    if (text.empty()) continue;
    switch (index) {
      case 2: props.title = text; break;
      case 3: props.subject = text; break;
      case 4: props.keywords = text; break;
      case 5: props.comments = text; break;
      case 6: props.author = text; break;
      case 7:
        props.autoProps.lastSavedBy = text;
        props.autoProps.lastSavedBySet = 1;
        break;
      default: break;
    }
  }
}

void ReadWordSummaryInformation(const platform::TCompoundFile& file, TDoc& doc) {
  TDocProps& props = doc.properties;
  for (const platform::TPropertySet& set :
       ReadableSets(file, u"\u0005SummaryInformation", platform::kSummaryInformationId)) {
    // Values are applied in the order of the set, so a repeated id would end with its last value.
    for (const auto& [id, value] : set.values) ApplySummaryProperty(id, value, set.codePage, props);
  }
  for (const platform::TPropertySet& set :
       ReadableSets(file, u"\u0005DocumentSummaryInformation", platform::kDocSummaryInformationId)) {
    for (const auto& [id, value] : set.values) ApplyDocSummaryProperty(id, value, set.codePage, props);
  }
}

void ReadWordDocumentProperties(std::span<const uint8_t> assocTexts, TWordVersion version,
                                const platform::TCompoundFile& file, TDoc& doc) {
  ReadWordAssocTexts(assocTexts, version, doc);
  // Has to follow the associated strings for the property sets to take precedence.
  if (version == TWordVersion::Word97) ReadWordSummaryInformation(file, doc);
}
