#pragma once
// Name lookups of field-code parsing: field keywords by Word's field-type numbers and the French,
// German and Spanish names of the "\*" format switches.

#include <optional>
#include <string>
#include <string_view>

// The field type of a keyword ("PAGE" 33, "E" and "EX" 4), compared without regard to case; -1
// when the keyword is none.
int FindFieldTypeByName(std::u16string_view name);

// The format switches a translated name stands for.
enum class TFormatSwitch { Alphabetic = 0, AlphabeticUpper = 1, Arabic = 2, Caps = 3, FirstCap = 4, MergeFormat = 5 };
// The switch a French, German or Spanish "\*" name stands for, compared with case.
std::optional<TFormatSwitch> FindTranslatedFormatSwitch(std::u16string_view name);
