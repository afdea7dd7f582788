// The Control Board's Selection page on a shown document: what it lists for selections and
// locked fragments, its caption, hovering and double-clicking a line.

#include "panels/SelPanel.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>

#include "base/ProgramOptions.h"
#include "document/model/DocNavigation.h"
#include "document/model/FieldList.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/OperationArgs.h"
#include "platform/ui/ListBox.h"
#include "tests/panels/FindCommandDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Three times as long as the 100 characters a row keeps, so one case below sees the text cut.
const std::u16string kLong(300, u'x');

// Member order matters: page is built with container's address, so container has to come first,
// and in reverse order page is destroyed before it. The constructor's body runs once both exist,
// so show() reaches the page as well; Qt keeps a child hidden when it is added to a parent already
// on screen.
struct TPageDoc : TFindDoc {
  TPageDoc() : TFindDoc({u"first paragraph", u"second one", u"third one", kLong}) {
    container.resize(240, 300);
    container.show();
  }
  QWidget container;
  TSelPanel page{&container};
};

TEST(SelectionPage, ListsFragmentsByTheirFirstParagraphAndCaptionsThem) {
  struct TCase {
    const char* name;
    std::vector<TTextRange> ranges;
    bool lock;
    std::string caption;
    std::vector<std::u16string> texts;
  };
  // Range ends are exclusive: characters 7 to 10 of "second one" give "one". In the first case the
  // range starts at character 6 of "first paragraph" and runs on into paragraph 2, yet the row
  // holds just "paragraph".
  const std::vector<TCase> cases = {
      {"a range over three paragraphs lists its first paragraph", {{At(0, 6), At(2, 3)}}, false,
       "Selected fragments (1):", {u"paragraph"}},
      {"a range of 300 characters lists its first 100", {{At(3, 0), At(3, 300)}}, false, "Selected fragments (1):",
       {std::u16string(100, u'x')}},
      {"two ranges", {{At(0, 0), At(0, 5)}, {At(1, 0), At(1, 6)}}, false, "Selected fragments (2):",
       {u"first", u"second"}},
      {"one locked fragment", {{At(1, 7), At(1, 10)}}, true, "Locked fragments (1):", {u"one"}},
      {"no selection", {}, false, kNoSelectedFragments, {}},
  };
  for (const TCase& c : cases) {
    TPageDoc d;
    if (c.ranges.empty()) d.PlaceCaret(1, 2);
    for (size_t i = 0; i < c.ranges.size(); ++i) {
      // The first range is set and the later ones are inserted at their own index, so fragment i
      // matches c.ranges[i] and the expected texts keep the table's order.
      if (i == 0) d.doc().Selection().SetRange(c.ranges[0].start.paragraph, c.ranges[0].start.character,
                                                c.ranges[0].end.paragraph, c.ranges[0].end.character);
      else d.doc().Selection().InsertRange(static_cast<int32_t>(i), c.ranges[i]);
    }
    if (c.lock) {
      // Once the fragment is locked the caret moves away, so the row and the "Locked" caption
      // can't come from a selection that is still there.
      ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::LockSelection, TLockSelectionArgs{})) << c.name;
      d.PlaceCaret(0, 0);
    }
    d.page.Refresh(&d.doc());
    EXPECT_EQ(d.page.Caption().text().toStdString(), c.caption) << c.name;
    EXPECT_EQ(d.page.Texts(), c.texts) << c.name;
    EXPECT_EQ(d.page.IsEmpty(), c.texts.empty()) << c.name;
    // In Qt isVisible() is true only when the ancestors are shown too, which is why the fixture
    // shows its container.
    EXPECT_EQ(d.page.List().isVisible(), !c.texts.empty()) << c.name;
    EXPECT_EQ(d.page.List().Count(), static_cast<int>(c.texts.size())) << c.name;
    EXPECT_EQ(d.page.Caption().font().bold(), !c.texts.empty()) << c.name;
    // Locked fragments can be highlighted several at a time; a plain selection's list doesn't
    // offer that.
    EXPECT_EQ(d.page.List().selectionMode() == QAbstractItemView::ExtendedSelection, c.lock) << c.name;
  }
}

TEST(SelectionPage, TheEmptyCaptionIsDimmedAndAnUnchangedSelectionKeepsTheRows) {
  TPageDoc d;
  d.PlaceCaret(0, 0);
  d.page.Refresh(&d.doc());
  EXPECT_NE(d.page.Caption().palette().color(QPalette::WindowText), QColor(Qt::black));
  d.Select(0, 0, 0, 5);
  d.page.Refresh(&d.doc());
  // The item's address stands for its identity: a rebuilt row could carry the same text, so
  // comparing texts would not tell.
  QListWidgetItem* row = d.page.List().item(0);
  d.page.Refresh(&d.doc());
  EXPECT_EQ(d.page.List().item(0), row) << "rows are made again only when a text changed";
  EXPECT_EQ(d.page.Caption().palette().color(QPalette::WindowText), QColor(Qt::black));
}

TEST(SelectionPage, ChosenLockedFragmentsFollowTheHighlightedLines) {
  TPageDoc d;
  d.Select(0, 0, 0, 5);
  d.doc().Selection().InsertRange(1, {At(1, 0), At(1, 6)});
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::LockSelection, TLockSelectionArgs{}));
  d.PlaceCaret(2, 0);
  d.page.Refresh(&d.doc());
  ASSERT_EQ(d.page.List().Count(), 2);
  // With no line highlighted the answer is empty, not all the locked fragments.
  EXPECT_TRUE(d.page.ChosenLockedFragments().empty());
  d.page.List().item(1)->setSelected(true);
  const std::vector<TTextRange> chosen = d.page.ChosenLockedFragments();
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_TRUE(SameRange(chosen[0], TTextRange{At(1, 0), At(1, 6)}));
}

TEST(SelectionPage, HoverShowsAFragmentAndADoubleClickGoesThere) {
  testsupport::TScopedOptions<TViewOptions> view(ViewOptions());
  ViewOptions().flags |= 1u << 9;  // hover previews
  TPageDoc d;
  d.Select(0, 0, 0, 5);
  d.doc().Selection().InsertRange(1, {At(2, 0), At(2, 5)});
  d.page.Refresh(&d.doc());
  d.container.activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(&d.container));
  const int rowHeight = d.page.List().ItemHeight();
  // One and a half row heights down is the middle of the second row, whatever height the font
  // gives the rows.
  d.page.HoverAt(5, rowHeight + rowHeight / 2);
  ASSERT_NE(d.doc().Navigation().show.state, 0) << "pointing at the second line shows it";
  ASSERT_TRUE(d.doc().Navigation().show.shown);
  EXPECT_TRUE(SameRange(d.doc().Navigation().show.shown->GetRange(0), TTextRange{At(2, 0), At(2, 5)}));
  // While the show runs, the page keeps listing what the user had selected.
  d.page.Refresh(&d.doc());
  EXPECT_EQ(d.page.Texts().size(), 2u);
  // Two rows are listed, so five row heights down lies below the last one.
  d.page.HoverAt(5, rowHeight * 5);
  EXPECT_EQ(d.doc().Navigation().show.state, 0) << "off the rows the show ends";
  EXPECT_EQ(d.doc().Selection().GetCount(), 2) << "and the selection is back";

  // Paragraph 2 is the second fragment's; the caret lands at its start, character 0, not at its
  // end, 5.
  d.page.List().SetItemIndex(1);
  d.page.GoToHighlighted();
  EXPECT_EQ(d.doc().caret.paragraph, 2);
  EXPECT_EQ(d.doc().caret.character, 0);
}

}  // namespace
