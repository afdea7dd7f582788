#pragma once
// Comparison of texts as a language sorts them (ICU collation), for sorting paragraphs and index
// entries, and folding letters to their base letters.

#include <memory>
#include <string>
#include <string_view>

namespace platform {

// < 0, 0 or > 0. Texts the collation rates equal but that differ compare by their UTF-16 code
// units, so that the order is total and antisymmetric, as sorting needs.
int CompareTextCollated(std::u16string_view a, std::u16string_view b);
// -1, 0 or 1 as the language's sorting rules order the texts (Windows language id; unknown
// ids sort by the root rules).
int CompareForLanguage(std::u16string_view a, std::u16string_view b, int languageId);
// The text with accents and other marks taken off its letters ("É" gives "E").
std::u16string FoldToBaseLetters(std::u16string_view text);

// One language's sorting rules kept open, for sorts and binary searches over many words, where
// opening the rules at every comparison would dominate.
class TLanguageCollator {
 public:
  explicit TLanguageCollator(int languageId);
  ~TLanguageCollator();
  TLanguageCollator(const TLanguageCollator&) = delete;
  TLanguageCollator& operator=(const TLanguageCollator&) = delete;
  // -1, 0 or 1, as CompareForLanguage.
  int Compare(std::u16string_view a, std::u16string_view b) const;

 private:
  struct TRules;
  std::unique_ptr<TRules> m_rules;
};

}  // namespace platform
