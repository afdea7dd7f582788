#pragma once
// The base forms a word may come from ("running": runn, runne, runny), by stripping English
// prefixes and suffixes and completing the stems, or a French plural "s". Words are 8-bit text
// in the code page of their language.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

struct TWordForm {
  std::string form;
  int value = 0;
};

enum class TBaseFormUse {
  WordFamily,         // every form
  GroupingCandidates  // suggestions grouped by their forms: prefixes stay on
};

// Tells whether a form is listed in the built-in inflection table (such forms are left to the
// table); none is when the table is not given.
using TInflectionListed = std::function<bool(std::string_view form)>;

// Adds to the list the word in lower case and its candidate base forms, each with the value;
// forms the list holds already are left out, and in English and French those shorter than four
// characters and listed ones too.
void GenerateBaseForms(std::string_view word, int languageId, int value, std::vector<TWordForm>& list,
                       TBaseFormUse use = TBaseFormUse::WordFamily, const TInflectionListed& listed = {});
