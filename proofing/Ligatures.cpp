/*
 * Converts between the single characters œ, æ, Œ, Æ and their two-letter spellings. Expanding is
 * one template for UTF-16 and Windows-1252 text, with the UnitOf overloads bringing both to UTF-16
 * units for the letter and case tests. Joining works on a single word, since its exceptions are
 * compared with the whole string. Both directions walk from the end, so a change of length does
 * not shift what is still to be visited.
 */
#include "proofing/Ligatures.h"

#include <algorithm>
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

// The cast to uint8_t matters where char is signed: 0xE6 would otherwise be negative and match no
// case.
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
    // The position before i has not been visited yet, so a ligature there is still one unit and is
    // tested as such.
    const bool wordStart = i == 0 || !IsLetter(UnitOf(text[i - 1]));
    bool restLower = true;
    for (size_t j = i + 1; j < text.size() && IsLetter(UnitOf(text[j])); ++j) {
      const char16_t next = UnitOf(text[j]);
      if (platform::SimpleLowerCase(next) != next) restLower = false;
    }
    // The short form needs a letter after the ligature: "Œuvre" gives "Oeuvre", "ŒUVRE" gives
    // "OEUVRE", and "Œ" alone gives "OE".
    const char* expanded = wordStart && restLower && i + 1 < text.size() && IsLetter(UnitOf(text[i + 1]))
                               ? ligature->atWordStart
                               : ligature->expanded;
    const TText replacement{static_cast<TChar>(expanded[0]), static_cast<TChar>(expanded[1])};
    text.replace(i, 1, replacement);
    changed = true;
  }
  return changed;
}

constexpr int kFrench = 12;

// French words whose "ae" or "oe" are two letters, with their plurals.
constexpr std::u16string_view kFrenchSeparateVowels[] = {
    u"autoextinguibilit\u00E9", u"autoextinguibilit\u00E9s", u"boer", u"boers", u"caen", u"coempereur",
    u"coempereurs", u"coentreprise", u"coentreprises", u"coercitif", u"coercitifs", u"coercitive",
    u"coercitives", u"coercition", u"coercitions", u"coexistant", u"coexistante", u"coexistantes",
    u"coexistants", u"coexistence", u"coexistences", u"coexister", u"maelstr\u00F6m", u"maelstr\u00F6ms",
    u"maestro", u"maestros", u"oersted", u"oersteds", u"paella", u"paellas", u"reggae", u"reggaes",
    u"roentgen", u"roentgens"};

bool SameIgnoringCase(std::u16string_view a, std::u16string_view b) { return platform::CompareTextNoCase(a, b) == 0; }

// Upper-casing both letters makes "ff", "FF" and "Ff" count alike. Fewer than two letters left at
// i means no doubled consonant.
bool IsDoubledConsonantAt(const std::u16string& word, size_t i) {
  if (i + 1 >= word.size()) return false;
  const char16_t first = platform::SimpleUpperCase(word[i]);
  const char16_t second = platform::SimpleUpperCase(word[i + 1]);
  return first == second && std::u16string_view(u"LFTSNM").find(first) != std::u16string_view::npos;
}

}  // namespace

void PutLigatures(std::u16string& word, int primaryLanguage) {
  const bool french = primaryLanguage == kFrench;
  if (french && std::ranges::any_of(kFrenchSeparateVowels, [&](std::u16string_view w) { return SameIgnoringCase(w, word); }))
    return;
  // In French these two words skip the test, so "loess" becomes "lœss"; in other languages its
  // "ss" keeps the vowels apart.
  const bool doubledConsonantTest = !(french && (SameIgnoringCase(word, u"loess") || SameIgnoringCase(word, u"loessique")));
  // Stops at index 1, so word[i - 1] exists; an empty or one-letter word never enters the loop.
  for (size_t i = word.size(); i-- > 1;) {
    if (word[i] != u'e' && word[i] != u'E') continue;
    const char16_t before = word[i - 1];
    if (before == u'a' || before == u'A') {
      word.erase(i, 1);
      // After the erase the first vowel is still at i - 1 and is overwritten there. Its case alone
      // picks the ligature, so "Ae" gives "Æ".
      word[i - 1] = before == u'a' ? u'\u00E6' : u'\u00C6';
    } else if (before == u'o' || before == u'O') {
      // Only "oe" is tested this way. In "coefficient" the e is at 2 and "ff" starts at 3, so it
      // stays; in "coeur" the "ur" does not match and the word becomes "cœur".
      if (doubledConsonantTest && IsDoubledConsonantAt(word, i + 1)) continue;
      word.erase(i, 1);
      word[i - 1] = before == u'o' ? u'\u0153' : u'\u0152';
    }
  }
}

bool ExpandLigatures(std::u16string& text) { return ExpandIn(text); }

bool ExpandLigaturesA(std::string& text) { return ExpandIn(text); }
