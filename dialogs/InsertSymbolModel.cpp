/*
 * Converts symbol codes, favourites and hot keys between their values and their text, and settles
 * small decisions for a symbol window without touching a widget. Text goes through two strict
 * readers: a decimal one shared by the code field and the stored favourites, and a hexadecimal one
 * for the field alone. Stored lines are written in decimal whatever radix the field shows, so the
 * parser can read them back. The functions keep no state between calls; the favourites belong to
 * the caller, who passes them in to be changed.
 */
#include "dialogs/InsertSymbolModel.h"

#include <algorithm>
#include <cstdio>

#include "platform/Utf.h"

namespace {

std::u16string Ascii(std::string_view text) { return std::u16string(text.begin(), text.end()); }

// Yields at least one part and keeps empty ones, so "Arial", tab, "65", tab gives three parts. The
// parts are views into the line, which must outlive them.
std::vector<std::u16string_view> SplitAtTabs(std::u16string_view line) {
  std::vector<std::u16string_view> parts;
  size_t start = 0;
  for (;;) {
    const size_t tab = line.find(u'\t', start);
    parts.push_back(line.substr(start, tab == std::u16string_view::npos ? std::u16string_view::npos : tab - start));
    if (tab == std::u16string_view::npos) return parts;
    start = tab + 1;
  }
}

// A decimal number of at most nine digits; none otherwise.
std::optional<int64_t> ReadDecimal(std::u16string_view text) {
  // Nine digits give at most 999999999, so callers can narrow the result to int32_t without loss.
  // A sign is refused like any other non-digit.
  if (text.empty() || text.size() > 9) return std::nullopt;
  int64_t value = 0;
  for (const char16_t c : text) {
    if (c < u'0' || c > u'9') return std::nullopt;
    value = value * 10 + (c - u'0');
  }
  return value;
}

}  // namespace

int32_t ReadSymbolCode(std::u16string_view text, bool hex) {
  while (!text.empty() && text.front() == u' ') text.remove_prefix(1);
  while (!text.empty() && text.back() == u' ') text.remove_suffix(1);
  if (!hex) {
    const std::optional<int64_t> value = ReadDecimal(text);
    return value ? static_cast<int32_t>(*value) : kInvalidSymbolCode;
  }
  // Seven digits reach at most 0xFFFFFFF (268435455); an eighth could overflow the int32_t.
  // Leading zeros count towards the limit, the trimmed spaces do not.
  if (text.empty() || text.size() > 7) return kInvalidSymbolCode;
  int32_t value = 0;
  for (const char16_t c : text) {
    int digit = 0;
    if (c >= u'0' && c <= u'9') digit = c - u'0';
    else if (c >= u'a' && c <= u'f') digit = c - u'a' + 10;
    else if (c >= u'A' && c <= u'F') digit = c - u'A' + 10;
    else return kInvalidSymbolCode;
    value = value * 16 + digit;
  }
  return value;
}

std::u16string SymbolCodeText(int32_t code, bool hex) {
  char buffer[16];
  // The precision is a minimum: 169 becomes "00a9" in hexadecimal, while 0x1F600 keeps its five
  // digits.
  std::snprintf(buffer, sizeof buffer, hex ? "%.4x" : "%d", code);
  return Ascii(buffer);
}

std::vector<TSymbol> ParseFavouriteSymbols(const std::vector<std::u16string>& lines) {
  std::vector<TSymbol> favourites;
  for (const std::u16string& line : lines) {
    const std::vector<std::u16string_view> parts = SplitAtTabs(line);
    if (parts.size() != 2 || parts[0].empty()) continue;
    const std::optional<int64_t> code = ReadDecimal(parts[1]);
    // Tested before the cast below, so control codes under 32 and codes beyond 16 bits never enter
    // the list.
    if (!code || *code < kFirstSymbolCode || *code > kLastSymbolCode) continue;
    favourites.push_back({std::u16string(parts[0]), static_cast<int32_t>(*code)});
  }
  return favourites;
}

std::vector<std::u16string> FavouriteSymbolLines(const std::vector<TSymbol>& favourites) {
  std::vector<std::u16string> lines;
  for (const TSymbol& symbol : favourites) lines.push_back(symbol.fontName + u"\t" + SymbolCodeText(symbol.code, false));
  return lines;
}

size_t AddFavouriteSymbol(std::vector<TSymbol>& favourites, const TSymbol& symbol) {
  const auto first = std::find_if(favourites.begin(), favourites.end(),
                                  [&symbol](const TSymbol& f) { return f.code == symbol.code; });
  if (first != favourites.end() && first->fontName == symbol.fontName)
    return static_cast<size_t>(first - favourites.begin());
  favourites.push_back(symbol);
  return favourites.size() - 1;
}

std::optional<size_t> RemoveFavouriteSymbol(std::vector<TSymbol>& favourites, size_t index) {
  // An index past the end removes nothing and leads back to the first favourite, if there is one.
  if (index >= favourites.size()) return favourites.empty() ? std::nullopt : std::optional<size_t>(0);
  favourites.erase(favourites.begin() + static_cast<std::ptrdiff_t>(index));
  if (favourites.empty()) return std::nullopt;
  // Uses the size after the erase: removing index 2 of three selects 1, removing index 0 selects
  // the new 0.
  return std::min(index, favourites.size() - 1);
}

std::u16string SymbolHotKeyLine(const TSymbol& symbol, uint32_t key) {
  return symbol.fontName + u"\t" + SymbolCodeText(symbol.code, false) + u"\t" +
         SymbolCodeText(static_cast<int32_t>(key), false);
}

std::string SymbolHotKeyTarget(const TSymbol& symbol) {
  return "'" + platform::Utf16ToUtf8(symbol.fontName) + "' symbol #" + std::to_string(symbol.code);
}

const std::array<TSpecialSymbol, kSpecialSymbolCount>& SpecialSymbols() {
  // Built once on the first call, so the returned reference stays valid. A code does not identify
  // an entry: U+002D, U+0020 and U+201C occur more than once, and the command tells those entries
  // apart.
  static const std::array<TSpecialSymbol, kSpecialSymbolCount> symbols{{
      {u'\u2014', "Long Dash", 3011},
      {u'\u2013', "Short Dash", 3012},
      {u'\u002D', "Nonbreaking Hyphen", 3008},
      {u'\u002D', "Optional Hyphen", 3009},
      {u'\u0020', "Nonbreaking Space", 3007},
      {u'\u0020', "Em Space", 3025},
      {u'\u0020', "En Space", 3026},
      {u'\u0020', "1/4 Em Space", 3027},
      {u'\u00A9', "Copyright", 3004},
      {u'\u00AE', "Registered", 3005},
      {u'\u2122', "Trademark", 3006},
      {u'\u00A7', "Section", 3023},
      {u'\u00B6', "Paragraph", 3024},
      {u'\u2026', "Dots", 3010},
      {u'\u2018', "Left Quote", 3014},
      {u'\u2019', "Right Quote", 3015},
      {u'\u201C', "Left Double Quote", 3016},
      {u'\u201D', "Right Double Quote", 3017},
      {u'\u00AB', "Left French Quote", 3018},
      {u'\u00BB', "Right French Quote", 3019},
      {u'\u201E', "Left German Quote", 3020},
      {u'\u201C', "Right German Quote", 3021},
  }};
  return symbols;
}

std::u16string SpecialSymbolClipName(const TSpecialSymbol& symbol) {
  std::u16string name = Ascii(symbol.name);
  // "1/4 Em Space" becomes "1_4 Em Space.rtf"; the slash would otherwise act as a path separator.
  std::replace(name.begin(), name.end(), u'/', u'_');
  return name + u".rtf";
}

std::u16string SymbolClipName(const TSymbol& symbol) {
  std::u16string font = symbol.fontName;
  std::replace(font.begin(), font.end(), u'/', u'_');
  char number[16];
  // Pads to five digits, so code 169 gives "(#00169)".
  std::snprintf(number, sizeof number, "%.5d", symbol.code);
  return font + u" (#" + Ascii(number) + u").rtf";
}

std::string FormatSymbolMessage(const char* message, const std::u16string& codeText) {
  std::string text = message;
  // Only the first "%s" is replaced, and a message without one comes back unchanged. The code text
  // is inserted literally, so a "%" in it has no effect.
  const size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, platform::Utf16ToUtf8(codeText));
  return text;
}

TMissingCodeAnswer MissingCodeAnswer(int32_t code, TInsertSymbolMode mode) {
  // Comes before the mode test because unreadable input has no code to search for, whichever
  // window asks.
  if (code == kInvalidSymbolCode) return TMissingCodeAnswer::InvalidNumber;
  return mode == TInsertSymbolMode::FixedFontChooser ? TMissingCodeAnswer::InformOnly : TMissingCodeAnswer::AskToSearch;
}

bool ShowsSubsetList(const TSubsetListState& state) {
  return state.subsetCount >= 2 && state.fontHasTable && !state.offeredCodes && state.fontListed && !state.symbolFont;
}
