#pragma once
// A word list with a 32-bit count per entry, kept in the case-blind order of its language's
// code page (entries equal but for case follow each other), so that every entry beginning with
// a text, in any case, is one run found by binary search. Words are 8-bit text.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

class TLanguageCodePage;

struct TCountedWord {
  std::string text;
  uint32_t count = 0;
  bool operator==(const TCountedWord&) const = default;
};

class TCountedWordList {
 public:
  // Ordered by the code page of the language (any page folds ASCII letters until one is set).
  void SetLanguage(int languageId);

  // Replaces the entries: sorted, an entry met twice keeps the sum of its counts.
  void Assign(std::vector<TCountedWord> entries);
  void Clear() { m_entries.clear(); }
  // Adds the word with `initial`, or adds `increment` to the count of the entry spelt exactly so.
  void Count(std::string_view word, uint32_t initial, uint32_t increment);

  // The count of the entry spelt exactly so.
  std::optional<uint32_t> CountOf(std::string_view word) const;
  // The entries whose first bytes equal the prefix, ignoring case.
  std::span<const TCountedWord> WithPrefix(std::string_view prefix) const;
  // The index of an entry inside the list (for entries of WithPrefix).
  size_t IndexOf(const TCountedWord& entry) const { return static_cast<size_t>(&entry - m_entries.data()); }

  const std::vector<TCountedWord>& Entries() const { return m_entries; }
  bool Empty() const { return m_entries.empty(); }
  size_t Size() const { return m_entries.size(); }

 private:
  // Case-blind order first, then the bytes, so exact spellings have one place.
  bool Less(std::string_view a, std::string_view b) const;
  int CompareFolded(std::string_view a, std::string_view b) const;
  uint8_t Fold(char c) const;

  const TLanguageCodePage* m_page = nullptr;
  std::vector<TCountedWord> m_entries;
};
