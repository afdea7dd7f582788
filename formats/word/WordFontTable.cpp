/*
 * Walks a Word font table record by record, in the Word 6 or the Word 97 layout, and appends one
 * entry to the context's fonts for each record that lies wholly inside the table. The two walkers
 * differ in where the length, character set and names lie; both end in AddFont, which settles on
 * one name and asks the font manager for a handle.
 */
#include "formats/word/WordFontTable.h"

#include <string>
#include <string_view>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "platform/CodePage.h"

namespace {

// Word 97 writes this character set for fonts that have none of their own.
constexpr int32_t kWord97NoCharset = 77;

std::u16string_view Trimmed(std::u16string_view text) {
  while (!text.empty() && (text.front() == u' ' || text.front() == u'\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == u' ' || text.back() == u'\t')) text.remove_suffix(1);
  return text;
}

// The text up to its terminating null, from character index start.
std::u16string_view NullTerminated(std::u16string_view chars, size_t start) {
  // Alternate indexes come from the file, so one past the text gives an empty name. Without a
  // terminator the rest of the text is taken.
  if (start >= chars.size()) return {};
  chars.remove_prefix(start);
  return chars.substr(0, chars.find(u'\0'));
}

// An alternateAt of 0 means there is no alternate. The alternate wins only when the font manager
// does not know the main name or has it as not installed.
void AddFont(TWordFormatContext& context, std::u16string_view chars, size_t alternateAt, int32_t charset) {
  const std::u16string_view name = Trimmed(NullTerminated(chars, 0));
  const std::u16string_view alternate = alternateAt != 0 ? Trimmed(NullTerminated(chars, alternateAt)) : std::u16string_view{};
  std::u16string_view chosen = name;
  if (!alternate.empty()) {
    const TRegFont* installed = FontManager().FindFont(name);
    if (installed == nullptr || !installed->Installed) chosen = alternate;
  }
  if (chosen.empty()) {
    // Fonts keep their index in the file even without a name.
    context.Fonts.push_back({static_cast<THandle>(DefaultCharProps()[cpFont]), charset});
    return;
  }
  context.Fonts.push_back({FontManager().FindOrAddFont(chosen, charset).Handle, charset});
}

void ReadWord6Fonts(TWordFormatContext& context, std::span<const uint8_t> table) {
  if (table.size() < 2) return;
  // The first two bytes give the table's length including themselves, cut here to the bytes
  // present.
  const size_t total = std::min<size_t>(table.size(), table[0] | size_t{table[1]} << 8);
  for (size_t at = 2; at < total;) {
    // The length byte does not count itself; adding 1 also keeps the loop moving when it is 0.
    const size_t recordLength = size_t{table[at]} + 1;
    if (at + recordLength > total) return;
    if (recordLength >= 6) {
      const int32_t charset = table[at + 4];
      const auto nameBytes = table.subspan(at + 6, recordLength - 6);
      const std::u16string chars = platform::DecodeCodePage(
          std::string_view(reinterpret_cast<const char*>(nameBytes.data()), nameBytes.size()),
          platform::CodePageOfCharset(charset));
      AddFont(context, chars, table[at + 5], charset);
    } else {
      // A record too short for its fixed part still takes an entry, or all later font indexes
      // would shift.
      AddFont(context, {}, 0, 0);
    }
    at += recordLength;
  }
}

void ReadWord97Fonts(TWordFormatContext& context, std::span<const uint8_t> table) {
  if (table.size() < 4) return;
  const uint32_t count = table[0] | uint32_t{table[1]} << 8 | uint32_t{table[2]} << 16 | uint32_t{table[3]} << 24;
  size_t at = 4;
  for (uint32_t i = 0; i < count && at < table.size(); ++i) {
    const size_t recordLength = size_t{table[at]} + 1;
    if (at + recordLength > table.size()) return;
    if (recordLength >= 40) {
      int32_t charset = table[at + 4];
      if (charset == kWord97NoCharset) charset = 0;
      // Names follow a 40-byte fixed part: a length byte of 51 means 52 bytes, so (52 - 40) / 2 =
      // 6 characters, enough for "Arial" and its null.
      std::u16string chars((recordLength - 40) / 2, u'\0');
      for (size_t c = 0; c < chars.size(); ++c)
        chars[c] = static_cast<char16_t>(table[at + 40 + 2 * c] | table[at + 41 + 2 * c] << 8);
      AddFont(context, chars, table[at + 5], charset);
    } else {
      AddFont(context, {}, 0, 0);
    }
    at += recordLength;
  }
}

}  // namespace

void ReadWordFonts(TWordFormatContext& context, std::span<const uint8_t> table) {
  if (context.Version == TWordVersion::Word6) {
    ReadWord6Fonts(context, table);
  } else {
    ReadWord97Fonts(context, table);
  }
}
