/*
 * Builds small documents and checks the table of words and phrases counted from them: which
 * phrases are listed, how spellings are grouped, and when the table is built anew. The document
 * keeps the table, so a second call may hand back the same pointer, and a changed document or a
 * stale operation id forces a new build. The list of unwanted words is shared between tests, which
 * is why the fixture resets it on both sides of each one.
 */
#include "proofing/WordFrequencies.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "document/model/DocShell.h"
#include "proofing/OverusedWordsData.h"
#include "tests/support/TextDocument.h"

namespace {

// Counts the builds by their progress display.
class TProgressCounter : public TNullDocShellHooks {
 public:
  // Installs itself as the current hooks and remembers the previous ones for the destructor to put
  // back. Counters that overlap would have to end in reverse order, or the wrong hooks would be
  // restored.
  TProgressCounter() : m_previous(SetDocShellHooks(this)) {}
  ~TProgressCounter() override { SetDocShellHooks(m_previous); }
  void StartProgress(const std::string& message, int32_t range) override {
    ++starts;
    lastMessage = message;
    EXPECT_EQ(range, 410);
  }
  int starts = 0;
  std::string lastMessage;

 private:
  TDocShellHooks* m_previous;
};

std::vector<TParDescription> Paragraphs(std::initializer_list<std::u16string_view> texts) {
  std::vector<TParDescription> pars;
  for (std::u16string_view text : texts) pars.push_back({Text(text).Mark()});
  return pars;
}

// "text count" per listed entry, phrases only or words only.
std::map<std::string, int32_t> Entries(const TWordFrequencyTable& table, bool phrases) {
  // The map sorts by text and so hides the order of the table; a test that cares about order has
  // to look at the items themselves.
  std::map<std::string, int32_t> entries;
  for (const TFrequencyItem& item : table.items)
    if (((table.FlagsOf(item) & kFrequencyPhrase) != 0) == phrases) entries[item.text] = table.CountOf(item);
  return entries;
}

// One test adds entries to the unwanted list. Without the resets they would mark words in
// whichever test runs next.
class WordFrequencies : public ::testing::Test {
 protected:
  void SetUp() override { ResetOverusedWordsData(); }
  void TearDown() override { ResetOverusedWordsData(); }
};

}  // namespace

// Each case compares the complete set of phrases, so an extra phrase fails just like a wrong
// count. In the second case "make things" reaches 3 from two occurrences inside "to make things"
// and one in "We make things". In the third, "Red wine and" also occurs twice but is not listed,
// so "Red wine" remains.
TEST_F(WordFrequencies, PhrasesWorthListing) {
  struct TCase {
    std::initializer_list<std::u16string_view> pars;
    std::map<std::string, int32_t> phrases;
  };
  const TCase cases[] = {
      // "the big dog" opens on "the", "to make" has one word after "to"; "make things" occurs
      // only inside "to make things".
      {{u"Try to make things. Then to make things.", u"See the big dog. Feed the big dog."},
       {{"to make things", 2}, {"big dog", 2}}},
      // Once more on its own, the shorter phrase stands for itself.
      {{u"Try to make things. Then to make things.", u"We make things."}, {{"to make things", 2}, {"make things", 3}}},
      // A longer phrase that is not listed itself does not hide the shorter one.
      {{u"Red wine and cheese. Red wine and bread."}, {{"Red wine", 2}}},
      {{u"one off"}, {}},
  };
  for (const TCase& c : cases) {
    TTextDoc d(Paragraphs(c.pars));
    // The leading :: is needed: inside a test of this fixture the plain name means the fixture
    // class, not the function.
    const TWordFrequencyTable* table = ::WordFrequencies(d.doc(), {});
    ASSERT_NE(table, nullptr);
    EXPECT_EQ(Entries(*table, true), c.phrases) << testing::PrintToString(Entries(*table, true));
  }
}

TEST_F(WordFrequencies, WordsGroupWithoutRegardToCaseInTextOrder) {
  TTextDoc d(Paragraphs({u"Dog. 12. Cat.", u"dog. DOG. 12."}));
  const TWordFrequencyTable* table = ::WordFrequencies(d.doc(), {});
  ASSERT_NE(table, nullptr);
  // "Dog", "dog" and "DOG" make one entry, shown in the spelling that comes first in the text.
  EXPECT_EQ(Entries(*table, false), (std::map<std::string, int32_t>{{"12", 2}, {"Cat", 1}, {"Dog", 3}}));
  ASSERT_EQ(table->items.size(), 3u);
  EXPECT_EQ(table->items[2].text, "Dog");
  // An item's occurrences lie next to each other in records, starting at firstRecord and running
  // in text order. The last one starts at 5 because "dog. " takes up five characters of the second
  // paragraph.
  const TFrequencyRecord* dog = &table->records[table->items[2].firstRecord];
  EXPECT_EQ((std::vector<std::pair<int32_t, int32_t>>{{dog[0].par, dog[0].start}, {dog[1].par, dog[1].start},
                                                        {dog[2].par, dog[2].start}}),
            (std::vector<std::pair<int32_t, int32_t>>{{0, 0}, {1, 0}, {1, 5}}));
  EXPECT_TRUE(table->FlagsOf(table->items[0]) & kFrequencyNumber);
}

TEST_F(WordFrequencies, ReusedUntilTheDocumentChanges) {
  TProgressCounter progress;
  TTextDoc d(Paragraphs({u"alpha beta", u"beta"}));
  const TWordFrequencyTable* first = ::WordFrequencies(d.doc(), {});
  // The same pointer and an unchanged count of starts together show that nothing was built a
  // second time.
  EXPECT_EQ(::WordFrequencies(d.doc(), {}), first);
  EXPECT_EQ(progress.starts, 1);
  EXPECT_EQ(progress.lastMessage, "Retrieving word frequencies... Press Esc to cancel.");

  // Position 4 is the end of "beta" in the second paragraph, so the insertion makes it "beta
  // alpha" and both words then count 2.
  d.doc().caret = At(1, 4);
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u" alpha", .flags = 0}));
  const TWordFrequencyTable* rebuilt = ::WordFrequencies(d.doc(), {});
  EXPECT_EQ(progress.starts, 2);
  EXPECT_EQ(Entries(*rebuilt, false), (std::map<std::string, int32_t>{{"alpha", 2}, {"beta", 2}}));

  // The text stays as it is here; the stale operation id alone has to be enough to cause a third
  // build.
  d.doc().wordFrequencies->builtAt.lastOperation = kStaleOperationId;
  (void)::WordFrequencies(d.doc(), {});
  EXPECT_EQ(progress.starts, 3);
}

TEST_F(WordFrequencies, EscDropsTheTable) {
  TTextDoc d(Paragraphs({u"alpha beta"}));
  ASSERT_NE(::WordFrequencies(d.doc(), {}), nullptr);
  // An up-to-date table would simply be reused, leaving the callback no build to cancel.
  d.doc().wordFrequencies->builtAt.lastOperation = kStaleOperationId;
  EXPECT_EQ(::WordFrequencies(d.doc(), [] { return true; }), nullptr);
  // The cancelled build leaves no table behind in the document, neither a half-filled one nor the
  // one from before.
  EXPECT_EQ(d.doc().wordFrequencies, nullptr);
}

TEST_F(WordFrequencies, UnwantedEntriesStayMarked) {
  // The entries go in before the table is built, in lower case, and still have to match "Very" and
  // "In the end" in the text.
  TOverusedWords_LangData& data = LoadOverusedWordsData(9);
  data.unwantedList.Insert("very", 0);
  data.unwantedList.Insert("in the end", 0);
  TTextDoc d(Paragraphs({u"Very good. In the end it was very good."}));
  const TWordFrequencyTable* table = ::WordFrequencies(d.doc(), {});
  ASSERT_NE(table, nullptr);
  std::map<std::string, bool> unwanted;
  for (const TFrequencyItem& item : table->items)
    if (table->FlagsOf(item) & kFrequencyUnwanted) unwanted[item.text] = true;
  // "In the end" occurs once and is listed all the same, whereas "one off" in the phrase test is
  // not: being unwanted is enough for an entry. Comparing the whole map also proves that "good"
  // stays unmarked.
  EXPECT_EQ(unwanted, (std::map<std::string, bool>{{"In the end", true}, {"Very", true}}));
}
