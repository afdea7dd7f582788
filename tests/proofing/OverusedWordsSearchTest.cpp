/*
 * Checks the searches for repeated words and overlong sentences in small documents built in
 * memory. A search starts at the caret, or at a given position when one is passed, goes forwards
 * or backwards, and returns the spans found or nothing. Which words count as the same depends on
 * the flags and on the language's shared lists, so the fixture drops those lists before and after
 * each test.
 */
#include "proofing/OverusedWordsSearch.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/RangeText.h"
#include "proofing/OverusedWordsData.h"
#include "tests/support/TextDocument.h"

namespace {

// The filler words run "wa", "wb" and so on and start over after 26. The tests ask for at most 23,
// so the filler never repeats a word by itself.
std::u16string Words(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += u"w" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) + u" ";
  return text;
}

std::string SpanText(TDoc& doc, const TTextSpan& span) {
  TTextRange range;
  SetRangeInPar(range, span.paragraph, span.first, span.first + span.length);
  return GetRangeAnsiText(doc, range);
}

class OverusedWordsSearch : public ::testing::Test {
 protected:
  void SetUp() override { ResetOverusedWordsData(); }
  void TearDown() override { ResetOverusedWordsData(); }
};

}  // namespace

TEST_F(OverusedWordsSearch, Repetitions) {
  struct TCase {
    TContentBuilder content;
    std::string first;  // empty: nothing found
    std::string second;
    int32_t secondAt = -1;
  };
  // With a distance of 15, fourteen words in between put the second "alpha" 15 words on, which
  // still counts; fifteen in between are too many. Ignored pairs and numerals give nothing. A
  // repeated phrase is reported whole, but an ignored word at its start is left out: "the dog, the
  // dog" gives "dog", the second at 17. Opening quotes stay outside the span, and text marked with
  // language 1024 is passed over.
  const TCase cases[] = {
      {Text(u"alpha " + Words(14) + u"alpha."), "alpha", "alpha", -1},
      {Text(u"alpha " + Words(15) + u"alpha."), "", "", -1},
      {Text(u"The cat saw the dog."), "", "", -1},
      {Text(u"A cat and an owl. the sky, The end"), "", "", -1},
      {Text(u"12 cats, 12 dogs."), "", "", -1},
      {Text(u"In the morning we left, in the morning."), "In the morning", "in the morning", -1},
      {Text(u"See the dog, the dog."), "dog", "dog", 17},
      {Text(u"\u2018Tis so, \u2018tis."), "Tis", "tis", 10},
      {Text(u"'Word' and word."), "Word", "word", -1},
      {TContentBuilder().Token(cpLanguage, 1024).Text(u"dog dog"), "", "", -1},
  };
  for (const TCase& c : cases) {
    TTextDoc d({{TContentBuilder(c.content).Mark()}});
    const std::optional<TRepetition> found = FindRepetition(d.doc(), TSearchDirection::Next, 15, 91, std::nullopt);
    // One character less than the paragraph holds leaves out the paragraph mark.
    const std::string what = SpanText(d.doc(), TTextSpan{0, 0, d.doc().Par(0).CharCount() - 1});
    if (c.first.empty()) {
      EXPECT_FALSE(found) << what;
      continue;
    }
    ASSERT_TRUE(found) << what;
    EXPECT_EQ(SpanText(d.doc(), found->first), c.first) << what;
    EXPECT_EQ(SpanText(d.doc(), found->second), c.second) << what;
    if (c.secondAt >= 0) {
      EXPECT_EQ(found->second.first, c.secondAt) << what;
    }
  }
}

TEST_F(OverusedWordsSearch, RepetitionsBothWays) {
  TTextDoc d({{Text(u"red cat red. blue sky, big sky.").Mark()}});
  d.doc().caret = At(0, 0);
  std::optional<TRepetition> found = FindRepetition(d.doc(), TSearchDirection::Next, 15, 0, std::nullopt);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first.first, 0);
  d.doc().caret = At(0, 14);  // inside "lue"
  found = FindRepetition(d.doc(), TSearchDirection::Next, 15, 0, std::nullopt);
  ASSERT_TRUE(found);
  EXPECT_EQ(SpanText(d.doc(), found->first), "sky") << "Next goes on after the word at the caret";
  // Position 31 is just behind the last full stop, so the pair met first going back is "sky",
  // whose first word is at 18.
  d.doc().caret = At(0, 31);
  found = FindRepetition(d.doc(), TSearchDirection::Previous, 15, 0, std::nullopt);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first.first, 18);
  // The given position takes the place of the caret, which still stands at 31. Going on from 18
  // leads to the "red" pair at 0 and does not find "sky" again.
  found = FindRepetition(d.doc(), TSearchDirection::Previous, 15, 0, TextPosAt(0, found->first.first));
  ASSERT_TRUE(found);
  EXPECT_EQ(found->first.first, 0);
}

TEST_F(OverusedWordsSearch, InflectedFormsAndHomophonesByFlags) {
  TOverusedWords_LangData& data = LoadOverusedWordsData(9);
  data.userInflections = {"go,went"};
  data.userHomophones = {"I,eye"};
  data.RebuildCustomIndexes();
  struct TCase {
    std::string_view a, b;
    int32_t flags;
    bool repetition;
  };
  // A listed pair counts only under its own flag: "went" and "go" are nothing with flags 0, and
  // homophones are not let in by the flag for inflected forms. "walking" and "walked" match
  // although no user group names them.
  const TCase cases[] = {
      {"Went", "go", kReportInflectedForms, true},      {"went", "go", 0, false},
      {"eye", "I", kReportHomophones, true},            {"eye", "I", kReportInflectedForms, false},
      {"walking", "walked", kReportInflectedForms, true}, {"walk", "talk", kReportInflectedForms, false},
  };
  for (const TCase& c : cases) EXPECT_EQ(IsWordRepetition(c.a, c.b, data, c.flags), c.repetition) << c.a << " " << c.b;
}

TEST_F(OverusedWordsSearch, OverlongSentences) {
  // "Start", 23 filler words and "end." make exactly 25. The limit is inclusive, so 25 finds the
  // sentence and 26 does not. "Short one. " takes 11 characters, hence the start at 11.
  const std::u16string long25 = u"Start " + Words(23) + u"end.";
  TTextDoc d({{Text(u"Short one. " + long25 + u" Tail here.").Mark()}, {Text(u"Again short.").Mark()}});
  d.doc().caret = At(0, 0);
  std::optional<TOverlongSentence> found = FindOverlongSentence(d.doc(), TSearchDirection::Next, 25);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->words, 25);
  EXPECT_EQ(found->range.start.character, 11);
  EXPECT_FALSE(FindOverlongSentence(d.doc(), TSearchDirection::Next, 26));

  // From the second paragraph the search goes back into the first and passes over the short "Tail
  // here." on its way.
  d.doc().caret = At(1, 5);
  found = FindOverlongSentence(d.doc(), TSearchDirection::Previous, 25);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->range.start.character, 11);
  // The long sentence lies after this caret, and a backward search does not wrap round to it.
  d.doc().caret = At(0, 5);
  EXPECT_FALSE(FindOverlongSentence(d.doc(), TSearchDirection::Previous, 25));
}
