/*
 * Runs batch find and replace over in-memory documents and drives the two editors that maintain
 * batches and saved searches. A batch is one line of text, its name followed by the names of saved
 * searches, split at bars; the searches are looked up by name when the batch runs or is checked.
 * The saved searches and the stored batches are process-wide, so the fixture resets both around
 * each test and stores three known searches. Documents reach the page model through callbacks that
 * read the fixture.
 */
#include "panels/BatchFindReplace.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "document/ops/UndoHistory.h"
#include "formats/WriterFrame.h"
#include "panels/FindPageModel.h"
#include "panels/FindReplaceModel.h"
#include "tests/panels/FindCommandDoc.h"
#include "tests/support/InstalledLoader.h"

namespace {

// With withReplace false the result is a find-only search, which a batch must refuse; an empty
// replace text alone does not make it one.
std::unique_ptr<TSavedSearch> Search(std::u16string name, std::u16string find, std::u16string replace, bool withReplace = true) {
  auto search = std::make_unique<TSavedSearch>();
  search->name = std::move(name);
  search->findText = std::move(find);
  search->replaceText = std::move(replace);
  search->withReplacement = withReplace;
  return search;
}

// The page's callbacks capture this and read docs and active when called, so documents added later
// are seen. The fixture must stay at one address while the page lives.
struct BatchFixture : ::testing::Test {
  BatchFixture()
      : window(state),
        page(window, TFindPageServices{
                         .documents = [this] { return Open(); },
                         .selectedDocuments = {},
                         .activeDocument = [this] { return active; },
                         .activate = [this](TDoc& doc) { active = &doc; },
                         .fileName = {},
                     }) {
    InstallDocumentWriter();
    // The list in memory is dropped and the stored options are cleared before SavedSearches() is
    // called, so no search from an earlier test is loaded again.
    ResetSavedSearches();
    GeneralOptions().savedSearches.clear();
    GeneralOptions().batchFindReplace.clear();
    TSavedSearchList& list = SavedSearches();
    list.push_back(Search(u"Colours", u"colour", u"color"));
    list.push_back(Search(u"Foxes", u"fox", u"cat"));
    list.push_back(Search(u"Find only", u"dog", u"", false));
    // Sorting gives Colours, Find only, Foxes, and the tests below select by these positions.
    // Saving then puts the three in the options, from which they return after a later reset.
    SortSavedSearches(list);
    SaveSavedSearches();
    page.SetScope(TFindPageScope::All);
  }
  ~BatchFixture() override {
    ResetSavedSearches();
    GeneralOptions().savedSearches.clear();
    GeneralOptions().batchFindReplace.clear();
  }
  std::vector<TDoc*> Open() {
    std::vector<TDoc*> open;
    for (auto& doc : docs) open.push_back(&doc->doc());
    return open;
  }
  // The newest document becomes the active one. The returned reference stays valid when more are
  // added, because the vector holds pointers and only those move when it grows.
  TFindDoc& AddDocument(const std::vector<std::u16string>& pars) {
    docs.push_back(std::make_unique<TFindDoc>(pars));
    docs.back()->state.windowVisible = false;
    active = &docs.back()->doc();
    return *docs.back();
  }

  // Declaration order matters: the window model is built on state, and the page on the window.
  TFindReplaceState state;
  TFindReplaceModel window;
  std::vector<std::unique_ptr<TFindDoc>> docs;
  TDoc* active = nullptr;
  TFindPageModel page;
  testsupport::TInstalledLoader loader;
};

TEST(BatchLines, NamesAndSearchesSplitAtBars) {
  EXPECT_EQ(BatchName(u"Tidy|A|B"), u"Tidy");
  EXPECT_EQ(BatchSearches(u"Tidy|A|B"), (std::vector<std::u16string>{u"A", u"B"}));
  EXPECT_TRUE(BatchSearches(u"Empty").empty());
  EXPECT_EQ(BatchLine(u"Tidy", {u"A", u"B"}), u"Tidy|A|B");
}

TEST_F(BatchFixture, TwoSearchesOverThreeDocumentsGiveOneTotalAndOneUndoStepEach) {
  TFindDoc& first = AddDocument({u"fox colour", u"fox"});
  TFindDoc& second = AddDocument({u"nothing here"});
  TFindDoc& third = AddDocument({u"colour colour"});
  window.SetText(TFindBox::Find, u"kept");
  window.SetOption(TFindCheckBox::MatchCase, true);
  const TBatchRunResult run = RunBatch(page, u"Tidy|Foxes|Colours", {});
  EXPECT_TRUE(run.ran);
  // The first document has two foxes and one colour, the third has two colours, the second
  // nothing: 3 + 2 + 0 = 5.
  EXPECT_EQ(run.replaced, 5);
  EXPECT_EQ(first.DocText(), "cat color|cat");
  EXPECT_EQ(second.DocText(), "nothing here");
  EXPECT_EQ(third.DocText(), "color color");
  // The last document's scripted prompts are the ones installed.
  const platform::TScriptedPrompts& prompts = third.prompts;
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Search complete. Replaced 5 occurrence(s).");
  EXPECT_EQ(active, &first.doc()) << "the documents run from the last to the first";
  EXPECT_EQ(window.Text(TFindBox::Find), u"kept") << "the current search comes back";
  EXPECT_TRUE(window.IsOptionOn(TFindCheckBox::MatchCase));
  // The second document is left out because nothing in it was replaced. In the others a single
  // Undo must take back both searches.
  for (TFindDoc* doc : {&first, &third}) {
    doc->doc().History().Undo();
    EXPECT_FALSE(doc->doc().History().CanUndo()) << "one step per document";
  }
  EXPECT_EQ(first.DocText(), "fox colour|fox");
  EXPECT_EQ(third.DocText(), "colour colour");
}

// In both cases Foxes, at index 0, is valid and would match. The unchanged text therefore shows
// that the whole line is checked before the first search runs.
TEST_F(BatchFixture, MissingSearchesAndSearchesWithoutReplacePartsRunNothing) {
  TFindDoc& doc = AddDocument({u"fox dog"});
  struct TCase {
    const char* name;
    std::u16string line;
    std::string message;
    int32_t included;
  };
  for (const TCase& c : std::vector<TCase>{
           {"a deleted search", u"Tidy|Foxes|Gone", "No saved search named 'Gone'.", 1},
           {"a search saved without its replace part would delete every match", u"Tidy|Foxes|Find only",
            "The saved search 'Find only' has no replace part and cannot run in a batch.", 1},
       }) {
    SCOPED_TRACE(c.name);
    std::u16string openedOn;
    // Starts at a value that is no index, so the test fails if the callback is never called.
    int32_t openedAt = -1;
    const TBatchRunResult run = RunBatch(page, c.line, [&](std::u16string_view batch, int32_t included) {
      openedOn = batch;
      openedAt = included;
    });
    EXPECT_FALSE(run.ran);
    EXPECT_EQ(doc.DocText(), "fox dog") << "nothing changes, not even the first search's matches";
    // An assertion rather than an expectation, since back() on an empty list would be undefined.
    ASSERT_FALSE(doc.prompts.Asked().empty());
    EXPECT_EQ(doc.prompts.Asked().back().text, c.message);
    EXPECT_EQ(openedOn, u"Tidy");
    EXPECT_EQ(openedAt, c.included);
  }
}

TEST_F(BatchFixture, TheBatchEditorChecksNamesAndRefusesOkWhileASearchIsMissing) {
  TBatchEditor editor({u"Tidy|Foxes"}, u"", 0);
  EXPECT_EQ(editor.RefusedName(u"a|b", false), "'|' not allowed.");
  EXPECT_EQ(editor.RefusedName(u"  ", false), "This value cannot be blank.");
  EXPECT_EQ(editor.RefusedName(u"TIDY", false), "A Batch Find & Replace with this name already exists.");
  EXPECT_EQ(editor.RefusedName(u"TIDY", true), "") << "its own name in other case";
  editor.Rename(u"TIDY");
  EXPECT_EQ(editor.Names(), std::vector<std::u16string>{u"TIDY"});
  EXPECT_EQ(editor.Included(), std::vector<std::u16string>{u"Foxes"}) << "renaming keeps the searches";

  EXPECT_EQ(editor.Add(*FindSavedSearch(u"Find only")),
            "The saved search 'Find only' has no replace part and cannot run in a batch.");
  EXPECT_EQ(editor.Add(*FindSavedSearch(u"Colours")), "");
  EXPECT_EQ(editor.Included(), (std::vector<std::u16string>{u"Foxes", u"Colours"}));
  // The refused Find only left no entry, so Colours lands at index 1 and is selected. Being last,
  // it can move up but not down.
  EXPECT_EQ(editor.IncludedSelected(), 1);
  EXPECT_TRUE(editor.CanMoveUp());
  EXPECT_FALSE(editor.CanMoveDown());
  editor.MoveUp();
  EXPECT_EQ(editor.Lines(), std::vector<std::u16string>{u"TIDY|Colours|Foxes"});
  // The copy takes over TIDY's searches. The names stay sorted, so Copy is at 0 and TIDY at 1 for
  // the Select calls below.
  editor.Duplicate(u"Copy");
  EXPECT_EQ(editor.SelectedName(), u"Copy");
  editor.New(u"Empty");
  EXPECT_EQ(editor.Ok(), "A batch find & replace must include saved searches.");
  EXPECT_EQ(editor.SelectedName(), u"Empty");
  // The empty batch has to go, or it would block every later OK.
  editor.Delete();

  // A saved search deleted after the batch was made: OK is refused on that entry.
  TSavedSearchList& list = SavedSearches();
  std::erase_if(list, [](const auto& search) { return search->name == u"Foxes"; });
  // TIDY is selected on purpose: the refused OK must move the selection to Copy, the first batch
  // that lacks Foxes, and to index 1 within it.
  editor.Select(1);
  EXPECT_EQ(editor.IncludedHint(1), u"No saved search named 'Foxes'.");
  EXPECT_NE(editor.IncludedHint(0).find(u"colour"), std::u16string::npos);
  EXPECT_EQ(editor.Ok(), "No saved search named 'Foxes'.");
  EXPECT_EQ(editor.SelectedName(), u"Copy");
  EXPECT_EQ(editor.IncludedSelected(), 1);
  EXPECT_TRUE(GeneralOptions().batchFindReplace.empty()) << "nothing stored";
  // OK has left the selection on Foxes in Copy, so it can be removed at once. In TIDY both the
  // batch and the entry must be selected first.
  editor.RemoveIncluded();
  editor.Select(1);
  editor.SelectIncluded(1);
  editor.RemoveIncluded();
  EXPECT_EQ(editor.Ok(), "");
  EXPECT_EQ(GeneralOptions().batchFindReplace, (std::vector<std::string>{"Copy|Colours", "TIDY|Colours"}));
}

TEST_F(BatchFixture, TheSavedSearchEditorRenamesDeletesAndCancelBringsThemBack) {
  {
    TSavedSearchEditor editor(TSavedSearchEditor::TMode::Edit);
    EXPECT_EQ(editor.Names(), (std::vector<std::u16string>{u"Colours", u"Find only", u"Foxes"}));
    editor.Select(2);
    EXPECT_NE(editor.Description().find(u"fox"), std::u16string::npos);
    EXPECT_EQ(editor.RefusedName(u"colours"), "This name is already used by another saved search.");
    EXPECT_EQ(editor.RefusedName(u"x|y"), "'|' not allowed.");
    EXPECT_EQ(editor.RefusedName(u"FOXES"), "");
    ASSERT_TRUE(editor.Rename(u"Animals"));
    // Animals sorts before Colours, so the renamed search moves from index 2 to 0 and the
    // selection follows it. Index 2 is then Find only, which is deleted next.
    EXPECT_EQ(editor.Selected(), 0);
    editor.Select(2);
    editor.Delete();
    EXPECT_EQ(editor.Names(), (std::vector<std::u16string>{u"Animals", u"Colours"}));
    EXPECT_EQ(editor.Selected(), 1) << "the last deleted: the one before";
    editor.Cancel();
  }
  EXPECT_EQ(SavedSearches().size(), 3u);
  EXPECT_NE(FindSavedSearch(u"Foxes"), nullptr) << "Cancel brings the earlier names back";
  {
    TSavedSearchEditor editor(TSavedSearchEditor::TMode::Edit);
    editor.Select(2);
    ASSERT_TRUE(editor.Rename(u"Animals"));
    editor.Ok();
  }
  // Drops the list in memory, so the lookup below can only find what OK wrote to the options.
  ResetSavedSearches();
  EXPECT_NE(FindSavedSearch(u"Animals"), nullptr) << "stored by OK";
  {
    TSavedSearchEditor chooser(TSavedSearchEditor::TMode::Choose);
    chooser.Select(1);
    chooser.Delete();
    // Returns the index of the chosen search. Delete had no effect in this mode, so index 1 is
    // still selected.
    EXPECT_EQ(chooser.Ok(), 1);
  }
  EXPECT_EQ(SavedSearches().size(), 3u) << "the choose mode changes nothing";
}

}  // namespace
