/*
 * Checks which paragraphs vanish under a collapsed heading, and how navigation, notes, the
 * selection and find matches follow. A test lays out a document from a string of outline levels,
 * marks a heading collapsed and reads the result back as a string with one 'h' or '.' per
 * paragraph. The hidden ranges are derived from the paragraph properties, so code that writes
 * those properties directly must also set CollapsedRangesStale before asking what is hidden.
 */
#include "document/model/CollapsedHeadings.h"

#include <gtest/gtest.h>

#include "document/model/CompoundFragment.h"
#include "document/model/ControlBoardHooks.h"
#include "document/model/DocNavigation.h"
#include "document/model/FindHighlights.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

// One paragraph per level: 0..8 headings, 9 body text, 'T' a table paragraph.
class CollapsedHeadingsTest : public testing::Test {
 protected:
  // The text of a paragraph is its own level character, so "0199" gives four paragraphs of one
  // character and a mark. Levels are set only for these; paragraphs from extra follow them and get
  // none. 'T' is stored as level 9, since the table flag and not the level sets it apart.
  void Outline(const std::string& levels, std::initializer_list<TField*> fields = {},
               const std::vector<TParDescription>& extra = {}) {
    std::vector<TParDescription> pars;
    for (char c : levels) pars.push_back({TContentBuilder().Text(std::u16string(1, c)).Mark(), TStory::Main, c == 'T'});
    for (const TParDescription& par : extra) pars.push_back(par);
    FillParagraphs(doc, pars, fields);
    for (size_t i = 0; i < levels.size(); ++i)
      SetParProp(doc.Par(static_cast<int32_t>(i)).Format(), ppOutlineLevel, levels[i] == 'T' ? 9 : levels[i] - '0');
    doc.Flags().Set(TDocFlag::CollapsedRangesStale);
  }
  // Writes the property without ToggleCollapsed, so the stale flag has to be set here as well.
  void Collapse(int32_t par) {
    SetParProp(doc.Par(par).Format(), ppCollapsed, 1);
    doc.Flags().Set(TDocFlag::CollapsedRangesStale);
  }
  std::string Hidden() {
    std::string out;
    for (int32_t i = 0; i < doc.ParCount(); ++i) out += IsParHidden(doc, i) ? 'h' : '.';
    return out;
  }
  testsupport::TScopedOptions<TNavigationOptions> navigationOptions{NavigationOptions()};
  TShownDocument shown;
  TDoc& doc = *shown.doc;
};

}  // namespace

TEST_F(CollapsedHeadingsTest, AHeadingHidesWhatIsBelowItsLevel) {
  struct Case {
    std::string levels;
    int32_t collapsed;
    std::string hidden;
  } cases[] = {
      {"0199019", 0, ".hhh..."},  // Heading 1 hides Heading 2 and body up to the next Heading 1
      {"0TTT909", 0, ".hhhh.."},  // a following table goes whole, then up to the next heading
      {"0019", 0, "...."},        // a same-level next heading: nothing hidden
      {"01919", 1, "..h.."},      // a nested heading hides its own part only
  };
  for (const Case& c : cases) {
    Outline(c.levels);
    Collapse(c.collapsed);
    EXPECT_EQ(Hidden(), c.hidden) << c.levels;
  }
  Outline("0019");
  Collapse(0);
  EXPECT_EQ(UpdateCollapsedRanges(doc), 0);  // no range added
}

TEST_F(CollapsedHeadingsTest, CollapsibleAndVisibleParagraphs) {
  Outline("019T9");
  EXPECT_TRUE(IsCollapsibleHeading(doc, 0));
  EXPECT_TRUE(IsCollapsibleHeading(doc, 1));   // a heading before a table
  EXPECT_FALSE(IsCollapsibleHeading(doc, 2));  // body text
  EXPECT_FALSE(IsCollapsibleHeading(doc, 4));  // the last paragraph
  Collapse(0);
  EXPECT_EQ(VisibleParAtOrBefore(doc, 3), 0);
  // Paragraphs 1 to 4 are all hidden, so a position in paragraph 3 moves back to the end of the
  // heading's text, after its single character.
  EXPECT_TRUE(SamePos(ClampToVisible(doc, PosAt(3, 0)), PosAt(0, 1)));
  {
    testsupport::TScopedOptions options(NavigationOptions());
    options->collapseHeadings = TCollapsing::Off;
    for (int32_t i = 0; i < doc.ParCount(); ++i) EXPECT_FALSE(IsCollapsibleHeading(doc, i));
  }

  // Toggling the mark back shows everything.
  ToggleCollapsed(doc, PosAt(0, 0));
  // No stale flag is set by hand here: ToggleCollapsed has to bring about the refresh itself.
  EXPECT_EQ(Hidden(), ".....");
}

TEST_F(CollapsedHeadingsTest, ANoteOfHiddenTextIsHiddenAndFindOpensItsHeading) {
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* text = CreateFieldOfKind(TFieldKind::NoteText).release();
  // The two fields point at each other; this link leads from the note paragraph back to the place
  // of its reference.
  reference->partner = text;
  text->partner = reference;
  std::vector<TParDescription> pars;
  for (char c : std::string("019"))
    pars.push_back({c == '1' ? TContentBuilder().Text(u"a").Start(reference->Handle()).Text(u"1").End(reference->Handle()).Mark()
                             : TContentBuilder().Text(std::u16string(1, c)).Mark()});
  pars.push_back({TContentBuilder().Start(text->Handle()).Text(u"note").Mark().End(text->Handle()), TStory::Footnotes});
  FillParagraphs(doc, pars, {reference, text});
  // The note, paragraph 3, gets no outline level. It is hidden because its reference stands in
  // paragraph 1, which lies under heading 0.
  for (int32_t i = 0; i < 3; ++i) SetParProp(doc.Par(i).Format(), ppOutlineLevel, i == 2 ? 9 : i);
  Collapse(0);
  EXPECT_EQ(Hidden(), ".hhh");

  TFragmentPtr found = NewCompoundFragmentFromRange(RangeOf(3, 0, 3, 4));
  EXPECT_TRUE(ExpandCollapsedInFragment(doc, *found));
  EXPECT_EQ(Hidden(), "....");
  // Nothing is left to open, so the second call reports no change.
  EXPECT_FALSE(ExpandCollapsedInFragment(doc, *found));
}

TEST_F(CollapsedHeadingsTest, HeadingsHiddenUnderACollapsedOneAreNotSelectedHeadings) {
  Outline("01190");
  Collapse(0);
  doc.Selection().SetRange(0, 0, 4, 1);
  // The selection was set directly, so the lists are marked out of date before they are
  // classified.
  doc.Flags().Clear(TDocFlag::SelectionListsValid);
  ClassifySelectionObjects(doc, kAnyFieldType);
  EXPECT_EQ(doc.selectionObjects.headings, (std::vector<int32_t>{0, 4}));
}

namespace {

class TFindPage : public TNullControlBoardHooks {
 public:
  bool FindPageExists() const override { return true; }
  bool HighlightsMatchesOf(TDoc&) const override { return highlight; }
  bool highlight = true;
};

}  // namespace

TEST_F(CollapsedHeadingsTest, FindMatchesSwapWithTheSelectionAndRepaintWhenHeadingsChange) {
  TFindPage page;
  // The page lives on the stack, so the former hooks must be back before the test returns. The
  // checks in between are all EXPECT, which lets a failing run reach that line too.
  TControlBoardHooks* previous = SetControlBoardHooks(&page);
  Outline("019");
  TFindHighlights& find = doc.Navigation().find;
  find.matches->SetRange(2, 0, 2, 1);
  find.found = true;
  doc.Selection().SetRange(0, 0, 0, 1);
  EXPECT_TRUE(HasVisibleFindMatches(doc));
  SwapFindHighlights(doc);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(2, 0, 2, 1)));
  SwapFindHighlights(doc);
  EXPECT_TRUE(SameRange(doc.Selection().Current(), RangeOf(0, 0, 0, 1)));

  // Drops the calls logged so far, so the paint found below comes from the collapse.
  shown.log.Clear();
  Collapse(0);
  UpdateCollapsedRanges(doc);
  EXPECT_TRUE(shown.log.Has("layout.Paint all"));
  EXPECT_FALSE(find.found);
  EXPECT_FALSE(HasVisibleFindMatches(doc));
  SetControlBoardHooks(previous);
}
