/*
 * Writes the document's styles as a Word style sheet into the table stream and returns where it
 * lies. The sheet is built in memory: a header, then one entry for each file number from 0 up, in
 * which a style's paragraph and character formats are stored as differences from its base. An
 * entry's place in the sheet is its number, and base and next styles are named by that number, so
 * FileNumber must be set on the styles before the call.
 */
#include "formats/word/WordStyleSheetWriter.h"

#include <algorithm>

#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "formats/WriterFrame.h"
#include "formats/word/WordDefaults.h"
#include "platform/ByteOrder.h"

namespace {

constexpr int32_t kLastBuiltInId = 90;
constexpr uint16_t kBuiltInFlag = 0x4000;
constexpr uint16_t kUserStyleId = 0x0FFE;
constexpr uint16_t kNoBaseStyle = 0x0FFF;
constexpr uint16_t kParagraphStyle = 1;
constexpr uint16_t kCharacterStyle = 2;
constexpr size_t kTableStreamPage = 512;

// The length covers the bytes alone; padding to the next even position is left to the caller.
void AppendPart(TMemory& out, const std::vector<uint8_t>& bytes) {
  out.AppendWord(static_cast<uint16_t>(bytes.size()));
  out.Append(bytes.data(), static_cast<int32_t>(bytes.size()));
}

void PadToEven(TMemory& out) {
  if (out.Length() % 2 != 0) out.AppendByte(0);
}

class TStyleSheetWriter {
 public:
  TStyleSheetWriter(const TStyleList& styles, const TWordWriterResources& resources, const TWordModifierEncoders& encoders)
      : m_styles(styles), m_resources(resources), m_encoders(encoders) {}

  // The entry of a style, without its length word's final value.
  void AppendEntry(int index, TMemory& sheet) const {
    const TStyle& style = m_styles[index];
    TMemory entry;
    // The document's styles are paragraph styles; only the ones added for notes are not.
    const std::vector<int32_t>& temporary = m_resources.temporaryStyles;
    const bool paragraph = std::find(temporary.begin(), temporary.end(), index) == temporary.end();
    const bool hasBase = m_styles.IsValidIndex(style.BaseIndex);
    // Written as file numbers, not list positions. A style without a valid next style names
    // itself.
    const int32_t baseIstd = hasBase ? m_styles[style.BaseIndex].FileNumber : kNoBaseStyle;
    const int32_t nextIstd = m_styles.IsValidIndex(style.NextIndex) ? m_styles[style.NextIndex].FileNumber : style.FileNumber;
    const bool builtIn = style.BuiltInId >= 0 && style.BuiltInId <= kLastBuiltInId;
    entry.AppendWord(0);
    // Built-in id 1 is written as 0x4001.
    entry.AppendWord(builtIn ? static_cast<uint16_t>(style.BuiltInId | kBuiltInFlag) : kUserStyleId);
    // A paragraph style on base 3 gives 0x0031, and one without a base 0xFFF1. The next word packs
    // the number of format parts, two or one, with the next style in the same way.
    entry.AppendWord(static_cast<uint16_t>((paragraph ? kParagraphStyle : kCharacterStyle) | (baseIstd & 0x0FFF) << 4));
    entry.AppendWord(static_cast<uint16_t>((paragraph ? 2 : 1) | (nextIstd & 0x0FFF) << 4));
    entry.AppendWord(0);
    entry.AppendWord(0);
    entry.AppendWord(static_cast<uint16_t>(style.DisplayName.size()));
    entry.AppendText(style.DisplayName);
    entry.AppendWord(0);

    TCharProps chars = style.CharProps;
    if (paragraph) {
      TParFormat format;
      // Both the style and its base are resolved in full before they are compared, so a value
      // inherited from further up the chain drops out as equal. Character styles skip this and
      // write their own properties as they stand.
      ResolveStyleFormats(style, &chars, &format);
      TCharProps baseChars = DefaultCharProps();
      TParFormat baseFormat = DefaultParFormat();
      if (hasBase) {
        ResolveStyleFormats(m_styles[style.BaseIndex], &baseChars, &baseFormat);
      } else {
        // Readers start a style without a base from Word's defaults, not the program's.
        baseChars[cpSize] = kWordBaseStyleSize;
        SetParProp(baseFormat, ppWidowControl, kWordBaseStyleWidowControl);
      }
      RemoveEqualCharProps(chars, baseChars);
      RemoveEqualParProps(format, baseFormat);
      // Taken from the style itself after the comparison, so that equality with the base does not
      // decide what is written for the list.
      CopyParProp(format, ppList, style.ParFormat);
      PadToEven(entry);
      // The paragraph part names the style itself before its modifiers.
      std::vector<uint8_t> part = {static_cast<uint8_t>(style.FileNumber), static_cast<uint8_t>(style.FileNumber >> 8)};
      const std::vector<uint8_t> modifiers = m_encoders.parModifiers(format, true);
      part.insert(part.end(), modifiers.begin(), modifiers.end());
      AppendPart(entry, part);
    }
    PadToEven(entry);
    AppendPart(entry, m_encoders.charModifiers(chars));
    PadToEven(entry);
    // The length is known only now and leaves out its own word: an entry of 40 bytes stores 38,
    // both at its start and in the fixed part at offset 8.
    const uint16_t length = static_cast<uint16_t>(entry.Length() - 2);
    platform::WriteU16LE(entry.Data(), length);
    platform::WriteU16LE(entry.Data() + 8, length);
    sheet.AppendMemory(entry);
  }

 private:
  const TStyleList& m_styles;
  const TWordWriterResources& m_resources;
  const TWordModifierEncoders& m_encoders;
};

}  // namespace

TWordTableSpan WriteWordStyleSheet(TDocWriteContext& context, const TWordWriterResources& resources,
                                   const TWordModifierEncoders& encoders, std::vector<uint8_t>& tableStream) {
  const TStyleList& styles = context.doc.Styles();
  int32_t highest = -1;
  for (int i = 0; i < styles.Count(); ++i) highest = std::max(highest, styles[i].FileNumber);
  // The sheet has at least kWordFirstUserIstd entries, even if the highest number in use is lower.
  const int32_t count = std::max(kWordFirstUserIstd, highest + 1);

  TMemory sheet;
  // Header size, style count, fixed entry size, names written, highest built-in id known, fixed
  // indices, name version, then the default fonts.
  for (const int value : {20, count, 10, 1, 105, 15, 3, 0, 0, 0, 0}) sheet.AppendWord(static_cast<uint16_t>(value));
  const TStyleSheetWriter writer(styles, resources, encoders);
  for (int32_t istd = 0; istd < count; ++istd) {
    int found = -1;
    for (int i = 0; i < styles.Count(); ++i)
      if (styles[i].FileNumber == istd) found = i;
    // Entries keep the sheet at an even length, so empty ones need no padding.
    if (found < 0) sheet.AppendWord(0);
    else writer.AppendEntry(found, sheet);
  }

  // The sheet starts on a multiple of 512: a stream of 700 bytes is filled with zeros to 1024, one
  // of 1024 stays as it is.
  tableStream.resize((tableStream.size() + kTableStreamPage - 1) / kTableStreamPage * kTableStreamPage, 0);
  // Must be taken before the insertion, while the stream's size is still the sheet's offset.
  const TWordTableSpan span{static_cast<uint32_t>(tableStream.size()), static_cast<uint32_t>(sheet.Length())};
  tableStream.insert(tableStream.end(), sheet.Data(), sheet.Data() + sheet.Length());
  return span;
}
