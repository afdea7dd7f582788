#include "proofing/Ligatures.h"

#include <cstdint>
#include <string_view>

#include "platform/LocaleServices.h"

namespace {

struct TLigature {
  char16_t unit;
  const char* expanded;
  const char* atWordStart;  // before lower-case letters only
};

constexpr TLigature kLigatures[] = {
    {u'\u0153', "oe", "oe"}, {u'\u00E6', "ae", "ae"}, {u'\u0152', "OE", "Oe"}, {u'\u00C6', "AE", "Ae"}};

char16_t Windows1252Unit(char byte) {
  switch (static_cast<uint8_t>(byte)) {
    case 0x8C: return u'\u0152';
    case 0x9C: return u'\u0153';
    case 0xC6: return u'\u00C6';
    case 0xE6: return u'\u00E6';
    default: return static_cast<uint8_t>(byte);
  }
}

char16_t UnitOf(char16_t unit) { return unit; }
char16_t UnitOf(char byte) { return Windows1252Unit(byte); }

bool IsLetter(char16_t unit) { return platform::IsLetterUnit(unit); }

template <typename TText>
bool ExpandIn(TText& text) {
  using TChar = typename TText::value_type;
  bool changed = false;
  // Backwards, so that the positions still to visit stay where they were.
  for (size_t i = text.size(); i-- > 0;) {
    const char16_t unit = UnitOf(text[i]);
    const TLigature* ligature = nullptr;
    for (const TLigature& candidate : kLigatures) {
      if (candidate.unit == unit) ligature = &candidate;
    }
    if (!ligature) continue;
    const bool wordStart = i == 0 || !IsLetter(UnitOf(text[i - 1]));
    bool restLower = true;
    for (size_t j = i + 1; j < text.size() && IsLetter(UnitOf(text[j])); ++j) {
      const char16_t next = UnitOf(text[j]);
      if (platform::SimpleLowerCase(next) != next) restLower = false;
    }
    const char* expanded = wordStart && restLower && i + 1 < text.size() && IsLetter(UnitOf(text[i + 1]))
                               ? ligature->atWordStart
                               : ligature->expanded;
    const TText replacement{static_cast<TChar>(expanded[0]), static_cast<TChar>(expanded[1])};
    text.replace(i, 1, replacement);
    changed = true;
  }
  return changed;
}

}  // namespace

bool ExpandLigatures(std::u16string& text) { return ExpandIn(text); }

bool ExpandLigaturesA(std::string& text) { return ExpandIn(text); }
