/*
 * Checks which base forms are derived from an inflected word in English, French and German. The
 * tests go through FormsOf, which runs the generator and reduces its records to plain strings.
 * Comparing a whole list also fixes the order of the forms and rules out extras, while the table
 * of cases uses Has and so leaves room for further forms.
 */
#include "proofing/WordForms.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kFrench = 1036;
constexpr int kGerman = 1031;

// The 7 handed to the generator must come back in the value of each form, so a form that loses it
// fails here whichever test asked.
std::vector<std::string> FormsOf(std::string_view word, int languageId, const TInflectionListed& listed = {}) {
  std::vector<TWordForm> list;
  GenerateBaseForms(word, languageId, 7, list, TBaseFormUse::WordFamily, listed);
  std::vector<std::string> forms;
  for (const TWordForm& form : list) {
    EXPECT_EQ(form.value, 7);
    forms.push_back(form.form);
  }
  return forms;
}

bool Has(const std::vector<std::string>& forms, std::string_view form) {
  return std::find(forms.begin(), forms.end(), form) != forms.end();
}

TEST(WordForms, EnglishStemsAreCompletedAndShortFormsDropped) {
  const std::vector<std::string> running = FormsOf("Running", kEnglishUs);
  // The lower-cased word comes first, then the stem without "ing", then that stem completed with
  // "e" and "y". Because the whole list is compared, an added "run" would fail.
  EXPECT_EQ(running, (std::vector<std::string>{"running", "runn", "runne", "runny"}));

  const struct {
    const char* word;
    std::vector<const char*> present;
    std::vector<const char*> absent;
  } cases[] = {
      {"wolves", {"wolf", "wolfe", "wolve"}, {}},
      {"abolition", {"abolish"}, {}},
      {"unhappiness", {"happiness", "happy", "unhappy"}, {}},
      {"firemen", {"fireman"}, {}},
      {"philosophies", {"philosophy", "filosofies"}, {}},
      {"agreed", {"agree"}, {}},
      {"tricked", {"trick", "tric"}, {}},
      {"cat", {}, {"cat"}},
  };
  for (const auto& c : cases) {
    const std::vector<std::string> forms = FormsOf(c.word, kEnglishUs);
    for (const char* form : c.present) EXPECT_TRUE(Has(forms, form)) << c.word << " -> " << form;
    for (const char* form : c.absent) EXPECT_FALSE(Has(forms, form)) << c.word << " -> " << form;
  }
}

TEST(WordForms, FrenchPluralsLoseTheirSAndOtherLanguagesOnlyLowerCase) {
  EXPECT_EQ(FormsOf("Maisons", kFrench), (std::vector<std::string>{"maisons", "maison"}));
  EXPECT_EQ(FormsOf("Hunde", kGerman), (std::vector<std::string>{"hunde"}));
  EXPECT_EQ(FormsOf("Ei", kGerman), (std::vector<std::string>{"ei"}));
}

TEST(WordForms, FormsTheInflectionTableListsAreLeftToIt) {
  // Same word as in the first test, so the expected list differs just by "runne", which the
  // predicate reports as listed.
  const std::vector<std::string> forms = FormsOf("running", kEnglishUs, [](std::string_view form) { return form == "runne"; });
  EXPECT_EQ(forms, (std::vector<std::string>{"running", "runn", "runny"}));
}

}  // namespace
