/*
 * Builds the document-wide parts of a Word file from the document model. The font table, the
 * settings record and the information texts are each put together in a buffer of their own and
 * then appended to the table stream, and the returned span tells where they landed. The two
 * summaries are returned as streams of their own instead. Text and NewSet belong together: one
 * stores UTF-8, the other declares it.
 */
#include "formats/word/WordPropertiesWriter.h"

#include <algorithm>
#include <string>

#include "base/DateTime.h"
#include "base/FontManager.h"
#include "base/Memory.h"
#include "document/model/DocView.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "formats/WriterFrame.h"
#include "formats/word/WordDefaults.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"
#include "platform/PropertySet.h"
#include "platform/Utf.h"

const char kWordApplicationName[] = "Corvanta Word Zozavadiz 4.4.0.0";

namespace {

constexpr size_t kFontRecordSize = 40;
// The record's first byte holds its size less one, so longer names cannot be told.
constexpr size_t kMaxFontNameLength = (255 - kFontRecordSize - 1) / 2;
constexpr int32_t kDopSize = 500;
// Revision marks shown on screen and in print, as Word's own documents say: other programs open
// a file without these bits with revisions hidden, and some then leave the notes of pages
// unnumbered.
constexpr uint8_t kDopShowRevisionMarks = 0x08 | 0x10;
constexpr size_t kAssocStringCount = 18;
constexpr size_t kMaxAssocLength = 256;

TWordTableSpan AppendTable(std::vector<uint8_t>& tableStream, const TMemory& bytes) {
  // The offset is the stream's length before the insertion, so the span has to be made first.
  const TWordTableSpan span{static_cast<uint32_t>(tableStream.size()), static_cast<uint32_t>(bytes.Length())};
  tableStream.insert(tableStream.end(), bytes.Data(), bytes.Data() + bytes.Length());
  return span;
}

void AppendFontRecord(const TRegFont& font, TMemory& out) {
  const std::u16string name = font.Name.substr(0, kMaxFontNameLength);
  // All writes through record come before the appends below, since a growing buffer may move.
  uint8_t* record = out.Extend(static_cast<int32_t>(kFontRecordSize));
  std::fill_n(record, kFontRecordSize, 0);
  // The record takes 40 bytes, two for each character and two for the closing zero, less one for
  // this byte: a name of 5 characters gives 51 for 52 bytes. The cut at 107 characters gives
  // exactly 255.
  record[0] = static_cast<uint8_t>(2 * name.size() + kFontRecordSize + 1);
  record[4] = static_cast<uint8_t>(font.Charset);
  out.AppendText(name);
  out.AppendWord(0);
}

uint16_t NoteNumbering(const TNoteOptions& notes) {
  // The restart rule takes the low two bits and the start number those above: rule 1 with start
  // number 3 gives 13.
  return static_cast<uint16_t>((notes.restart & 3) | notes.startNumber << 2);
}

// The kind takes bits 12 and 13, just above the zoom percentage that WriteWordDop puts in bits 3
// to 11.
uint16_t ZoomKindBits(TZoomMode mode) {
  switch (mode) {
    case TZoomMode::Fixed: return 0;
    case TZoomMode::PageWidth: return 0x2000;
    case TZoomMode::TextWidth: return 0x3000;
    default: return 0x1000;
  }
}

// Used for the information texts and for the summary, so that both name the same person.
std::u16string LastSavedBy(const TDocProps& props) {
  return props.autoProps.lastSavedBy.empty() ? props.author : props.autoProps.lastSavedBy;
}

platform::TPropertyValue Text(std::string bytes) {
  platform::TPropertyValue value;
  value.type = platform::TPropertyType::Lpstr;
  value.bytes = std::move(bytes);
  return value;
}

platform::TPropertyValue Text(const std::u16string& text) { return Text(platform::Utf16ToUtf8(text)); }

platform::TPropertyValue Integer(platform::TPropertyType type, int32_t n) {
  platform::TPropertyValue value;
  value.type = type;
  value.integer = n;
  return value;
}

platform::TPropertySet NewSet(const platform::TFormatId& id) {
  platform::TPropertySet set;
  set.formatId = id;
  set.codePage = platform::kCodePageUtf8;
  // Property 1 tells readers the code page of the set's strings; it must agree with the UTF-8 that
  // Text produces.
  set.values[1] = Integer(platform::TPropertyType::I2, platform::kCodePageUtf8);
  return set;
}

}  // namespace

TWordTableSpan WriteWordFontTable(const TWordWriterResources& resources, std::vector<uint8_t>& tableStream) {
  TFontManager& fonts = FontManager();
  TMemory table;
  // Holds the place of the font count, which is known only after the loop, as a handle without a
  // font adds no record.
  table.AppendInt(0);
  int32_t count = 0;
  AppendFontRecord(fonts.TimesFont(), table);
  AppendFontRecord(fonts.SymbolFont(), table);
  count += 2;
  for (const THandle handle : resources.fontOrder) {
    if (const TRegFont* font = TFontManager::FontOfHandle(handle)) {
      AppendFontRecord(*font, table);
      ++count;
    }
  }
  platform::WriteI32LE(table.Data(), count);
  return AppendTable(tableStream, table);
}

TWordTableSpan WriteWordDop(TDocWriteContext& context, std::vector<uint8_t>& tableStream) {
  TDoc& doc = context.doc;
  TMemory dop;
  dop.SetLength(kDopSize);
  uint8_t* d = dop.Data();
  // Fields that are not written below stay zero.
  std::fill_n(d, kDopSize, 0);
  doc.UpdateSectionRanges();
  // The record has room for one set of page and note settings, so the first section speaks for the
  // document; without sections these fields stay zero.
  if (!doc.Sections().empty()) {
    const TSection& first = *doc.Sections().front();
    d[0] = static_cast<uint8_t>((first.pageSettings.facingPages & 1) | first.footnotes.placement << 5);
    platform::WriteU16LE(d + 2, NoteNumbering(first.footnotes));
    d[6] = static_cast<uint8_t>(first.pageSettings.mirrorMargins != 0 ? 0x20 : 0);
    platform::WriteU16LE(d + 52, NoteNumbering(first.endnotes));
    platform::WriteU16LE(d + 54, first.endnotes.placement);
    platform::WriteU16LE(d + 492, first.footnotes.numberFormat);
    platform::WriteU16LE(d + 494, first.endnotes.numberFormat);
  }
  d[7] = kDopShowRevisionMarks;
  const THyphenationSettings& hyphenation = doc.layoutState.hyphenation;
  d[5] = static_cast<uint8_t>((hyphenation.automatic ? 0x10 : 0) | (hyphenation.capitals ? 0x08 : 0));
  platform::WriteU16LE(d + 10, static_cast<uint16_t>(doc.defaultTabWidth));
  platform::WriteU16LE(d + 14, static_cast<uint16_t>(hyphenation.zone));
  platform::WriteU16LE(d + 16, static_cast<uint16_t>(hyphenation.consecutiveLimit));
  platform::WriteU16LE(d + 18, static_cast<uint16_t>(doc.fixedLanguage));
  const TAutoDocProps& autoProps = doc.properties.autoProps;
  // A creation time of 0 means unset and is written as 0, not as a date in 1970. Other values are
  // Unix seconds and become local time first.
  const TDateTime created = doc.creationTime == 0 ? 0.0 : LocalDateTimeFromUnixSeconds(doc.creationTime);
  platform::WriteU32LE(d + 20, created == 0 ? 0 : PackDateTime(created));
  platform::WriteU32LE(d + 24, autoProps.revisionTime == 0 ? 0 : PackDateTime(autoProps.revisionTime));
  platform::WriteU32LE(d + 28, autoProps.printTime == 0 ? 0 : PackDateTime(autoProps.printTime));
  // The 32-bit counts lie at offsets that are not multiples of four, so they go through the byte
  // writers and not through a cast pointer.
  platform::WriteI32LE(d + 38, autoProps.wordCount);
  platform::WriteI32LE(d + 42, autoProps.charCount);
  platform::WriteU16LE(d + 46, static_cast<uint16_t>(autoProps.pageCount));
  // A zoom of 100 at page width gives 0x0320 | 0x2000 = 0x2320. The mask keeps a zoom above 511
  // from spilling into the kind bits.
  platform::WriteU16LE(d + 82, static_cast<uint16_t>((doc.View().Zoom() & 0x1FF) << 3 | ZoomKindBits(doc.View().ZoomMode())));
  platform::WriteU16LE(d + 410, 18);
  platform::WriteI32LE(d + 426, autoProps.charCountWithSpaces);
  return AppendTable(tableStream, dop);
}

TWordTableSpan WriteWordAssocTexts(TDocWriteContext& context, std::vector<uint8_t>& tableStream) {
  const TDocProps& props = context.doc.properties;
  // Strings 2 to 7: title, subject, keywords, comments, author, last saved by.
  const std::u16string texts[kAssocStringCount] = {{}, {}, props.title, props.subject, props.keywords,
                                                   props.comments, props.author, LastSavedBy(props)};
  TMemory table;
  table.AppendWord(0xFFFF);
  table.AppendWord(static_cast<uint16_t>(kAssocStringCount));
  table.AppendWord(0);
  // The strings are told apart by their place alone, so the empty ones are written too, each as a
  // zero length.
  for (const std::u16string& text : texts) {
    const std::u16string_view cut = std::u16string_view(text).substr(0, kMaxAssocLength);
    // The length is that of the cut text in 16-bit units: a title of 300 units is written as 256
    // followed by 256 units.
    table.AppendWord(static_cast<uint16_t>(cut.size()));
    table.AppendText(cut);
  }
  return AppendTable(tableStream, table);
}

TWordSummaryStreams WriteWordSummary(TDocWriteContext& context) {
  const TDoc& doc = context.doc;
  const TDocProps& props = doc.properties;
  const TAutoDocProps& autoProps = props.autoProps;
  platform::TPropertySet summary = NewSet(platform::kSummaryInformationId);
  summary.values[2] = Text(props.title);
  summary.values[3] = Text(props.subject);
  summary.values[4] = Text(props.author);
  summary.values[5] = Text(props.keywords);
  summary.values[6] = Text(props.comments);
  summary.values[8] = Text(LastSavedBy(props));
  // A saved selection carries no revision number, as it is not a further revision of the document.
  if (!context.activity.savingSelection) summary.values[9] = Text(std::to_string(autoProps.revisionNumber));
  summary.values[14] = Integer(platform::TPropertyType::I4, autoProps.pageCount);
  summary.values[15] = Integer(platform::TPropertyType::I4, autoProps.wordCount);
  summary.values[16] = Integer(platform::TPropertyType::I4, autoProps.charCount);
  summary.values[18] = Text(std::string(kWordApplicationName));

  // Property numbers count within their set: 2 is the title in the first set and the category in
  // this one.
  platform::TPropertySet docSummary = NewSet(platform::kDocSummaryInformationId);
  docSummary.values[2] = Text(props.category);
  docSummary.values[6] = Integer(platform::TPropertyType::I4, doc.StoryParCount(TStory::Main));
  docSummary.values[14] = Text(props.manager);
  docSummary.values[15] = Text(props.company);
  return {platform::WritePropertySetStream(summary), platform::WritePropertySetStream(docSummary)};
}
