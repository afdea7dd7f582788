#pragma once
// One language's AutoCorrect options and lists: the abbreviations after which no capital is
// forced, the words no rule corrects, the replacement list, the ordinal suffixes, the quote style,
// the smart-space character sets and the language's own rules. Loaded from the settings section
// "Autocorrect\<primary language>" over the built-in lists, and written back as the difference.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

class TSettingsStorage;

// The two halves of one replacement line.
struct TReplaceText_Pair {
  std::u16string text;
  std::u16string replacement;
};

// Where an ordinal's suffix lies in the word; length 0 when the word is no ordinal.
struct TOrdinalSuffix {
  size_t first = 0;
  size_t length = 0;
};

class TAutocorrectLangOptions {
 public:
  // Loads the language (the low 10 bits of the id count) from the store's section and the
  // program's built-in lists.
  TAutocorrectLangOptions(int languageId, TSettingsStorage& store);

  // Writes the section: options that differ from the defaults, the character sets and lists as
  // their differences from the built-in ones.
  void Save(TSettingsStorage& target) const;
  // "Autocorrect\<id>" of a primary language id.
  static std::string SectionName(int primaryLanguage);

  // An abbreviation after whose full stop no capital is forced (without regard to case).
  bool IsCapSentException(std::u16string_view word) const;

  // The replacement line whose text equals the text without regard to case; -1 when none.
  int FindReplacement(std::u16string_view text) const;
  TReplaceText_Pair GetReplacement(int index) const;
  // Replaces the line of the same text or adds one.
  void AddReplacement(std::u16string_view text, std::u16string_view replacement);
  // Takes the line out of the list; false when there is none for the text.
  bool RemoveReplacement(std::u16string_view text);
  // The program's own replacement list of the language in place of the current one.
  void RestoreDefaultReplacements();

  // The suffix of an ordinal such as "1st" or "XIe" to raise; "11st" is none.
  TOrdinalSuffix MatchOrdinal(std::u16string_view word);

  bool IsOpeningQuote(char16_t c) const;
  bool IsClosingQuote(char16_t c) const;
  bool IsOpeningQuoteOrBracket(char16_t c) const;
  bool IsClosingQuoteOrBracket(char16_t c) const;
  // The space to put beside a punctuation character: plain, non-breaking or narrow non-breaking.
  char16_t SpaceCharFor(char16_t c) const;

  // The French ligatures æ and œ put into the words of the text (unless switched off).
  std::u16string ApplyLigatures(std::u16string_view text) const;
  // Upper case by the language's rules; French may drop the capitals' accents ("ÉDITION").
  std::u16string UpperCaseForLang(std::u16string_view text) const;
  bool SameTextForLang(std::u16string_view a, std::u16string_view b) const;

  // Options bits.
  static constexpr uint32_t kFrenchLigatures = 0x01;
  static constexpr uint32_t kFrenchUnaccentedCapitals = 0x04;
  static constexpr uint32_t kLigaturesAllowed = 0x1000;
  static constexpr uint8_t kReplaceStraightQuotes = 0x01;  // of Flags2

  bool OrdinalsSorted = false;
  int LangId = 0;
  std::vector<std::u16string> CapSentExceptions;  // "CapSentEx"
  std::vector<std::u16string> OtherExceptions;    // "OtherEx"
  std::vector<std::u16string> Replacements;       // "RplcTxt": text, TAB, replacement
  int MaxReplaceKeyLength = 0;
  bool ReplacementsChanged = false;  // the spell checker reads and clears it
  bool OrdinalsStored = false;       // from the settings (and written back), not built in
  std::vector<std::string> Ordinals;
  int LangRuleIndex = -1;  // 0 French, 1 Spanish
  uint32_t Flags = 0;
  uint8_t Flags2 = 0;
  uint8_t QuoteStyle = 0;
  std::u16string NoSpaceAfter;   // "SL", sorted
  std::u16string NoSpaceBefore;  // "SR", sorted

 private:
  void ReadCharacterSets(TSettingsStorage& store);
  void RecomputeMaxReplaceKeyLength();
  uint32_t DefaultFlags() const;
  uint8_t DefaultQuoteStyle() const;
  std::u16string DefaultNoSpaceAfter() const;
  std::u16string DefaultNoSpaceBefore() const;

  int m_codePageLanguage = 0;  // the language whose code page old stores were written in
};

// The characters that the smart-space sets may hold: punctuation, no control character, blank
// or '"'.
std::u16string SmartSpaceCandidates();

// The captions of a language-rule row's rules (the "More Options..." list and the prompts of the
// AutoCorrect run); empty for languages without rules.
std::vector<std::string> LanguageRuleCaptions(int languageId);
