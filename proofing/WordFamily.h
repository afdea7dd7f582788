#pragma once
// Whether two words come from one root: the forms of the inflection tables (the user's first,
// then the built-in one), else the base forms the word may come from. 8-bit words in the code
// page of their language.

#include <string>
#include <string_view>
#include <vector>

class TOverusedWords_LangData;

// The word's family: its forms from the inflection tables, followed through the tables, else its
// generated base forms; the word itself last.
void CollectWordFamily(const TOverusedWords_LangData& data, std::string_view word, std::vector<std::string>& family);

// The two words share a form of their families; remembered per pair in the language's data.
bool ShareRoot(std::string_view first, std::string_view second, TOverusedWords_LangData& data);
