/*
 * Decides whether two words share a root by building a family of forms for each and looking for a
 * form that is in both. A family grows from the inflection tables, and generated base forms step
 * in where the built-in table adds nothing for a word. ShareRoot looks for a stored answer first,
 * then compares the case of the words, and builds the two families last. The language data passed
 * in supplies the tables and the text comparison and also holds the stored answers.
 */
#include "proofing/WordFamily.h"

#include <algorithm>

#include "proofing/LanguageCodePage.h"
#include "proofing/OverusedWordsData.h"
#include "proofing/WordForms.h"
#include "proofing/WordNormalization.h"

namespace {

bool Holds(const TOverusedWords_LangData& data, const std::vector<std::string>& list, std::string_view form) {
  return std::any_of(list.begin(), list.end(), [&](const std::string& item) { return data.SameText(item, form); });
}

// Both words have a form in one group of the table.
bool InOneGroup(std::string_view a, std::string_view b, const TWordIndex& index) {
  for (const TWordIndexItem& x : index.EqualRange(a))
    for (const TWordIndexItem& y : index.EqualRange(b))
      if (x.number == y.number) return true;
  return false;
}

}  // namespace

void CollectWordFamily(const TOverusedWords_LangData& data, std::string_view word, std::vector<std::string>& family) {
  std::vector<std::string> pending = {std::string(word)};
  std::vector<std::string> visited;
  while (!pending.empty()) {
    const std::string current = std::move(pending.back());
    pending.pop_back();
    // Spellings that SameText treats as equal count as one visit, so forms that lead back to each
    // other do not keep the loop going.
    if (Holds(data, visited, current)) continue;
    visited.push_back(current);
    std::vector<TNumberedForm> forms;
    LookupInflectedForms(data, current, 0, forms, data.userInflectionIndex, data.userInflections);
    const size_t fromUser = forms.size();
    LookupInflectedForms(data, current, 0, forms, data.builtinForms, data.builtinGroups);
    // Forms from the user's table alone do not prevent this step. The generated forms join the
    // family but not pending: they are guesses, and following them could pull in unrelated words.
    if (forms.size() == fromUser) {
      std::vector<TWordForm> bases;
      GenerateBaseForms(current, data.languageId, 0, bases, TBaseFormUse::WordFamily,
                        [&data](std::string_view form) { return data.builtinForms.Contains(form); });
      for (TWordForm& base : bases)
        if (!Holds(data, family, base.form)) family.push_back(std::move(base.form));
    }
    for (TNumberedForm& form : forms) {
      if (Holds(data, family, form.form)) continue;
      family.push_back(form.form);
      pending.push_back(std::move(form.form));
    }
  }
  if (!Holds(data, family, word)) family.emplace_back(word);
}

bool ShareRoot(std::string_view first, std::string_view second, TOverusedWords_LangData& data) {
  // The key keeps the order and the case of the words, so "a/b" and "b/a" are separate entries.
  const std::string key = std::string(first) + "/" + std::string(second);
  if (const auto it = data.rootAnswers.find(key); it != data.rootAnswers.end()) return it->second;
  const TLanguageCodePage& page = TLanguageCodePage::ForLanguage(data.languageId);
  bool answer = false;
  // A capital at a sentence's start changes nothing, but a name in capitals and a common word of
  // the same letters share a root only where a table says so.
  const auto caseClass = [&](std::string_view word) {
    const TCasePattern pattern = CasePatternClass(word, data.languageId);
    return pattern == TCasePattern::Capitalised ? TCasePattern::Lower : pattern;
  };
  const bool sameCase = caseClass(first) == caseClass(second);
  const std::string a = page.ToLower(first);
  const std::string b = page.ToLower(second);
  // When "US" and "us" fall into different case classes, the families are built only if one table
  // group holds both; otherwise the answer stays false.
  if (sameCase || InOneGroup(a, b, data.builtinForms) || InOneGroup(a, b, data.userInflectionIndex)) {
    std::vector<std::string> familyA;
    std::vector<std::string> familyB;
    CollectWordFamily(data, a, familyA);
    CollectWordFamily(data, b, familyB);
    answer = std::any_of(familyB.begin(), familyB.end(), [&](const std::string& form) { return Holds(data, familyA, form); });
  }
  data.rootAnswers[key] = answer;
  return answer;
}
