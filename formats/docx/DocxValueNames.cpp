/*
 * Translates between WordprocessingML names and the model's numbers through constant tables that
 * serve both directions. Reading searches a table by name and falls back to the caller's current
 * value; writing searches it by number and falls back to an empty name. Both searches take the
 * first match, so the order of entries matters wherever two names share a value. Names are
 * compared exactly, including case.
 */
#include "formats/docx/DocxValueNames.h"

#include <array>
#include <utility>

#include "base/Colors.h"
#include "base/FormatRecords.h"
#include "document/model/AutoList.h"

namespace {

// N has to equal the number of entries: a larger one compiles, but leaves trailing pairs with an
// empty name and the value 0, which the searches would then match.
template <typename Value, size_t N>
using TNameTable = std::array<std::pair<std::string_view, Value>, N>;

// Numbers missing here, such as 5, have no name, so a writer gets an empty one for them.
constexpr TNameTable<int32_t, 18> kUnderlineStyles = {{
    {"dash", 7}, {"dashDotDotHeavy", 26}, {"dashDotHeavy", 25}, {"dashLong", 39}, {"dashLongHeavy", 55},
    {"dashedHeavy", 23}, {"dotDash", 9}, {"dotDotDash", 10}, {"dotted", 4}, {"dottedHeavy", 20},
    {"double", 3}, {"none", 0}, {"single", 1}, {"thick", 6}, {"wave", 11}, {"wavyDouble", 43},
    {"wavyHeavy", 27}, {"words", 2},
}};

// A style's first name is the one written.
constexpr TNameTable<int32_t, 27> kBorderStyles = {{
    {"single", 1}, {"thick", 2}, {"double", 3}, {"dotted", 6}, {"dashed", 7}, {"dotDash", 8},
    {"dotDotDash", 9}, {"triple", 10}, {"thinThickSmallGap", 11}, {"thickThinSmallGap", 12},
    {"thinThickThinSmallGap", 13}, {"thinThickMediumGap", 14}, {"thickThinMediumGap", 15},
    {"thinThickThinMediumGap", 16}, {"thinThickLargeGap", 17}, {"thickThinLargeGap", 18},
    {"thinThickThinLargeGap", 19}, {"wave", 20}, {"doubleWave", 21}, {"dashSmallGap", 22},
    {"dashDotStroked", 23}, {"threeDEmboss", 24}, {"threeDEngrave", 25}, {"outset", 26}, {"inset", 27},
    {"nil", kBorderStyleNone}, {"none", kBorderStyleNone},
}};

constexpr TNameTable<uint32_t, 16> kHighlightColors = {{
    {"black", RgbColor(0, 0, 0)},         {"blue", RgbColor(0, 0, 255)},
    {"cyan", RgbColor(0, 255, 255)},      {"darkBlue", RgbColor(0, 0, 128)},
    {"darkCyan", RgbColor(0, 128, 128)},  {"darkGray", RgbColor(128, 128, 128)},
    {"darkGreen", RgbColor(0, 128, 0)},   {"darkMagenta", RgbColor(128, 0, 128)},
    {"darkRed", RgbColor(128, 0, 0)},     {"darkYellow", RgbColor(128, 128, 0)},
    {"green", RgbColor(0, 255, 0)},       {"lightGray", RgbColor(192, 192, 192)},
    {"magenta", RgbColor(255, 0, 255)},   {"red", RgbColor(255, 0, 0)},
    {"white", RgbColor(255, 255, 255)},   {"yellow", RgbColor(255, 255, 0)},
}};

constexpr TNameTable<int32_t, 11> kListFormats = {{
    {"decimal", kListFormatDecimal},         {"upperRoman", kListFormatUpperRoman},
    {"lowerRoman", kListFormatLowerRoman},   {"upperLetter", kListFormatUpperLetter},
    {"lowerLetter", kListFormatLowerLetter}, {"ordinal", kListFormatOrdinal},
    {"cardinalText", kListFormatCardinalText}, {"ordinalText", kListFormatOrdinalText},
    {"decimalZero", kListFormatLeadingZero}, {"bullet", kListFormatBullet},
    {"none", kListFormatNone},
}};

// Handing back the current value lets a reader keep what it had when a document uses an unknown
// name: "wave" gives 11, "Wave" leaves the number as it was.
template <typename Value, size_t N>
Value ValueOf(const TNameTable<Value, N>& table, std::string_view name, Value current) {
  for (const auto& [entry, value] : table)
    if (entry == name) return value;
  return current;
}

// For kBorderStyleNone this finds "nil" before "none", which therefore is only ever read. The view
// points at a string literal and stays valid.
template <typename Value, size_t N>
std::string_view NameOf(const TNameTable<Value, N>& table, Value value) {
  for (const auto& [entry, entryValue] : table)
    if (entryValue == value) return entry;
  return {};
}

}  // namespace

int32_t DocxUnderlineNumber(std::string_view name, int32_t current) { return ValueOf(kUnderlineStyles, name, current); }
std::string_view DocxUnderlineName(int32_t number) { return NameOf(kUnderlineStyles, number); }

int32_t DocxBorderStyle(std::string_view name, int32_t current) { return ValueOf(kBorderStyles, name, current); }
std::string_view DocxBorderStyleName(int32_t style) { return NameOf(kBorderStyles, style); }

// Reports success separately because the result goes through a reference; on an unknown name the
// caller's colour is left untouched.
bool DocxHighlightByName(std::string_view name, uint32_t& color) {
  for (const auto& [entry, value] : kHighlightColors) {
    if (entry == name) {
      color = value;
      return true;
    }
  }
  return false;
}
// There is no search for the nearest colour: RgbColor(0, 0, 255) gives "blue", while RgbColor(0,
// 0, 254) gives an empty name.
std::string_view DocxHighlightName(uint32_t color) { return NameOf(kHighlightColors, color); }

int32_t DocxListFormat(std::string_view name, int32_t current) { return ValueOf(kListFormats, name, current); }
std::string_view DocxListFormatName(int32_t format) { return NameOf(kListFormats, format); }
