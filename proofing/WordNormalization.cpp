/*
 * Brings the spellings of a word to one form, for 8-bit and UTF-16 text alike, and classes words
 * by their pattern of capitals. Both normalizers first replace characters one for one, then strip
 * a clitic ending if asked, then spell out ligatures for English and French. Language ids are
 * compared by their low ten bits, so regional variants behave alike.
 */
#include "proofing/WordNormalization.h"

#include <array>
#include <cstdint>

#include "proofing/LanguageCodePage.h"
#include "proofing/Ligatures.h"

namespace {

constexpr int kPrimaryEnglish = 0x09;
constexpr int kPrimaryFrench = 0x0C;
constexpr int kPrimaryItalian = 0x10;
constexpr int kPrimaryDutch = 0x13;
constexpr char16_t kNonBreakingHyphen = 12;
constexpr char16_t kAcuteAccent = 180;

int Primary(int languageId) { return languageId & 0x3FF; }

// In the order they are tried: the first that ends the word is the one removed.
constexpr std::array<std::string_view, 6> kCliticSuffixes = {"'", "'d", "'ll", "'re", "'s", "'ve"};

// Takes off one ending at most and never empties the word: "dogs'" gives "dogs", "we'll" gives
// "we", and "'ll" stays because the suffix is not shorter than the word. Only the straight
// apostrophe matches, so the variants must be replaced first.
template <typename TText>
void StripClitic(TText& word, int languageId) {
  const int primary = Primary(languageId);
  if ((primary != kPrimaryEnglish && primary != kPrimaryDutch) || word.size() <= 2) return;
  if (word.back() == '\'') {
    word.pop_back();
    return;
  }
  for (std::string_view suffix : kCliticSuffixes) {
    if (primary == kPrimaryDutch && suffix != "'s") continue;
    if (suffix.size() >= word.size()) continue;
    bool ends = true;
    for (size_t i = 0; i < suffix.size(); ++i) {
      if (word[word.size() - suffix.size() + i] != static_cast<typename TText::value_type>(suffix[i])) ends = false;
    }
    if (!ends) continue;
    word.resize(word.size() - suffix.size());
    return;
  }
}

bool ExpandsLigatures(int languageId) {
  return Primary(languageId) == kPrimaryEnglish || Primary(languageId) == kPrimaryFrench;
}

}  // namespace

bool IsElidingLanguage(int languageId) {
  return Primary(languageId) == kPrimaryFrench || Primary(languageId) == kPrimaryItalian;
}

bool IsApostropheChar(char16_t unit) {
  // The typographic quotes also as they really are in UTF-16, not only by their 8-bit codes.
  return unit == 39 || unit == 96 || unit == 145 || unit == 146 || unit == kAcuteAccent || unit == u'\u2018' ||
         unit == u'\u2019';
}

bool IsApostropheInCodePage(uint8_t byte, int languageId) {
  if (byte == 39 || byte == 96 || byte == 145 || byte == 146) return true;
  // In Windows-1251, for one, 180 is a Cyrillic letter and must not turn into an apostrophe.
  return byte == kAcuteAccent && TLanguageCodePage::ForLanguage(languageId).Decode("\xB4") == u"\u00B4";
}

std::string StraightenQuotes(std::string_view text, int languageId) {
  std::string out(text);
  // One byte replaces one byte, so positions in the text still hold.
  for (char& c : out) {
    const auto byte = static_cast<uint8_t>(c);
    if (byte == 132 || byte == 147 || byte == 148 || byte == 171 || byte == 187) c = '"';
    else if (IsApostropheInCodePage(byte, languageId)) c = '\'';
  }
  return out;
}

std::string NormalizeWord(std::string_view word, int languageId, TSuffixStripping stripping) {
  std::string out(word);
  for (char& c : out) {
    if (c == kNonBreakingHyphen) c = '-';
    else if (IsApostropheInCodePage(static_cast<uint8_t>(c), languageId)) c = '\'';
  }
  // Done after the loop, so that "dog" with byte 146 and an s, by now "dog's", loses its ending
  // too.
  if (stripping == TSuffixStripping::Strip) StripClitic(out, languageId);
  if (ExpandsLigatures(languageId)) ExpandLigaturesA(out);
  return out;
}

std::u16string NormalizeWordW(std::u16string_view word, int languageId, TSuffixStripping stripping) {
  std::u16string out(word);
  for (char16_t& c : out) {
    if (c == kNonBreakingHyphen) c = u'-';
    else if (IsApostropheChar(c)) c = u'\'';
  }
  if (stripping == TSuffixStripping::Strip) StripClitic(out, languageId);
  if (ExpandsLigatures(languageId)) ExpandLigatures(out);
  return out;
}

TCasePattern CasePatternClass(std::string_view word, int languageId) {
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(languageId);
  bool anyUpper = false;
  bool anyLower = false;
  bool innerUpper = false;
  for (size_t i = 0; i < word.size(); ++i) {
    const auto byte = static_cast<uint8_t>(word[i]);
    if (page.IsUpper(byte)) {
      anyUpper = true;
      if (i > 0) innerUpper = true;
    }
    if (page.IsLower(byte)) anyLower = true;
  }
  // "eMail" is Other, "Word" Capitalised, and "A", having no lower-case letter, Capitals. A word
  // without letters, or an empty one, counts as Lower.
  if (!anyUpper) return TCasePattern::Lower;
  if (!anyLower) return TCasePattern::Capitals;
  return innerUpper ? TCasePattern::Other : TCasePattern::Capitalised;
}
