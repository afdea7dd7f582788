#pragma once
// Comparison of texts by the sorting rules of a given language and folding letters to their base
// letters, for sorted lists such as an index.

#include <string>
#include <string_view>

namespace platform {

// -1, 0 or 1 as the language's sorting rules order the texts (Windows language id; unknown
// ids sort by the root rules).
int CompareForLanguage(std::u16string_view a, std::u16string_view b, int languageId);
// The text with accents and other marks taken off its letters ("É" gives "E").
std::u16string FoldToBaseLetters(std::u16string_view text);

}  // namespace platform
