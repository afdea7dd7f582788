// The thesaurus dialog's rules without its window: lookups, suggestions and the definitions text
// on a thesaurus made from Debian's mythes-en-us and on small fixtures; navigation and Insert.

#include "dialogs/ThesaurusModel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>

#include "controls/HyperBox.h"
#include "proofing/ThesData.h"
#include "tests/support/MythesThesaurus.h"

namespace {

// The static is filled on the first call and kept for later tests. Empty bytes give null, which
// REQUIRE_MYTHES has to rule out before a test dereferences the pointer.
const TThesData* Mythes() {
  static const std::unique_ptr<TThesData> data = [] {
    const std::string bytes = testsupport::MythesThesaurusBytes();
    return bytes.empty() ? nullptr : std::make_unique<TThesData>(TThesData::FromBytes(bytes));
  }();
  return data.get();
}

// Has to be a macro: GTEST_SKIP returns from the function it stands in, so inside a helper it
// would leave only the helper and the test would run on with a null thesaurus.
#define REQUIRE_MYTHES()                                                                              \
  if (!Mythes()) GTEST_SKIP() << testsupport::kMythesEnUs << " is missing: install mythes-en-us " \
                                 "(scripts/install-deps.sh --test-peers)"

bool Suggests(const TThesaurusModel& model, std::u16string_view word) {
  return std::ranges::find(model.Suggestions(), word) != model.Suggestions().end();
}

// The view's text without markup: links and bold shown as their text.
std::u16string Shown(const std::u16string& markup) {
  std::u16string shown;
  bool inId = false;
  for (char16_t c : markup) {
    // An id between kIdStart and kIdEnd is dropped, while link text outside it stays. The last
    // branch also drops other characters below 0x20, such as the bold marks.
    if (c == hyperbox::kIdStart) inId = true;
    else if (c == hyperbox::kIdEnd) inId = false;
    else if (c == hyperbox::kLineEnd) shown += u'\n';
    else if (!inId && c >= 0x20) shown += c;
  }
  return shown;
}

TEST(ThesaurusModel, MythesIsReadWholeAndACapitalisedWordFindsItsLowerCaseEntry) {
  REQUIRE_MYTHES();
  EXPECT_TRUE(Mythes()->Valid());
  EXPECT_GT(Mythes()->Count(), 100000u);
  const TThesaurusModel model(*Mythes(), u"Happy");
  EXPECT_NE(Shown(model.DefinitionsText()).find(u"2. (adj) felicitous, fortunate (similar term)"), std::u16string::npos);
  EXPECT_FALSE(Suggests(model, u"happy")) << "the headword looked up is no suggestion";
  EXPECT_TRUE(Suggests(model, u"happy-go-lucky"));
  EXPECT_FALSE(model.SynonymLinks().empty());
  EXPECT_FALSE(model.InsertEnabled()) << "the word passed in";
}

TEST(ThesaurusModel, AWordWithAWrongLastLetterStillGetsSuggestions) {
  REQUIRE_MYTHES();
  const TThesaurusModel model(*Mythes(), u"happx");
  EXPECT_EQ(model.DefinitionsText(), u"No definitions for \"happx\".");
  EXPECT_TRUE(Suggests(model, u"happy"));
  EXPECT_TRUE(Suggests(model, u"happen"));
  EXPECT_LE(model.Suggestions().size(), TThesaurusModel::kMaxSuggestions);
  // happy and happen share "happ" with the word looked up; the check on the whole list asks only
  // for the shorter "hap", in either case.
  EXPECT_TRUE(std::ranges::all_of(model.Suggestions(), [](const std::u16string& s) { return TThesData::StartsWithNoCase(s, u"hap"); }));
}

// A headword line gives the word and the number of meaning lines that follow; a meaning line holds
// its part of speech and then the synonyms, split at bars. Of the synonyms of happy only glad and
// joyful are headwords here, so only they become links.
const TThesData& Small() {
  static const TThesData data = TThesData::FromBytes(
      "\xEF\xBB\xBF"
      "glad|1\n(adj)|happy|pleased (similar term)\n"
      "happy|2\n(adj)|glad|felicitous (similar term)|content (nested (remark))|joyful\n(adj)|well-chosen\n"
      "happen|1\n(verb)|occur\n"
      "joyful|1\nnoun|happy\n");
  return data;
}

TEST(ThesaurusModel, TheDefinitionsNumberSeveralMeaningsAndLinkOnlyHeadwords) {
  const TThesaurusModel model(Small(), u"happy");
  EXPECT_EQ(Shown(model.DefinitionsText()),
            u"\n1. (adj) glad, felicitous (similar term), content (nested (remark)), joyful\n\n2. (adj) well-chosen\n\n");
  EXPECT_EQ(model.SynonymLinks(), (std::vector<std::u16string>{u"glad", u"joyful"}));
  const std::u16string bold{hyperbox::kBold};
  // Index 0 is the empty first line, so the five characters from index 1 are a bold mark, the
  // three of "1. " and the closing mark.
  EXPECT_EQ(model.DefinitionsText().substr(1, 5), bold + u"1. " + bold);
  EXPECT_NE(model.DefinitionsText().find(MakeHyperBoxLinkById(1, u"glad")), std::u16string::npos);

  const TThesaurusModel single(Small(), u"joyful");
  EXPECT_EQ(Shown(single.DefinitionsText()), u"\nnoun happy\n\n") << "no number and the whole first field";
  EXPECT_EQ(TThesaurusModel(Small(), u"").DefinitionsText(), u"Specify text to lookup.");
  EXPECT_TRUE(TThesaurusModel(Small(), u"").Suggestions().empty());
}

TEST(ThesaurusModel, ControlCharactersOfTheFileCannotForgeLinks) {
  // The literal is split because a hex escape takes in every hex digit after it: unsplit, \x03 and
  // the b behind it would be read as the single character 0x3b.
  const TThesData data = TThesData::FromBytes("\xEF\xBB\xBFtrap|1\n(adj)|a\x01\x02" "1\x03" "b\x01|(c\x0C)\n");
  const TThesaurusModel model(data, u"trap");
  EXPECT_TRUE(model.SynonymLinks().empty());
  EXPECT_EQ(std::ranges::count_if(model.DefinitionsText(), [](char16_t c) { return c < 0x20 && c != hyperbox::kLineEnd; }), 0);
}

TEST(ThesaurusModel, LinksSuggestionsAndGoBackWalkTheHistoryAndTypingClearsIt) {
  TThesaurusModel model(Small(), u" happy ");
  EXPECT_EQ(model.DefinitionsText()[0], hyperbox::kLineEnd) << "an empty first line without a history";
  EXPECT_FALSE(model.InsertEnabled()) << "the word passed in, blanks aside";

  // Link ids count from 1 over the linked synonyms only. The word left behind goes into the
  // history with its blanks, though the lookup ignored them.
  model.ClickLink(2);  // joyful
  EXPECT_EQ(model.LookupWord(), u"joyful");
  EXPECT_EQ(model.BackHistory(), (std::vector<std::u16string>{u" happy "}));
  EXPECT_TRUE(model.DefinitionsText().starts_with(MakeHyperBoxLinkById(TThesaurusModel::kGoBackLink, u"<-- Go back")));
  EXPECT_TRUE(model.InsertEnabled());
  EXPECT_EQ(model.Result(), u"joyful");

  model.TypeLookupWord(u"hap");
  EXPECT_TRUE(model.BackHistory().empty());
  // The suggestions come sorted, happen before happy, although the data lists happy first.
  EXPECT_EQ(model.Suggestions(), (std::vector<std::u16string>{u"happen", u"happy"}));
  model.ChooseSuggestion(0);
  EXPECT_EQ(model.LookupWord(), u"happen");
  EXPECT_EQ(model.BackHistory(), (std::vector<std::u16string>{u"hap"}));
  // Going back takes hap off the history and does not put happen on it, so the history ends empty.
  model.ClickLink(TThesaurusModel::kGoBackLink);
  EXPECT_EQ(model.LookupWord(), u"hap");
  EXPECT_TRUE(model.BackHistory().empty());
  EXPECT_EQ(model.DefinitionsText(), u"No definitions for \"hap\".");

  model.TypeLookupWord(u"");
  EXPECT_FALSE(model.InsertEnabled());
  model.ChooseSuggestion(0);  // none offered: nothing happens
  EXPECT_EQ(model.LookupWord(), u"");
}

}  // namespace
