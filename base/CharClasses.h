#pragma once
// The program-wide character classification: the word-character test with its cache of two bits
// per UTF-16 unit, the apostrophe option, the fixed character sets, the 8-bit tables for
// Windows-1252 text and a few small character and language tests.

#include <array>
#include <cstdint>
#include <functional>
#include <string>

// A fixed set of UTF-16 units, sorted ascending.
class TCharSet {
 public:
  explicit TCharSet(std::u16string units);
  bool Contains(char16_t unit) const;
  // The member's place in the sorted set, -1 when it is none (tables run parallel to sets).
  int IndexOf(char16_t unit) const;
  const std::u16string& Units() const { return m_units; }

 private:
  std::u16string m_units;
  // The members below 256 as bits: the layout asks about nearly every character it places.
  std::array<uint64_t, 4> m_lowUnits{};
};

const TCharSet& WhitespaceSet();
const TCharSet& WhitespaceAndTabSet();
const TCharSet& NonBreakingSpaceSet();
const TCharSet& QuoteSet();
const TCharSet& HyphenSet();
const TCharSet& PunctuationSet();
const TCharSet& SpecialAndSpaceSet();
const TCharSet& SpecialCharSet();
const TCharSet& FileNameInvalidSet();
const TCharSet& UrlWordSet();
const TCharSet& FormattingMarkSet();  // the layout's mark table runs parallel to it
const TCharSet& UrlCharSet();
const TCharSet& UrlTrimSet();
const TCharSet& TrailingPunctuationSet();
// Taken off both ends of a file name found in the text.
const TCharSet& FileNameTrimSet();

// The 8-bit tables: AnsiNonWord 1 for separators, AnsiPlain 1 for bytes that RTF can carry as
// they are, AnsiLower the lower-case ASCII letter (0 for every other byte).
const std::array<uint8_t, 256>& AnsiNonWord();
const std::array<uint8_t, 256>& AnsiPlain();
const std::array<uint8_t, 256>& AnsiLower();

enum class TCharClass : uint8_t { Word = 0, NonWord = 1 };
enum class TApostropheClass : uint8_t { Word = 0, NonWord = 1, FromOption = 2 };

// Where the apostrophe option comes from: answers true when apostrophes belong to words. The
// options holder installs it; until then apostrophes belong to words.
void SetApostropheOptionHook(std::function<bool()> hook);

// The start procedure of the unit: the 8-bit tables (with ¡ and ¿ as separators when the
// interface language is Spanish), then the word cache with every entry unknown, the punctuation
// set and the superscripts and vulgar fractions separators, the optional-hyphen code a word
// character, and apostrophes as the option says. Runs by itself with the user's language on
// first use.
void InitCharClasses(int uiLanguageId);

// True when the unit is no word character; in URL-word mode exactly the members of the URL-word
// set. Otherwise the cached class; an unknown unit is a separator unless the system calls it
// alphanumeric.
bool IsNonWordChar(char16_t unit);
// A separator that is no whitespace.
bool IsPunctuationChar(char16_t unit);
void SetCharClass(char16_t unit, TCharClass charClass);
// Writes the class of ' ` ‘ ’ into the cache and of 0x27 0x60 0x91 0x92 into AnsiNonWord.
void SetApostropheClass(TApostropheClass apostropheClass);

// URL-word mode holds only while the extent of a web address is found.
bool UrlWordMode();
class TUrlWordModeScope {
 public:
  TUrlWordModeScope();
  ~TUrlWordModeScope();
  TUrlWordModeScope(const TUrlWordModeScope&) = delete;
  TUrlWordModeScope& operator=(const TUrlWordModeScope&) = delete;

 private:
  bool m_previous;
};

// The special character an input unit stands for: 9 tab, 7 line break, 8 page break, 6 column
// break, 12 non-breaking hyphen, 15 optional hyphen, 11 non-breaking space; 0 for others.
int SpecialCharCode(char16_t unit);
// CJK radicals, ideographs, compatibility ideographs and forms.
bool IsCjkChar(char16_t unit);
// The row of the per-language date and time format tables: 2 French, 1 English (United States),
// 0 any other.
int DateFormatLanguageGroup(int languageId);
