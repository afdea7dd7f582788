#pragma once
// The rules of the Insert Symbol window and its chooser apart from their widgets: the symbol-code
// field in decimal or hexadecimal, the favourite symbols and symbol hot keys as the hot-key
// manager stores them, the special characters, the names of exported clips and what a code the
// font lacks leads to.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

constexpr int32_t kInvalidSymbolCode = INT32_MIN;
constexpr int32_t kFirstSymbolCode = 32;
constexpr int32_t kLastSymbolCode = 0xFFFF;

// "General" "Flags": symbol codes show in hexadecimal.
constexpr uint32_t kGeneralFlagHexSymbolCodes = 0x00400000;

// Who asks for a symbol: the tool window, a chooser whose font can change, one for a fixed font.
enum class TInsertSymbolMode : uint8_t { ToolWindow = 0, Chooser = 1, FixedFontChooser = 2 };

// The field's text as a code: hexadecimal digits or a decimal number; kInvalidSymbolCode for an
// empty or unreadable text.
int32_t ReadSymbolCode(std::u16string_view text, bool hex);
// "%.4x" (lower case, four digits at least) or decimal.
std::u16string SymbolCodeText(int32_t code, bool hex);

struct TSymbol {
  std::u16string fontName;
  int32_t code = 0;
  bool operator==(const TSymbol&) const = default;
};

// The favourites of the stored lines "font TAB code": a line of exactly two parts with a font
// name and a decimal code of 32 to 0xFFFF; other lines are left out.
std::vector<TSymbol> ParseFavouriteSymbols(const std::vector<std::u16string>& lines);
std::vector<std::u16string> FavouriteSymbolLines(const std::vector<TSymbol>& favourites);
// Adds the symbol unless the first favourite with its code has its font too; the index of the
// favourite that stands for it.
size_t AddFavouriteSymbol(std::vector<TSymbol>& favourites, const TSymbol& symbol);
// Removes the favourite; the index to select next (the same, or the one before the removed last),
// none when none remain.
std::optional<size_t> RemoveFavouriteSymbol(std::vector<TSymbol>& favourites, size_t index);

// The hot-key line of a symbol: "%s\t%d\t%d".
std::u16string SymbolHotKeyLine(const TSymbol& symbol, uint32_t key);
// The Hot Key dialog's target: "'%s' symbol #%d".
std::string SymbolHotKeyTarget(const TSymbol& symbol);

struct TSpecialSymbol {
  char16_t code;
  std::string_view name;
  int32_t command;
};
constexpr size_t kSpecialSymbolCount = 22;
const std::array<TSpecialSymbol, kSpecialSymbolCount>& SpecialSymbols();

// The clip file of a special character: its name with "/" as "_" and ".rtf".
std::u16string SpecialSymbolClipName(const TSpecialSymbol& symbol);
// The clip file of a symbol: "%s (#%.5d).rtf"; a "/" of the font name becomes "_", so that the
// clip stays in the "Symbols" folder.
std::u16string SymbolClipName(const TSymbol& symbol);

// Messages.
constexpr char kMsgInvalidSymbolNumber[] = "The specified number is invalid.";
constexpr char kMsgFontLacksCode[] = "The selected font has no character with code %s.";
constexpr char kMsgSearchOtherFonts[] =
    "The selected font has no character with code %s.\rWould you like Corvanta to search for a character with same code "
    "in your installed fonts?";
constexpr char kMsgNoFontHasCode[] = "No font on your system has a character with code %s.";
// The text with its "%s" replaced.
std::string FormatSymbolMessage(const char* message, const std::u16string& codeText);

// What a code that the map lacks leads to.
enum class TMissingCodeAnswer : uint8_t { InvalidNumber, InformOnly, AskToSearch };
TMissingCodeAnswer MissingCodeAnswer(int32_t code, TInsertSymbolMode mode);

// The subset list shows only for a listed font with a character table that is no symbol font,
// with at least two subsets and no offered codes.
struct TSubsetListState {
  size_t subsetCount = 0;
  bool fontHasTable = false;
  bool offeredCodes = false;
  bool fontListed = false;
  bool symbolFont = false;
};
bool ShowsSubsetList(const TSubsetListState& state);
