/*
 * Walks the table's pages in memory and turns length-prefixed entries into decoded names, kept in
 * stored order because WriReader.cpp uses their index as the font number. A stored length either
 * sizes an entry, ends the table or leads to the next page. The ending of each name then picks its
 * code page from a short list.
 */
#include "formats/write/WriFontTable.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "formats/write/WriFileLayout.h"
#include "platform/ByteOrder.h"
#include "platform/CodePage.h"

namespace {

constexpr uint16_t kTableEnd = 0;
constexpr uint16_t kContinuesOnNextPage = 0xFFFF;
constexpr size_t kFontCountSize = 2;
constexpr size_t kMaxFontNameBytes = 33;

// Setting bit 0x20 folds ASCII capitals onto small letters and leaves a space unchanged, so " CYR"
// matches " Cyr".
bool EndsWithIgnoringCase(std::string_view text, std::string_view ending) {
  if (text.size() < ending.size()) return false;
  return std::equal(ending.begin(), ending.end(), text.end() - static_cast<std::ptrdiff_t>(ending.size()),
                    [](char a, char b) { return (a | 0x20) == (b | 0x20); });
}

}  // namespace

int WriFontCodePage(std::string_view name) {
  static constexpr std::array<std::pair<std::string_view, int>, 5> kEndings = {
      {{" Baltic", 1257}, {" Tur", 1254}, {" Greek", 1253}, {" Cyr", 1251}, {" CE", 1250}}};
  for (const auto& [ending, codePage] : kEndings)
    if (EndsWithIgnoringCase(name, ending)) return codePage;
  return platform::kCodePageDefaultAnsi;
}

std::vector<TWriFont> ReadWriFontTable(std::span<const uint8_t> file, uint32_t firstPage, uint32_t endPage) {
  std::vector<TWriFont> fonts;
  const int nameCodePage = platform::SystemAnsiCodePage();
  uint32_t page = firstPage;
  // The count is skipped unread, as the end mark closes the table; continued pages start at 0.
  size_t at = kFontCountSize;
  for (;;) {
    const size_t pageStart = static_cast<size_t>(page) * kWriPageSize;
    if (page >= endPage || pageStart + kWriPageSize > file.size()) throw EWriDamaged("font table outside the file");
    const std::span<const uint8_t> bytes = file.subspan(pageStart, kWriPageSize);
    if (at + 2 > bytes.size()) throw EWriDamaged("font entry outside its page");
    const uint16_t length = platform::ReadU16LE(&bytes[at]);
    if (length == kTableEnd) return fonts;
    if (length == kContinuesOnNextPage) {
      ++page;
      at = 0;
      continue;
    }
    // The entry: a family byte, then the name up to its zero.
    if (length < 1 || at + 2 + length > bytes.size()) throw EWriDamaged("font entry outside its page");
    // Length 7 means one family byte and 6 name bytes, the zero included.
    const std::span<const uint8_t> nameBytes = bytes.subspan(at + 3, std::min<size_t>(length - 1, kMaxFontNameBytes));
    const auto zero = std::find(nameBytes.begin(), nameBytes.end(), 0);
    const std::string name(nameBytes.begin(), zero);
    fonts.push_back({platform::DecodeCodePage(name, nameCodePage), WriFontCodePage(name)});
    // The step follows the stored length even when the name was cut: length 7 moves on by 9.
    at += length + 2;
  }
}
