/*
 * Checks the rules behind the find and replace window without opening one. A TModelDoc puts the
 * model over its document's find state and records each request to show the window; tests then
 * change the model and read back its view, the state, the document and the prompts. Order matters
 * in several of them, because a command's effect depends on which action ran before it. The shell
 * services and the program's option record are shared by the whole process, so a test that
 * replaces the services has to put them back.
 */
#include "panels/FindReplaceModel.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "tests/panels/FindCommandDoc.h"

namespace {

// "fox" stands at 0:10, 1:2 and 1:12. The selections and replaced texts expected below depend on
// these positions.
const std::vector<std::u16string> kPars = {u"the quick fox", u"a fox and a fox"};

// A document with the model over its find state; the shown pages are recorded.
struct TModelDoc : TFindDoc {
  TModelDoc() : TFindDoc(kPars), model(state) {
    // The callback holds this object's address, so a TModelDoc must not be copied or moved once
    // built: the copy's model would still record into the first one's list.
    model.showWindow = [this](TFindPage page, TFindBox focus) { shown.emplace_back(page, focus); };
  }
  TFindReplaceModel model;
  std::vector<std::pair<TFindPage, TFindBox>> shown;
};

// A length of 50 is above the history's own limit of 30, so it is that limit that cuts the list.
class TLongRecentLists : public TNullShellServices {
 public:
  int RecentListLength() const override { return 50; }
};

// Tabs at the start, in the middle and at the end are all replaced, so "a\tb\t" of four characters
// is stored as six.
TEST(FindReplaceModel, TabsBecomeCaretCodesInBothBoxes) {
  TModelDoc m;
  m.model.SetText(TFindBox::Find, u"a\tb\t");
  m.model.SetText(TFindBox::Replace, u"\tc");
  EXPECT_EQ(m.model.Text(TFindBox::Find), u"a^tb^t");
  EXPECT_EQ(m.model.Text(TFindBox::Replace), u"^tc");
}

TEST(FindReplaceModel, ControlsFollowThePageTheSwitchAndTheOptions) {
  // act changes a fresh model, and check then sees both what the window would show and the stored
  // options. The two can differ on purpose, as they do for whole words under wildcards.
  struct TCase {
    const char* name;
    std::function<void(TFindReplaceModel&)> act;
    std::function<void(const TFindWindowView&, const TFindReplaceState&)> check;
  };
  const std::vector<TCase> cases = {
      {"the Find page in the less state hides the replace parts and the options",
       [](TFindReplaceModel&) {},
       [](const TFindWindowView& v, const TFindReplaceState&) {
         // Joined with "||" under EXPECT_FALSE, so one visible part is enough to fail; the Replace
         // page case uses "&&" under EXPECT_TRUE for the opposite.
         EXPECT_FALSE(v.replaceVisible || v.replaceButtonsVisible || v.optionsVisible || v.findFormatBoxVisible);
         EXPECT_STREQ(v.moreLessCaption, "More");
       }},
      {"the Replace page in the more state shows all",
       [](TFindReplaceModel& m) {
         m.SetPage(TFindPage::Replace);
         m.SetMore(true);
       },
       [](const TFindWindowView& v, const TFindReplaceState&) {
         EXPECT_TRUE(v.replaceVisible && v.replaceButtonsVisible && v.optionsVisible && v.findFormatBoxVisible &&
                     v.replaceFormatBoxVisible);
         EXPECT_STREQ(v.moreLessCaption, "Less");
       }},
      {"wildcards uncheck and disable whole words but keep bit 1",
       [](TFindReplaceModel& m) {
         m.SetOption(TFindCheckBox::WholeWords, true);
         m.SetOption(TFindCheckBox::Wildcards, true);
       },
       [](const TFindWindowView& v, const TFindReplaceState& s) {
         EXPECT_FALSE(v.wholeWordsChecked);
         EXPECT_FALSE(v.wholeWordsEnabled);
         EXPECT_TRUE(v.wildcardsChecked);
         // Whole words 2 plus wildcards 8. The 2 stays although the view shows the box unchecked,
         // and that is what lets the next case bring the box back when wildcards go off.
         EXPECT_EQ(s.options.ToByte(), 0x0A);
       }},
      {"wildcards off again bring whole words back",
       [](TFindReplaceModel& m) {
         m.SetOption(TFindCheckBox::WholeWords, true);
         m.SetOption(TFindCheckBox::Wildcards, true);
         m.SetOption(TFindCheckBox::Wildcards, false);
       },
       [](const TFindWindowView& v, const TFindReplaceState&) { EXPECT_TRUE(v.wholeWordsChecked && v.wholeWordsEnabled); }},
      {"Less clears both format conditions",
       [](TFindReplaceModel& m) {
         m.SetMore(true);
         // The formats are written straight into the state, past the model, so FormatSet has to
         // follow for each box to tell the model about them.
         m.State().findFormat.chars[2] = 1;
         m.State().replaceFormat.styleName = u"Heading 1";
         m.FormatSet(TFindBox::Find);
         m.FormatSet(TFindBox::Replace);
         m.SetMore(false);
       },
       [](const TFindWindowView& v, const TFindReplaceState& s) {
         EXPECT_FALSE(v.findFormatChecked || v.replaceFormatChecked);
         EXPECT_TRUE(s.findFormat.IsEmpty());
         EXPECT_TRUE(s.replaceFormat.IsEmpty());
       }},
      {"a format bar shows only with its box checked in the more state",
       [](TFindReplaceModel& m) {
         m.SetPage(TFindPage::Replace);
         m.SetMore(true);
         // Only the find box is checked. The page and the more state would allow both bars, so the
         // hidden replace bar shows that each one follows its own box.
         m.SetFormatOn(TFindBox::Find, true);
       },
       [](const TFindWindowView& v, const TFindReplaceState&) {
         EXPECT_TRUE(v.findFormatBarVisible);
         EXPECT_FALSE(v.replaceFormatBarVisible);
       }},
      {"the direction sets bit 2",
       [](TFindReplaceModel& m) { m.SetBackward(true); },
       [](const TFindWindowView& v, const TFindReplaceState& s) {
         EXPECT_TRUE(v.backward);
         EXPECT_EQ(s.options.ToByte(), 4);
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TModelDoc m;
    c.act(m.model);
    c.check(m.model.View(), m.state);
  }
}

// An action counts as run once the model has carried it out, as with the direct calls to
// ReplaceAll and FindNext here. Before that, a command only opens the window on the matching page
// and leaves the document alone.
TEST(FindReplaceModel, FindCommandsActOnlyAfterTheirActionRan) {
  TModelDoc m;
  m.Options(u"fox", u"cat");
  m.model.RunFindCommand(TFindCommandKind::Replace, &m.doc());
  EXPECT_EQ(m.DocText(), "the quick fox|a fox and a fox") << "Replace before any Replace only opens the window";
  ASSERT_EQ(m.shown.size(), 1u);
  EXPECT_EQ(m.shown[0].first, TFindPage::Replace);
  EXPECT_EQ(m.model.Page(), TFindPage::Replace);

  m.model.ReplaceAll(m.doc());
  EXPECT_EQ(m.DocText(), "the quick cat|a cat and a cat");
  // New texts show that Repeat uses what the boxes hold now: repeating the old "fox" to "cat"
  // would find nothing to replace.
  m.model.SetText(TFindBox::Find, u"cat");
  m.model.SetText(TFindBox::Replace, u"dog");
  m.model.RunFindCommand(TFindCommandKind::Repeat, &m.doc());
  EXPECT_EQ(m.DocText(), "the quick dog|a dog and a dog") << "repeat after Replace All runs Replace All";
  EXPECT_EQ(m.shown.size(), 1u);

  // Needs a second model, because the first one already has an action that Repeat would run again.
  TModelDoc fresh;
  fresh.Options(u"fox", u"");
  fresh.model.RunFindCommand(TFindCommandKind::Repeat, &fresh.doc());
  ASSERT_EQ(fresh.shown.size(), 1u) << "repeat with nothing run yet: Find Next, which opens the window";
  EXPECT_EQ(fresh.shown[0].first, TFindPage::Find);
  // Selects the match at 0:10, which lets the command after it search on from there and reach 1:2.
  fresh.model.FindNext(fresh.doc());
  fresh.model.RunFindCommand(TFindCommandKind::FindNext, &fresh.doc());
  EXPECT_EQ(fresh.Selection(), "1:2-1:5") << "the second match";
}

// An empty box has three messages, chosen by whether the format controls are in reach and whether
// Format is checked, so the advice names only what the user can do next. A pattern that does not
// compile gets the fixed sentence with the compiler's detail behind it.
TEST(FindReplaceModel, RefusedFindTextShowsTheWindowAndSaysWhy) {
  const std::string invalid = "The \"Find what\" pattern is invalid.";
  struct TCase {
    const char* name;
    const char16_t* find;
    bool more, formatOn, wildcards;
    std::string message;
  };
  for (const TCase& c : std::vector<TCase>{
           {"empty, less state", u"", false, false, false, "Please specify text to find."},
           {"empty, more state", u"", true, false, false,
            "Please either specify text to find, or check \"Format\" below the \"Find what\" box and specify a format "
            "pattern to search for."},
           {"empty, Format checked but no format", u"", true, true, false,
            "Please either specify text to find, or use the buttons below the \"Find what\" box to specify a format "
            "pattern to search for."},
           {"an unclosed group", u"(ab", false, false, true, invalid},
       }) {
    SCOPED_TRACE(c.name);
    TModelDoc m;
    m.model.SetMore(c.more);
    m.model.SetFormatOn(TFindBox::Find, c.formatOn);
    m.model.SetOption(TFindCheckBox::Wildcards, c.wildcards);
    m.model.SetText(TFindBox::Find, c.find);
    m.model.FindNext(m.doc());
    ASSERT_EQ(m.prompts.Asked().size(), 1u);
    // Compares only the beginning, so the invalid-pattern case does not depend on the wording of
    // the detail.
    EXPECT_EQ(m.prompts.Asked()[0].text.substr(0, c.message.size()), c.message);
    if (c.message == invalid) {
      // The 2 covers the carriage returns between the sentence and the detail; anything longer
      // means that the detail itself is there.
      EXPECT_GT(m.prompts.Asked()[0].text.size(), invalid.size() + 2) << "the compiler's text";
    }
    ASSERT_EQ(m.shown.size(), 1u);
    EXPECT_EQ(m.shown[0].second, TFindBox::Find);
    // A refused search does not count as run, so a later Find Next command still opens the window.
    EXPECT_FALSE(m.model.FindHasRun());
  }
}

// Inside one paragraph the selection has to cover whole words: 4 to 9 is "quick", 4 to 7 is "qui".
// Across paragraphs that does not matter, since 1:3 falls in the middle of "fox" and the choice is
// still offered.
TEST(FindReplaceModel, AWholeWordSelectionOffersTheScopeChoice) {
  struct TCase {
    const char* name;
    TTextRange selection;
    bool choiceShown;
    std::string label;
  };
  for (const TCase& c : std::vector<TCase>{
           {"a whole word", RangeOf(0, 4, 0, 9), true, ""},
           {"half a word", RangeOf(0, 4, 0, 7), false, ""},
           {"nothing selected", RangeOf(0, 2, 0, 2), false, ""},
           {"two paragraphs", RangeOf(0, 4, 1, 3), true, ""},
       }) {
    SCOPED_TRACE(c.name);
    TModelDoc m;
    m.Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph,
             c.selection.end.character);
    // The last argument says whether the window is active; it decides whether the choice can be
    // used, not whether it is shown.
    const TScopeView view = m.model.ScopeView(&m.doc(), true);
    EXPECT_EQ(view.choiceShown, c.choiceShown);
    EXPECT_EQ(view.label, c.label);
    EXPECT_TRUE(view.choiceEnabled);
  }
  TModelDoc m;
  m.Select(0, 4, 1, 3);
  EXPECT_TRUE(m.model.ScopeView(&m.doc(), true).selectionChecked) << "a selection over paragraphs is searched";
  // The selection in the document stays as it was; only the choice changes, and it must outweigh
  // the selection when the view is asked for again.
  m.model.ChooseScope(TScopeChoice::WholeDocument, &m.doc());
  EXPECT_FALSE(m.model.ScopeView(&m.doc(), false).selectionChecked);
  EXPECT_FALSE(m.model.ScopeView(&m.doc(), false).choiceEnabled) << "only while the window is active";
}

// The order is checked as well as the counts, because a menu entry is picked by its position:
// index 5 must be the tab code, and the clipboard entry must close the replace list.
TEST(FindReplaceModel, SpecialSymbolMenusListTheCodesAllowedInTheirBox) {
  const auto captions = [](TFindBox box) {
    std::vector<std::string> out;
    for (const TFindCaretCode& symbol : TFindReplaceModel::SpecialSymbolMenu(box)) out.push_back(symbol.caption);
    return out;
  };
  const std::vector<std::string> find = captions(TFindBox::Find);
  const std::vector<std::string> replace = captions(TFindBox::Replace);
  EXPECT_EQ(find.size(), 21u);
  EXPECT_EQ(replace.size(), 13u);
  EXPECT_EQ(find.front(), "&Paragraph End Mark");
  EXPECT_EQ(find.back(), "Any Lowercase Letter");
  EXPECT_EQ(replace.back(), "Clipboard Contents");
  EXPECT_EQ(std::count(replace.begin(), replace.end(), "Pi&cture"), 0) << "find only";
  EXPECT_EQ(std::count(find.begin(), find.end(), "Find What Text"), 0) << "replace only";
  EXPECT_EQ(TFindReplaceModel::SpecialSymbolMenu(TFindBox::Find)[5].code, u"^t");
  EXPECT_EQ(TFindReplaceModel::SpecialSymbolMenu(TFindBox::Replace).back().code, u"^c");
}

// A text searched again replaces its older entry and does not add a second one. Without Exact
// match "FOX" takes the place of "fox"; with it both stay, newest first.
TEST(FindReplaceModel, HistoriesMoveRepeatsToTheTopAndKeepThirty) {
  TLongRecentLists longLists;
  SetShellServices(&longLists);
  struct TCase {
    const char* name;
    bool exact;
    std::vector<const char16_t*> searched;
    std::vector<std::u16string> history;
  };
  for (const TCase& c : std::vector<TCase>{
           {"a repeat moves to the top", false, {u"fox", u"and", u"fox"}, {u"fox", u"and"}},
           {"case does not count without Exact match", false, {u"fox", u"FOX"}, {u"FOX"}},
           {"case counts with Exact match", true, {u"fox", u"FOX"}, {u"FOX", u"fox"}},
       }) {
    SCOPED_TRACE(c.name);
    TModelDoc m;
    m.model.SetOption(TFindCheckBox::MatchCase, c.exact);
    for (const char16_t* text : c.searched) {
      m.model.SetText(TFindBox::Find, text);
      // Queued before the search so that an answer is waiting if the search asks a question.
      m.prompts.PushChoice("No");
      m.model.FindNext(m.doc());
    }
    EXPECT_EQ(m.model.History(TFindBox::Find), c.history);
  }
  TModelDoc m;
  // Adds 0 to 34 with the newest in front, so 34 to 5 remain and the five oldest drop off the end.
  for (int i = 0; i < 35; ++i) AddToHistory(m.state.findHistory, platform::Utf8ToUtf16(std::to_string(i)), false);
  EXPECT_EQ(m.state.findHistory.size(), 30u);
  EXPECT_EQ(m.state.findHistory.front(), u"34");
  // longLists ends with this test, so the shared pointer to it has to be cleared first. A failed
  // ASSERT higher up would return before this line; EXPECT does not.
  SetShellServices(nullptr);
}

// 0x0B is exact match 1, whole words 2 and wildcards 8; turning on backward adds 4 and gives 0x0F.
// A tab in a stored history entry becomes "^t" on loading and is saved in that form.
TEST(FindReplaceModel, SettingsComeInAndGoBackWithEveryChange) {
  TFindReplaceOptions stored;
  stored.size = 1;
  stored.findTextFlags = 0x0B;
  stored.findHistory = {"a\tb", "c"};
  // Forty equal entries come in as thirty: loading cuts the list to its limit but does not merge
  // repeats as a search does.
  stored.replaceHistory = std::vector<std::string>(40, "r");
  TModelDoc m;
  m.model.LoadOptions(stored);
  EXPECT_TRUE(m.model.View().more);
  EXPECT_TRUE(m.model.View().exactMatchChecked);
  EXPECT_EQ(m.model.History(TFindBox::Find), (std::vector<std::u16string>{u"a^tb", u"c"}));
  EXPECT_EQ(m.model.History(TFindBox::Replace).size(), 30u);

  m.model.SetBackward(true);
  TFindReplaceOptions saved;
  m.model.SaveOptions(saved);
  EXPECT_EQ(saved.size, 1);
  EXPECT_EQ(saved.findTextFlags, 0x0F);
  EXPECT_EQ(saved.findHistory, (std::vector<std::string>{"a^tb", "c"}));
  // SaveOptions wrote only to the local record above, so this value got here through SetBackward
  // itself.
  EXPECT_EQ(FindReplaceOptions().findTextFlags, 0x0F) << "the program's record follows every change";
}

// The same bar is worded by its box: the find side speaks of searching, the replace side of what
// is applied to the found text. A property that is not set gets a "No ..." hint even when others
// in the same format are set.
TEST(FindReplaceModel, FormatHintsTellWhatEachBarSets) {
  TModelDoc m;
  TFormatHints none = m.model.FormatHints(TFindBox::Find);
  EXPECT_EQ(none.font, "No font format specified to search for");
  EXPECT_EQ(none.style, "No style specified to search for");
  m.state.replaceFormat.styleName = u"Quote";
  m.state.replaceFormat.chars[2] = 1;
  const TFormatHints set = m.model.FormatHints(TFindBox::Replace);
  EXPECT_EQ(set.style, "Apply \"Quote\" style to found text");
  // rfind from position 0 can match only at the start, so this tests the opening words and leaves
  // the list of properties after them open.
  EXPECT_EQ(set.font.rfind("Format found text with ", 0), 0u) << set.font;
  EXPECT_EQ(set.language, "No language specified to mark found text with");
}

// Runs all four pairs of box and answer. The editor changes its arguments even when it returns
// false, so the cancelled runs show that those changes are dropped and never reach the state.
TEST(FindReplaceModel, AFormatEditKeptBecomesTheBoxsFormatAndChecksItsBox) {
  for (const TFindBox box : {TFindBox::Find, TFindBox::Replace}) {
    for (const bool kept : {false, true}) {
      TModelDoc m;
      m.model.SetMore(true);
      int changes = 0;
      // Attached after SetMore, so that the count covers the format edit alone: one change when
      // kept, none when cancelled.
      m.model.changed = [&changes] { ++changes; };
      const bool result = m.model.EditFormat(box, [kept](TCharProps& chars, TParFormat&, std::u16string& style) {
        chars[cpItalic] = 1;
        style = u"Quote";
        return kept;
      });
      const TFindFormat& format = box == TFindBox::Find ? m.state.findFormat : m.state.replaceFormat;
      // The box that was not edited must stay empty and unchecked, which would catch a kept format
      // landing in the wrong one.
      const TFindFormat& other = box == TFindBox::Find ? m.state.replaceFormat : m.state.findFormat;
      const TFindWindowView view = m.model.View();
      EXPECT_EQ(result, kept);
      EXPECT_EQ(format.chars[cpItalic], kept ? 1 : kUnsetProp) << "kept " << kept;
      EXPECT_EQ(format.styleName, kept ? u"Quote" : u"");
      EXPECT_TRUE(other.IsEmpty());
      EXPECT_EQ(box == TFindBox::Find ? view.findFormatChecked : view.replaceFormatChecked, kept);
      EXPECT_FALSE(box == TFindBox::Find ? view.replaceFormatChecked : view.findFormatChecked);
      EXPECT_EQ(changes, kept ? 1 : 0) << "the window shows a kept format";
    }
  }
}

}  // namespace
