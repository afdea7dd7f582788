#pragma once
// The character map, asked through the prompt seam: a picker over a font's characters, or over
// the given candidates only.

#include <optional>
#include <string>

// The chosen character; none when the user cancelled. Empty candidates: any character.
std::optional<char16_t> ChooseCharacter(const std::string& fontName, const std::u16string& candidates);
