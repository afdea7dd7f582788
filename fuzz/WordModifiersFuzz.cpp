// The formatting tables of Word files come from any document: every byte layout must read
// without a crash or a read out of bounds. The first byte chooses the variant (bit 0: Word 6) and
// the table (bits 1-3): paragraph modifiers, character modifiers, fonts, style sheet, lists, or a
// bin table with its pages; two bytes after it split the rest where a table needs two parts.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "document/model/Document.h"
#include "formats/ReaderFrame.h"
#include "formats/word/WordFontTable.h"
#include "formats/word/WordListTables.h"
#include "formats/word/WordPropertyLookup.h"
#include "formats/word/WordStyleSheet.h"

namespace {

// The same bytes go in twice on fresh properties, as a paragraph's own modifiers and as a style's.
// The merge then takes the first result as its input, so it starts from whatever those bytes
// produced.
void ReadParagraphs(TWordFormatContext& context, std::span<const uint8_t> bytes) {
  TWordPap pap;
  ApplyWordPapx(context, bytes, pap, TWordParMode::Paragraph);
  TWordPap style;
  ApplyWordPapx(context, bytes, style, TWordParMode::Style);
  TWordPap merged;
  MergeWordParagraph(context, pap, bytes, merged);
}

void ReadCharacters(TWordFormatContext& context, std::span<const uint8_t> bytes) {
  TWordChp run;
  ApplyWordChpx(context, bytes, run);
  TWordChp state;
  MergeWordCharacters(context, run, bytes, state);
}

void LookUp(TWordFormatContext& context, std::span<const uint8_t> bins, std::span<const uint8_t> pages, bool paragraphs) {
  const auto readPage = [pages](uint32_t number, TWordPage& page) {
    // The remainder keeps a wild page number within the first 64 pages: 65 reads page 1, at offset
    // kWordPageSize. A page that does not fit whole in the input is refused, so the copy below
    // stays inside it.
    const size_t at = size_t{number % 64} * kWordPageSize;
    if (at + kWordPageSize > pages.size()) return false;
    std::copy_n(pages.begin() + static_cast<std::ptrdiff_t>(at), kWordPageSize, page.begin());
    return true;
  };
  const TWordPropertyKind kind = paragraphs ? TWordPropertyKind::Paragraph : TWordPropertyKind::Character;
  for (const bool complex : {true, false}) {
    TWordBinTable table(context.Version, kind, bins, complex, readPage);
    TWordPap pap;
    TWordChp chp;
    // One table answers all eight positions, and the properties carry over from one lookup to the
    // next. The last position is the largest a uint32_t holds.
    for (uint32_t position : {0u, 1u, 100u, 512u, 1024u, 1500u, 4096u, 0xFFFFFFFFu}) {
      if (paragraphs) {
        (void)LookupWordParagraph(context, table, position, pap);
      } else {
        (void)LookupWordCharacters(context, table, position, chp);
      }
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The three leading bytes are read without further checks, so shorter inputs stop here.
  if (size < 3 || size > (1u << 16)) return 0;
  const std::span<const uint8_t> input(data, size);
  const TWordVersion version = (data[0] & 1) != 0 ? TWordVersion::Word6 : TWordVersion::Word97;
  // A first byte of 0x07 gives Word 6 and table 3, the style sheet.
  const int table = (data[0] >> 1) & 7;
  const std::span<const uint8_t> bytes = input.subspan(3);
  // Low byte first: 0x10 0x01 makes 272. With only 100 bytes left the split becomes 100 and the
  // second part is empty, so first() and subspan() below stay in range.
  const size_t split = std::min<size_t>(data[1] | size_t{data[2]} << 8, bytes.size());

  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  TDocLoadContext load(*doc, options);
  TWordFormatContext context(load, version);
  context.Fonts = {{kNoHandle, 0}, {kNoHandle, 128}};
  context.ReadData = [bytes](uint32_t position, std::span<uint8_t> out) {
    // The position is compared first, as the subtraction would wrap round for one past the end.
    if (position > bytes.size() || out.size() > bytes.size() - position) return false;
    std::copy_n(bytes.begin() + position, out.size(), out.begin());
    return true;
  };

  switch (table) {
    case 0: ReadParagraphs(context, bytes); break;
    case 1: ReadCharacters(context, bytes); break;
    case 2: ReadWordFonts(context, bytes); break;
    case 3:
      // The style sheet is read first, so the character modifiers meet the context as the sheet
      // left it.
      ReadWordStyleSheet(context, bytes);
      ReadCharacters(context, bytes);
      break;
    case 4:
      ReadWordLists(context, bytes.first(split), bytes.subspan(split));
      ReadParagraphs(context, bytes.subspan(split));
      break;
    case 5: LookUp(context, bytes.first(split), bytes.subspan(split), true); break;
    case 6: LookUp(context, bytes.first(split), bytes.subspan(split), false); break;
    // Three bits leave only 7 for this case. The modifiers found are all applied to one row, each
    // on top of those before it.
    default: {
      TWordRowProps row;
      ForEachWordModifier(version, bytes, [&](const TWordModifier& m) { ApplyWordTableModifier(version, m.opcode, m.operand, row); });
      break;
    }
  }
  return 0;
}
