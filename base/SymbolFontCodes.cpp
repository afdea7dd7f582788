#include "base/SymbolFontCodes.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/LocaleServices.h"

namespace {

using TCodePair = std::pair<uint8_t, char16_t>;

// Sorted by the font's code: the bullets and marks lists and documents commonly use.
constexpr std::array kSymbolCodes{
    TCodePair{0xA7, u'\u2663'},  // club
    TCodePair{0xA8, u'\u2666'},  // diamond
    TCodePair{0xA9, u'\u2665'},  // heart
    TCodePair{0xAA, u'\u2660'},  // spade
    TCodePair{0xAE, u'\u2192'},  // arrow right
    TCodePair{0xB0, u'\u00B0'},  // degree
    TCodePair{0xB7, u'\u2022'},  // bullet
    TCodePair{0xD7, u'\u22C5'},  // dot operator
    TCodePair{0xDE, u'\u21D2'},  // double arrow right
    TCodePair{0xE0, u'\u25CA'},  // lozenge
};

constexpr std::array kWingdingsCodes{
    TCodePair{0x4A, u'\u263A'},  // smiling face
    TCodePair{0x6C, u'\u25CF'},  // black circle
    TCodePair{0x6D, u'\u274D'},  // shadowed circle
    TCodePair{0x6E, u'\u25A0'},  // black square
    TCodePair{0x6F, u'\u25A1'},  // white square
    TCodePair{0x71, u'\u2751'},  // shadowed square
    TCodePair{0x72, u'\u2752'},
    TCodePair{0x75, u'\u25C6'},  // black diamond
    TCodePair{0x76, u'\u2756'},  // diamond minus white X
    TCodePair{0xA1, u'\u25CB'},  // white circle
    TCodePair{0xA7, u'\u25AA'},  // small black square
    TCodePair{0xA8, u'\u25FB'},  // white medium square
    TCodePair{0xD8, u'\u27A2'},  // arrowhead
    TCodePair{0xE8, u'\u2794'},  // heavy arrow right
    TCodePair{0xF0, u'\u21E8'},  // white arrow right
    TCodePair{0xFC, u'\u2714'},  // check mark
    TCodePair{0xFD, u'\u2612'},  // ballot box with X
    TCodePair{0xFE, u'\u2611'},  // ballot box with check
};

template <size_t N>
char16_t Find(const std::array<TCodePair, N>& table, uint32_t code) {
  const auto it = std::lower_bound(table.begin(), table.end(), code,
                                   [](const TCodePair& pair, uint32_t value) { return pair.first < value; });
  return it != table.end() && it->first == code ? it->second : char16_t{0};
}

}  // namespace

TSymbolFont SymbolFontOf(std::u16string_view family) {
  if (platform::CompareTextNoCase(family, u"Symbol") == 0) return TSymbolFont::Symbol;
  if (platform::CompareTextNoCase(family, u"Wingdings") == 0) return TSymbolFont::Wingdings;
  return TSymbolFont::None;
}

char16_t SymbolFontEquivalent(TSymbolFont font, uint32_t code) {
  if (code >= 0xF020 && code <= 0xF0FF) code -= 0xF000;
  if (code < 0x20 || code > 0xFF) return 0;
  switch (font) {
    case TSymbolFont::Symbol:
      return Find(kSymbolCodes, code);
    case TSymbolFont::Wingdings:
      return Find(kWingdingsCodes, code);
    case TSymbolFont::None:
      break;
  }
  return 0;
}
