#pragma once
// The names of the built-in styles: the canonical English names (the style identifiers of the
// Word binary format, plus 91 "TOC Title"), the names the interface shows, and the French names
// older documents use. Lookups compare without regard to case.

#include <string>
#include <string_view>

constexpr int kBuiltInStyleCount = 92;

// Built-in style identifiers the program refers to by name.
constexpr int kStyleNormal = 0;
constexpr int kStyleHeading1 = 1;
constexpr int kStyleHeading9 = 9;
constexpr int kStyleToc1 = 19;
constexpr int kStyleToc9 = 27;
constexpr int kStyleTocTitle = 91;

// The canonical English name (UTF-8); empty for an id outside 0..91.
std::string_view BuiltInStyleName(int id);
// The name the interface shows (UTF-8).
std::string_view BuiltInStyleDisplayName(int id);
// The French name (UTF-8).
std::string_view BuiltInStyleFrenchName(int id);

// The id of a built-in style by its interface name, or by its canonical name; -1 when none.
int FindBuiltInStyleByDisplayName(std::u16string_view name);
int FindBuiltInStyleByName(std::u16string_view name);

// The canonical English name of the built-in style with that French name, or empty.
std::u16string TranslateFrenchStyleName(std::u16string_view name);
