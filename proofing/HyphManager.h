#pragma once
// Where a word of a language may be split with a hyphen: the user's custom list of the language
// when it holds the word, else the language's pattern file by Liang's algorithm. Each
// language's data is read once, on first use, and kept until exit; the custom lists live in the
// settings' "Hyphenation" section.

#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class TSettingsStorage;

// The places (1-based in the dotted word ".word.") where the pattern's letters match, from the
// last place to the first; "?" matches any character, a leading or trailing "." anchors.
std::vector<int32_t> MatchHyphPattern(std::u16string_view letters, std::u16string_view dotted);

// The lines of a list or pattern file: UTF-8 after a byte order mark or when valid, else the
// language's code page; lines end with CR LF, LF, CR or LF CR.
std::vector<std::u16string> DecodeHyphenationLines(std::string_view bytes, int languageId);
// The word of a custom pattern: the pattern without its hyphens.
std::u16string HyphPatternWord(std::u16string_view pattern);

// How a pattern file is laid out: the program's own (a byte order mark, else the system's ANSI
// code page), or Debian's (a first line naming the charset).
enum class TPatternFileLayout : uint8_t { Own, Debian };

class TLangHyphData {
 public:
  // Empty data of the language: no patterns, no custom words.
  explicit TLangHyphData(int languageId);
  // Loads the pattern file (an empty path: none) and the language's custom list from the store
  // (null: none). Unreadable files and lines give empty data, never an error.
  void Create(const std::filesystem::path& patternFile, TPatternFileLayout layout, TSettingsStorage* store);
  // Reads patterns from file bytes.
  void LoadPatterns(std::string_view bytes, TPatternFileLayout layout);

  // The word with "-" at every point the patterns allow.
  std::u16string HyphenateWord(std::u16string_view word) const;
  // The points where the word may be split: k splits before its character k (0-based).
  std::vector<int32_t> GetHyphenPositions(std::u16string_view word) const;
  bool HasData() const { return !m_patternLines.empty() || !m_customWords.empty(); }

  // The custom patterns ("com-bi-na-tion"; "draught" never splits), replaced whole.
  void SetCustomPatterns(const std::vector<std::u16string>& patterns);
  const std::vector<std::u16string>& CustomPatterns() const { return m_customPatterns; }

  int LanguageId() const { return m_languageId; }
  int32_t LeftMinimum() const { return m_leftMin; }
  int32_t RightMinimum() const { return m_rightMin; }
  size_t PatternCount() const { return m_patternLines.size(); }

 private:
  void ReadCustomList(TSettingsStorage& store);

  int m_languageId;
  int32_t m_leftMin = 2;
  int32_t m_rightMin = 2;
  std::vector<std::u16string> m_patternLines;    // with digits; header and comment lines empty
  std::vector<std::u16string> m_patternLetters;  // the same without digits
  // The patterns by their first letter: a word is matched only against those of its own letters
  // ("." and "?" come first in patterns that may match any word).
  std::unordered_map<char16_t, std::vector<uint32_t>> m_patternsByFirst;
  std::vector<std::u16string> m_customWords;     // sorted, ignoring case; without "-"
  std::vector<std::u16string> m_customPatterns;  // parallel to the words
};

class THyphManager {
 public:
  // Pattern files: beside the spell checkers' settings in the dictionary folder, or Debian's
  // "hyph_<language>.dic" in the hyphen folder for a checker of Debian's Hunspell folder.
  THyphManager(std::filesystem::path dictionaryFolder, std::filesystem::path debianHyphenFolder);

  // The language's data, loaded on first use; never none.
  TLangHyphData& FindLanguageData(int languageId);
  // The settings store custom lists are read from (null: the shell's).
  void SetSettingsStore(TSettingsStorage* store) { m_store = store; }
  // Writes the custom lists, carrying over those of languages not used in this run.
  void SaveToSettings(TSettingsStorage& target);

  // What the line formatter asks: whether to ask at all, and the word's break points.
  bool HasLanguageData(int32_t language);
  std::vector<int32_t> GetHyphenPositions(int32_t language, std::u16string_view word);

 private:
  TSettingsStorage* Store() const;

  std::filesystem::path m_dictionaryFolder;
  std::filesystem::path m_debianHyphenFolder;
  TSettingsStorage* m_store = nullptr;
  std::vector<std::unique_ptr<TLangHyphData>> m_languages;
};

// The program's manager over its dictionary folder and Debian's hyphen folder.
THyphManager& HyphManager();
