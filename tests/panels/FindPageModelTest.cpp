/*
 * Runs the find page's model over documents kept in the FindPage fixture, which supplies callbacks
 * for the open, selected and active documents and holds the clock in tick. The window model and
 * the page work on one shared TFindReplaceState. A test sets scope and texts, lets SearchAll
 * refresh, search slice by slice and refresh again, and reads the returned view; results are then
 * addressed by document index and result index. The FindResultText tests need no fixture and check
 * how a result line is built and shortened.
 */
#include "panels/FindPageModel.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "controls/HyperBox.h"
#include "document/model/DocNavigation.h"
#include "document/ops/UndoHistory.h"
#include "panels/FindReplaceModel.h"
#include "panels/FindResults.h"
#include "platform/TickClock.h"
#include "tests/panels/FindCommandDoc.h"

namespace {

// A result line as the list shows it: dimmed parts in [], the match in **.
std::string Readable(const std::string& markup) {
  std::string out;
  // The same character opens and closes a dimmed part, so this flag decides which bracket comes
  // next.
  bool dim = false;
  for (char c : markup) {
    if (c == '\x0F') {
      out += dim ? "]" : "[";
      dim = !dim;
    } else if (c == '\x0C') {
      out += "**";
    } else if (c == '\r') {
      out += "/";
    } else {
      out += c;
    }
  }
  return out;
}

struct FindPage : ::testing::Test {
  // The callbacks read docs, selected and active at the time of the call, so a test can change
  // these afterwards. The fileName callback asks page for the index and can run only once page is
  // built.
  FindPage()
      : window(state),
        page(window, TFindPageServices{
                         .documents = [this] { return Open(); },
                         .selectedDocuments = [this] { return selected; },
                         .activeDocument = [this] { return active; },
                         .activate = [this](TDoc& doc) { active = &doc; },
                         .fileName = [this](TDoc& doc) { return "doc" + std::to_string(page.DocumentIndex(doc) + 1) + ".rtf"; },
                     }) {
    previousTicks = platform::SetTickSource([this] { return tick; });
  }
  // The destructor's body runs before the members are destroyed, so the source that reads tick is
  // replaced while tick still exists.
  ~FindPage() override { platform::SetTickSource(std::move(previousTicks)); }

  // The first document added becomes the active one. The returned reference stays valid while more
  // are added, because docs holds pointers and not the objects themselves.
  TFindDoc& AddDocument(const std::vector<std::u16string>& pars) {
    docs.push_back(std::make_unique<TFindDoc>(pars));
    if (!active) active = &docs.back()->doc();
    return *docs.back();
  }
  std::vector<TDoc*> Open() {
    std::vector<TDoc*> open;
    for (auto& doc : docs) open.push_back(&doc->doc());
    return open;
  }
  // Searches until the scope is done, then refreshes.
  TFindPageView SearchAll() {
    (void)page.Refresh(tick, false);
    // A slice returns true while there is more to search. The Refresh before the loop takes up the
    // current search text; the one after it shows the finished results.
    while (page.SearchSlice()) {
    }
    return page.Refresh(tick, false);
  }
  // The results list laid out as the page shows it.
  std::vector<std::string> Lines(const TFindPageView& view) {
    THyperBox box;
    box.resize(2000, 400);
    box.Text = view.resultsText;
    box.Reflow();
    std::vector<std::string> lines;
    for (int32_t i = 0; i < box.LineCount(); ++i) lines.push_back(platform::Utf16ToUtf8(box.ShownLineText(i)));
    return lines;
  }
  std::vector<uint32_t> LinkIds(const TFindPageView& view) {
    THyperBox box;
    box.resize(2000, 400);
    box.Text = view.resultsText;
    box.Reflow();
    std::vector<uint32_t> ids;
    for (const THyperBoxHLink& link : box.Links()) ids.push_back(link.id);
    return ids;
  }

  uint32_t tick = 5000;
  platform::TTickSource previousTicks;
  // The page sees this state through window. A TFindDoc carries another state of its own, with
  // windowVisible set, which plays no part in these tests.
  TFindReplaceState state;
  TFindReplaceModel window;
  std::vector<std::unique_ptr<TFindDoc>> docs;
  std::vector<TDoc*> selected;
  TDoc* active = nullptr;
  // Declared last because its constructor takes window and callbacks that use the members above;
  // it is therefore also destroyed first, before the documents.
  TFindPageModel page;
};

TEST(FindResultText, ContextPartsFollowTheParagraphsAndCutWholeWords) {
  struct TCase {
    const char* name;
    std::vector<std::u16string> pars;
    TTextRange match;
    std::string expected;
  };
  // A match at a paragraph's edge borrows context from the neighbour. Blanks that open the
  // borrowed text go, as in Before it., while those closing next one stay, and a part without text
  // still shows as an empty pair of brackets. In the long case the 46 characters before fox lose
  // the words Alpha beta gamma and keep the last 29.
  for (const TCase& c : std::vector<TCase>{
           {"inside a paragraph", {u"The quick fox jumps."}, {At(0, 10), At(0, 13)}, "[The quick ]**fox**[ jumps.]"},
           {"at a paragraph's start: the end of the paragraph before", {u"  Before it.", u"fox here"},
            {At(1, 0), At(1, 3)}, "[Before it./]**fox**[ here]"},
           {"at the story's first paragraph nothing comes before", {u"fox here"}, {At(0, 0), At(0, 3)}, "[]**fox**[ here]"},
           {"ending its paragraph: the next paragraph follows", {u"a fox", u"next one  "}, {At(0, 2), At(0, 5)},
            "[a ]**fox**[next one  ]"},
           {"over two paragraphs: the match's second paragraph up to its end", {u"big fox", u"runs far"},
            {At(0, 4), At(1, 4)}, "[big ]**fox/runs**[ far]"},
           {"long parts lose whole words at their outer ends",
            {u"Alpha beta gamma delta epsilon zeta eta theta fox iota kappa lambda mu nu xi omicron pi rho"},
            {At(0, 46), At(0, 49)}, "[ ... delta epsilon zeta eta theta ]**fox**[ iota kappa lambda mu nu xi ... ]"},
           {"a single long word is not cut", {u"Supercalifragilisticexpialidocious fox"}, {At(0, 35), At(0, 38)},
            "[Supercalifragilisticexpialidocious ]**fox**[]"},
           {"control characters cannot open links", {u"a\tb fox"}, {At(0, 4), At(0, 7)}, "[a b ]**fox**[]"},
       }) {
    SCOPED_TRACE(c.name);
    TFindDoc f(c.pars);
    EXPECT_EQ(Readable(BuildResultText(f.doc(), c.match)), c.expected);
  }
}

TEST(FindResultText, ShorteningKeepsNineCharactersAndMarksTheCut) {
  EXPECT_EQ(ShortenResultText(u"short", TCutEnd::End), u"short");
  // Of the 39 characters the first 27 stay, and the words seven and eight give way to the mark;
  // the cut at the start below keeps the last 31.
  EXPECT_EQ(ShortenResultText(u"one two three four five six seven eight", TCutEnd::End), u"one two three four five six ... ");
  EXPECT_EQ(ShortenResultText(u"one two three four five six seven eight", TCutEnd::Start),
            u" ... three four five six seven eight");
  EXPECT_EQ(ShortenResultText(u"abcdefg ijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz", TCutEnd::End),
            u"abcdefg ijklmnopqrstuvwxyzabcdefghijklmnopqrstuvwxyz")
      << "cutting the long word would leave fewer than nine characters";
}

TEST_F(FindPage, AllDocumentsListTheirResultsPerDocument) {
  AddDocument({u"fox one", u"no match"});
  AddDocument({u"nothing"});
  AddDocument({u"a fox", u"another fox"});
  page.SetScope(TFindPageScope::All);
  window.SetText(TFindBox::Find, u"fox");
  const TFindPageView view = SearchAll();
  EXPECT_EQ(view.status, "");
  EXPECT_EQ(view.resultsLabel, "Results (3):");
  EXPECT_TRUE(view.listReady);
  EXPECT_TRUE(view.selectAllEnabled);
  EXPECT_TRUE(view.replaceAllEnabled);
  const std::vector<std::string> lines = Lines(view);
  ASSERT_GE(lines.size(), 4u);
  EXPECT_NE(lines[1].find("doc1.rtf"), std::string::npos);
  std::string joined;
  for (const std::string& line : lines) joined += line + "|";
  EXPECT_EQ(joined.find("doc2.rtf"), std::string::npos) << "a document without results has no block";
  EXPECT_NE(joined.find("doc3.rtf"), std::string::npos);
  EXPECT_NE(joined.find("another fox"), std::string::npos);
  // A result link's id is 1000 plus the document's index: the one match in document 0 gives 1000,
  // the two in document 2 give 1002 twice. Document 1 has no results and adds no link, while 50
  // comes twice for each listed document.
  EXPECT_EQ(LinkIds(view), (std::vector<uint32_t>{50, 50, 1000, 50, 50, 1002, 1002}));

  TTextRange match, full;
  // The document's index comes first, then the result's index within it, both from zero: this is
  // the second match of the third document.
  ASSERT_TRUE(page.Result(2, 1, match, full));
  EXPECT_EQ(docs[2]->RangeText(match), "fox");
  EXPECT_EQ(match.start.paragraph, 1);
  EXPECT_FALSE(page.Result(1, 0, match, full)) << "no such result";
  EXPECT_FALSE(page.Result(7, 0, match, full)) << "no such document";

  // The replace links show while the window is in its more state.
  window.SetMore(true);
  // The list built so far has no replace links, so it is dropped and made again under the window's
  // new state.
  page.InvalidateResults();
  // Replace links count from 10000 in the same way, so 10002 belongs to document 2 and comes once
  // for each of its two results.
  const std::vector<uint32_t> ids = LinkIds(SearchAll());
  EXPECT_EQ(std::count(ids.begin(), ids.end(), 10002u), 2);
}

// Pointing at a result shows its match in its document for the moment; leaving puts the
// document's own selection back. The hint names the result's page.
TEST_F(FindPage, PointingAtAResultPreviewsItAndItsHintGivesItsPlace) {
  TFindDoc& first = AddDocument({u"fox one"});
  // Second in docs despite its name, so its links and hints use index 1.
  TFindDoc& third = AddDocument({u"a fox", u"another fox"});
  page.SetScope(TFindPageScope::All);
  window.SetText(TFindBox::Find, u"fox");
  (void)SearchAll();
  first.PlaceCaret(0, 7);

  page.HoverLink(findpage::kResultLink + 1, 1, false);
  EXPECT_EQ(active, &first.doc()) << "previews off: nothing shows";
  EXPECT_EQ(third.doc().Navigation().show.state, 0);

  page.HoverLink(findpage::kResultLink + 1, 1, true);
  EXPECT_EQ(active, &third.doc()) << "the result's document comes forward";
  ASSERT_NE(third.doc().Navigation().show.state, 0);
  ASSERT_NE(third.doc().Navigation().show.shown, nullptr);
  EXPECT_EQ(third.RangeText(third.doc().Navigation().show.shown->Current()), "fox");
  EXPECT_EQ(third.doc().Navigation().show.shown->Current().start.paragraph, 1);

  page.HoverLink(findpage::kReplaceLink + 1, 0, true);
  EXPECT_EQ(third.doc().Navigation().show.shown->Current().start.paragraph, 0) << "its Replace link shows it too";

  // Link 0 stands for no link under the pointer.
  page.HoverLink(0, 0, true);
  EXPECT_EQ(third.doc().Navigation().show.state, 0) << "leaving ends the show";

  page.HoverLink(findpage::kResultLink + 1, 9, true);
  EXPECT_EQ(third.doc().Navigation().show.state, 0) << "a stale link shows nothing";

  EXPECT_EQ(page.ResultHint(1, 1), "Page 1\n\nClick to select item in the document");
  EXPECT_EQ(page.ResultHint(1, 5), "") << "no such result";
}

TEST_F(FindPage, TypingRebuildsTheListOnlyAfterThePause) {
  AddDocument({u"the cat and the dog"});
  window.SetText(TFindBox::Find, u"the");
  EXPECT_EQ(SearchAll().resultsLabel, "Results (2):");

  // A key in the page's box: the list keeps what it showed and nothing is searched.
  window.SetText(TFindBox::Find, u"dog");
  // The edit is noted at 5000, so at 6000 the pause still holds: the old count of two stays and
  // the list is marked as not ready.
  page.NoteEdit(tick);
  tick += 1000;
  EXPECT_FALSE(page.SearchSlice());
  TFindPageView view = page.Refresh(tick, false);
  EXPECT_EQ(view.resultsLabel, "Results (2):");
  EXPECT_FALSE(view.listReady);
  // A resized box rebuilds at once.
  const std::string rebuilt = page.Refresh(tick, true).resultsLabel;
  EXPECT_NE(rebuilt, "Results (2):");
  // A new edit starts the pause afresh. Noted at 6000, it leaves one millisecond at 7000 and none
  // at 7001, when Refresh clears the pending edit and the search for dog can begin.
  page.NoteEdit(tick);
  tick += 1000;
  EXPECT_EQ(page.Refresh(tick, false).resultsLabel, rebuilt);
  // A refresh a little early waits only for what is left of the pause.
  EXPECT_EQ(page.PauseLeft(tick), 1u);
  EXPECT_EQ(page.PauseLeft(tick + 1), 0u);
  tick += 1;
  view = page.Refresh(tick, false);
  EXPECT_FALSE(page.EditPending());
  // Nothing has been searched yet, so the label shows the moving dots for this tick where the
  // count will stand.
  EXPECT_EQ(view.resultsLabel, std::string("Results (") + std::string(SearchingEllipsis(tick)) + "):");
  EXPECT_EQ(SearchAll().resultsLabel, "Results (1):");
}

// Four steps of 300 ms make a round of 1200: left, middle, right, middle. The dots are padded to
// five characters in each position, so the label keeps its length.
TEST_F(FindPage, TheLabelsEllipsisMovesEvery300Milliseconds) {
  EXPECT_EQ(SearchingEllipsis(0), "...  ");
  EXPECT_EQ(SearchingEllipsis(299), "...  ");
  EXPECT_EQ(SearchingEllipsis(300), " ... ");
  EXPECT_EQ(SearchingEllipsis(600), "  ...");
  EXPECT_EQ(SearchingEllipsis(900), " ... ");
  EXPECT_EQ(SearchingEllipsis(1200), "...  ");
}

TEST_F(FindPage, FortyThousandMatchesAreTooManyToList) {
  // 400 paragraphs of 100 matches make 40000, above the 32767 that can be selected; replacing
  // needs no selection and stays enabled.
  AddDocument(std::vector<std::u16string>(400, std::u16string(100, u'x')));
  window.SetText(TFindBox::Find, u"x");
  const TFindPageView view = SearchAll();
  EXPECT_EQ(view.resultsLabel, "Results (40 000):");
  EXPECT_EQ(platform::Utf16ToUtf8(view.resultsText), "Too many matches.\r\r");
  EXPECT_FALSE(view.selectAllEnabled) << "more than a selection can hold";
  EXPECT_TRUE(view.replaceAllEnabled);
  page.SelectAll();
  EXPECT_EQ(docs[0]->Selection(), "0:0-0:0") << "the selection is cleared";
}

TEST_F(FindPage, InputChecksAndTheOpenWindowReplaceTheResults) {
  AddDocument({u"text"});
  TFindPageView view = page.Refresh(tick, false);
  EXPECT_EQ(view.status, "Please specify text to find.");
  EXPECT_EQ(view.resultsLabel, "Results:");
  EXPECT_TRUE(view.resultsText.empty());
  window.SetMore(true);
  EXPECT_EQ(page.Refresh(tick, false).status,
            "Please either specify text to find, or check \"Format\" below the \"Find what\" box and specify a format "
            "pattern to search for.");
  window.SetOption(TFindCheckBox::Wildcards, true);
  window.SetText(TFindBox::Find, u"[a-");
  view = page.Refresh(tick, false);
  // Compares just the start of the message: rfind from position 0 gives 0 only if the text begins
  // that way.
  EXPECT_EQ(view.status.rfind("The \"Find what\" pattern is invalid.", 0), 0u);
  EXPECT_FALSE(page.PatternValid());
  EXPECT_FALSE(page.SearchSlice());

  window.SetText(TFindBox::Find, u"text");
  // The search text is valid by now, so the open window alone blanks the page and stops the
  // search.
  state.windowVisible = true;
  view = page.Refresh(tick, false);
  EXPECT_EQ(view.status, kFindPageUnavailable);
  EXPECT_FALSE(view.controlsEnabled);
  EXPECT_TRUE(view.resultsText.empty());
  EXPECT_FALSE(page.SearchSlice());
}

TEST_F(FindPage, ScopesFollowTheOpenAndSelectedDocuments) {
  TFindDoc& first = AddDocument({u"one fox"});
  // Not possible with one document: the next Refresh turns it into Current and leaves Selected out
  // of the choices.
  page.SetScope(TFindPageScope::Selected);
  TFindPageView view = page.Refresh(tick, false);
  ASSERT_EQ(view.scopeItems.size(), 2u);
  EXPECT_EQ(view.scopeItems[0].text, "Search current document");
  EXPECT_EQ(view.scopeItems[1].text, "Search all documents");
  EXPECT_EQ(page.Scope(), TFindPageScope::Current) << "one document cannot have a selection of several";

  TFindDoc& second = AddDocument({u"two fox fox"});
  AddDocument({u"three fox"});
  view = page.Refresh(tick, false);
  ASSERT_EQ(view.scopeItems.size(), 3u);
  EXPECT_EQ(view.scopeItems[1].text, "Search selected documents");
  page.SetScope(TFindPageScope::Selected);
  selected = {&first.doc()};
  EXPECT_TRUE(page.ScopeDocuments().empty()) << "only more than one selected document counts";
  // One match in the first document and two in the second make three; the unselected third would
  // make it four.
  selected = {&first.doc(), &second.doc()};
  window.SetText(TFindBox::Find, u"fox");
  EXPECT_EQ(SearchAll().resultsLabel, "Results (3):");
}

TEST_F(FindPage, ReplaceAllReplacesInEveryDocumentOfTheScope) {
  TFindDoc& first = AddDocument({u"fox and fox"});
  TFindDoc& second = AddDocument({u"no match"});
  TFindDoc& third = AddDocument({u"one fox"});
  page.SetScope(TFindPageScope::All);
  window.SetMore(true);
  window.SetText(TFindBox::Find, u"fox");
  window.SetText(TFindBox::Replace, u"cat");
  SearchAll();
  page.SelectAll();
  EXPECT_EQ(first.Selection(), "0:0-0:3 0:8-0:11");
  EXPECT_EQ(third.Selection(), "0:4-0:7");
  EXPECT_TRUE(page.ReplaceAll());
  EXPECT_EQ(first.DocText(), "cat and cat");
  EXPECT_EQ(second.DocText(), "no match");
  EXPECT_EQ(third.DocText(), "one cat");
  EXPECT_EQ(active, &third.doc()) << "each document is activated in turn";
  EXPECT_EQ(SearchAll().resultsText, u"No matches.");
  // One step in this document's own history takes back both of its replacements.
  first.doc().History().Undo();
  EXPECT_EQ(first.DocText(), "fox and fox");
}

}  // namespace
