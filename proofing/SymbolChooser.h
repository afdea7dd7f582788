#pragma once
// The symbol chooser of the Insert Symbol window as the AutoCorrect dialogs ask it: the dialogs
// layer installs it at start-up; until then the buttons that open it are disabled.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

// fontName in and out; code preselected (0 none); offered replaces the font's characters (none:
// all of them); fixedFont hides the font list. The chosen code, 0 when cancelled.
using TSymbolChooser =
    std::function<int32_t(std::u16string& fontName, int32_t code, const std::vector<int32_t>* offered, bool fixedFont)>;
void SetSymbolChooser(TSymbolChooser chooser);
bool SymbolChooserInstalled();

// A character of the font (empty: the interface font), or one of the candidates when there are
// any; none when cancelled or no chooser is installed.
std::optional<char16_t> ChooseCharacter(const std::string& fontName, const std::u16string& candidates);
// A character of any font: fontName and code in (the preselection) and out; false when cancelled
// or no chooser is installed.
bool ChooseSymbolAndFont(std::u16string& fontName, char16_t& code);
