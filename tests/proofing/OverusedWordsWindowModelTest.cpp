/*
 * Checks the model behind the overused words window without any window. A refresh counts the words
 * of a document and fills the entries; the command buttons change the options and rebuild the list
 * themselves, while selecting, going to occurrences and marking work on the entries already there.
 * The options and the language's lists are shared by the program, so the tests set them before the
 * first refresh and the fixture drops the lists around each test.
 */
#include "proofing/OverusedWordsWindowModel.h"

#include <gtest/gtest.h>

#include <string>

#include "base/ProgramOptions.h"
#include "base/TextFormat.h"
#include "platform/Utf.h"
#include "document/model/RangeText.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TextDocument.h"

namespace {

// Each copy ends its own sentence, so a row of equal words does not turn into phrases that would
// add entries to the list.
std::u16string Repeated(std::u16string_view word, int times) {
  std::u16string text;
  for (int i = 0; i < times; ++i) text += std::u16string(word) + u". ";
  return text;
}

std::vector<std::string> Texts(const TOverusedWordsWindowModel& model) {
  std::vector<std::string> texts;
  for (const TOverusedEntry& entry : model.Entries()) texts.push_back(entry.text);
  return texts;
}

// Parts of a multiple selection are joined with "|" in the order the selection holds them, so the
// tests can check that order too.
std::string SelectedText(TDoc& doc) {
  std::string text;
  for (int32_t i = 0; i < doc.Selection().GetCount(); ++i)
    text += (i > 0 ? "|" : "") + GetRangeAnsiText(doc, doc.Selection().GetRange(i));
  return text;
}

class OverusedWordsWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetOverusedWordsData();
    model.page = TOverusedPage::Frequencies;
  }
  void TearDown() override { ResetOverusedWordsData(); }
  // The empty callback means that nothing can abort the count.
  void Refresh(TDoc& doc) { model.RefreshFrequencies(&doc, false, {}); }

  testsupport::TScopedOptions<TOverusedWordsOptions> options{OverusedWordsOptions()};
  TOverusedWordsWindowModel model;
};

}  // namespace

TEST_F(OverusedWordsWindow, Defaults) {
  const TOverusedWordsOptions defaults;
  EXPECT_EQ(defaults.minDistance, 15);
  EXPECT_EQ(defaults.sentenceSize, 25);
  EXPECT_EQ(defaults.flags, 91);
  // The controls can be asked for without a document. The six states are indexed by the numbers
  // CommandButton takes: 0 sorts alphabetically, 2 puts unwanted words on top, 4 reports numerals
  // and 5 phrases.
  const TOverusedControls controls = model.Controls(nullptr);
  EXPECT_TRUE(controls.reportInflected && controls.reportHomophones && controls.customInflections);
  EXPECT_EQ(controls.commandDown, (std::array<bool, 6>{false, true, true, true, false, true}));
}

TEST_F(OverusedWordsWindow, SortsByCountThenTextWithUnwantedFirst) {
  options->flags = kReportPhrases;
  LoadOverusedWordsData(9).unwantedList.Insert("zeta", 0);
  LoadOverusedWordsData(9).unwantedList.Insert("yak", 0);
  // The counts are 12 for "alpha", 3 each for "beta" and "gamma", and 1 each for the two unwanted
  // words. Equal counts are ordered by text, so "yak" comes before "zeta" although it is later in
  // the document.
  TTextDoc d({{Text(Repeated(u"beta", 3) + Repeated(u"alpha", 12) + Repeated(u"gamma", 3) + u"zeta. yak.").Mark()}});
  Refresh(d.doc());
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"alpha", "beta", "gamma", "yak", "zeta"}));
  EXPECT_EQ(model.Entries()[0].Count(), 12);

  model.CommandButton(2, &d.doc(), {});  // bring unwanted words to top
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"yak", "zeta", "alpha", "beta", "gamma"}));
  EXPECT_TRUE(model.Entries()[0].Unwanted() && !model.Entries()[2].Unwanted());

  // The order by text applies within the unwanted words and within the rest, so they stay apart
  // until button 2 is pressed again.
  model.CommandButton(0, &d.doc(), {});  // alphabetical
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"yak", "zeta", "alpha", "beta", "gamma"}));
  model.CommandButton(2, &d.doc(), {});
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"alpha", "beta", "gamma", "yak", "zeta"}));
}

TEST_F(OverusedWordsWindow, PhrasesAndNumeralsByTheirButtons) {
  options->flags = 0;
  TTextDoc d({{Text(u"big red ball. 42. big red ball. 42.").Mark()}});
  Refresh(d.doc());
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"ball", "big", "red"}));
  model.CommandButton(5, &d.doc(), {});  // report phrases
  // Only the longest repeated phrase is listed; "big red" and "red ball" occur just as often but
  // are covered by it.
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"ball", "big", "big red ball", "red"}));
  model.CommandButton(4, &d.doc(), {});  // report numerals
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"42", "ball", "big", "big red ball", "red"}));
  // A second press takes the phrases out again and leaves the numerals, which have a switch of
  // their own.
  model.CommandButton(5, &d.doc(), {});
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"42", "ball", "big", "red"}));
}

TEST_F(OverusedWordsWindow, GroupedFormsSumAndSelectInTextOrder) {
  options->flags = kGroupInflectedForms;
  TOverusedWords_LangData& data = LoadOverusedWordsData(9);
  data.userInflections = {"walk,walked,walks"};
  data.RebuildCustomIndexes();
  TTextDoc d({{Text(u"walked home. we walk. walks walk.").Mark()}});
  Refresh(d.doc());
  // The three forms share one entry whose count is their sum: "walked" once, "walk" twice and
  // "walks" once make 4. That puts it ahead of "home" and "we", which occur once each.
  ASSERT_EQ(Texts(model), (std::vector<std::string>{"walk / walked / walks", "home", "we"}));
  EXPECT_EQ(model.Entries()[0].Count(), 4);
  model.Select(0);
  model.SelectAllOccurrences(d.doc());
  // The occurrences are merged by position and not listed form by form, so "walk" appears both
  // before and after "walks". The caret goes to the first of them.
  EXPECT_EQ(SelectedText(d.doc()), "walked|walk|walks|walk");
  EXPECT_EQ(d.doc().caret.character, 0);
}

TEST_F(OverusedWordsWindow, OccurrencesWrap) {
  options->flags = 0;
  TTextDoc d({{Text(u"one two one three one").Mark()}});
  Refresh(d.doc());
  model.Select(0);
  ASSERT_EQ(model.Entries()[0].text, "one");
  // "one" stands at 0, 8 and 18. Position 10 is inside the second, so Next has to go on to 18 and
  // not stop at the word the caret is in.
  d.doc().caret = At(0, 10);
  model.GoToOccurrence(d.doc(), TSearchDirection::Next);
  EXPECT_EQ(d.doc().caret.character, 18);
  model.GoToOccurrence(d.doc(), TSearchDirection::Next);
  EXPECT_EQ(d.doc().caret.character, 0) << "wraps to the first";
  model.GoToOccurrence(d.doc(), TSearchDirection::Previous);
  EXPECT_EQ(d.doc().caret.character, 18) << "wraps to the last";
  model.GoToOccurrence(d.doc(), TSearchDirection::Previous);
  EXPECT_EQ(d.doc().caret.character, 8);
  EXPECT_EQ(SelectedText(d.doc()), "one");
}

TEST_F(OverusedWordsWindow, UnwantedMarks) {
  options->flags = kReportPhrases;
  LoadOverusedWordsData(9).unwantedList.Insert("quite frankly", 0);
  TTextDoc d({{Text(u"Quite frankly, quite.").Mark()}});
  const std::vector<TDoc*> documents = {&d.doc()};
  Refresh(d.doc());
  // "Quite" leads with two occurrences, its capital making no difference. The phrase occurs once
  // and is listed only because it is marked as unwanted.
  ASSERT_EQ(Texts(model), (std::vector<std::string>{"Quite", "frankly", "Quite frankly"}));
  model.Select(2);
  EXPECT_TRUE(model.Controls(&d.doc()).removeUnwanted);
  model.MarkUnwanted(false, documents);
  EXPECT_EQ(Texts(model), (std::vector<std::string>{"Quite", "frankly"})) << "a phrase seen once goes with its mark";
  EXPECT_FALSE(LoadOverusedWordsData(9).unwantedList.Contains("quite frankly"));
  // The phrase also leaves the counts kept with the document, not just the list on show, so two
  // items remain.
  EXPECT_EQ(d.doc().wordFrequencies->items.size(), 2u);

  model.Select(1);
  EXPECT_TRUE(model.Controls(&d.doc()).addUnwanted);
  model.MarkUnwanted(true, documents);
  EXPECT_TRUE(LoadOverusedWordsData(9).unwantedList.Contains("frankly"));
  // "frankly" keeps its place, since unwanted words are not being put on top here.
  EXPECT_TRUE(model.Entries()[1].Unwanted());
}

TEST_F(OverusedWordsWindow, ClipboardAndHints) {
  options->flags = 0;
  TTextDoc d({{Text(Repeated(u"word", 1200) + u"other").Mark()}});
  Refresh(d.doc());
  // Each row is the text, a tab and the count; CR LF stands between rows and not after the last.
  // The count is grouped as on screen, which makes 1200 five characters long.
  EXPECT_EQ(model.ClipboardText(), u"word\t" + platform::Utf8ToUtf16(FormatIntGrouped(1200)) + u"\r\nother\t1");
  EXPECT_EQ(FormatIntGrouped(1200).size(), 5u);
  // 100 and 20 make 120, which is still within 135 with 15 to spare; one more and the hint is
  // needed.
  EXPECT_FALSE(TOverusedWordsWindowModel::NeedsHint(100, 20, 135));
  EXPECT_TRUE(TOverusedWordsWindowModel::NeedsHint(101, 20, 135));
}

TEST_F(OverusedWordsWindow, EscAbortsUntilResume) {
  TTextDoc d({{Text(u"alpha alpha").Mark()}});
  // The callback answers true at once, so the count is given up and no partial list is left.
  model.RefreshFrequencies(&d.doc(), false, [] { return true; });
  EXPECT_TRUE(model.Aborted());
  EXPECT_TRUE(model.Entries().empty());
  TOverusedControls controls = model.Controls(&d.doc());
  EXPECT_TRUE(controls.abortedPanel);
  EXPECT_FALSE(controls.occurrenceButtons || controls.unwantedButton || controls.addUnwanted || controls.removeUnwanted);
  // This refresh could run to its end, yet the aborted state holds. Otherwise any later refresh
  // would restart a count the user had stopped.
  Refresh(d.doc());
  EXPECT_TRUE(model.Aborted()) << "only Resume brings the list back";
  model.Resume(&d.doc(), {});
  EXPECT_FALSE(model.Aborted());
  EXPECT_EQ(Texts(model), std::vector<std::string>{"alpha"});
  EXPECT_TRUE(model.Controls(&d.doc()).occurrenceButtons);
}

TEST_F(OverusedWordsWindow, SearchesAndTheirMessages) {
  options->flags = 0;
  options->sentenceSize = 3;
  TTextDoc d({{Text(u"red cat red. Go. Three words here.").Mark()}});
  // No value means the search succeeded; a failed one returns the message to show. Both words of
  // the pair are selected.
  EXPECT_EQ(model.FindWord(d.doc(), TSearchDirection::Next, false), std::nullopt);
  EXPECT_EQ(SelectedText(d.doc()), "red|red");
  EXPECT_TRUE(model.Controls(&d.doc()).ignoreEnabled);
  // The pair goes into the ignore list as "red,red", and the button is off until another pair is
  // found. The same search from the start then finds nothing.
  model.IgnoreFound(d.doc());
  EXPECT_TRUE(LoadOverusedWordsData(9).ignoreList.Contains("red,red"));
  EXPECT_FALSE(model.Controls(&d.doc()).ignoreEnabled);
  d.doc().caret = At(0, 0);
  EXPECT_EQ(model.FindWord(d.doc(), TSearchDirection::Next, false), std::optional<std::string>("No word repetitions."));
  // With the last argument true a search without result stays silent.
  EXPECT_EQ(model.FindWord(d.doc(), TSearchDirection::Next, true), std::nullopt);

  std::string status;
  d.doc().caret = At(0, 0);
  // The sentence holding the caret is itself examined: it has three words, just the limit set
  // above. The word count goes out through the callback, while the return value is kept for
  // failures.
  EXPECT_EQ(model.FindSentence(d.doc(), TSearchDirection::Next, false, [&](const std::string& s) { status = s; }),
            std::nullopt);
  EXPECT_EQ(status, "Words in sentence: 3");
  EXPECT_EQ(SelectedText(d.doc()), "red cat red.");
  options->sentenceSize = 9;
  EXPECT_EQ(model.FindSentence(d.doc(), TSearchDirection::Next, false, {}),
            std::optional<std::string>("No overlong sentences."));
}
