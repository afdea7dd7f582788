// Dragging a style onto another in the "Style" dialog's tree bases it on that style: the rule the
// tree's drop follows. The tree (or list) of styles shows as many rows as its height holds.

#include <QTest>
#include <algorithm>
#include <gtest/gtest.h>

#include "base/StyleSheet.h"
#include "controls/ControlCursors.h"
#include "controls/HyperBox.h"
#include "controls/ThemeableCtrls.h"
#include "dialogs/StyleDialogsModel.h"
#include "dialogs/StyleForms.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

// "Quote" on Normal, "Quote Small" and "Quote Wide" on "Quote", "Aside" on nothing.
class StyleTreeDropTest : public ::testing::Test {
 protected:
  StyleTreeDropTest() : text({{Text(u"One")}}) {
    quote = AddStyle(u"Quote", 0);
    small = AddStyle(u"Quote Small", quote);
    wide = AddStyle(u"Quote Wide", quote);
    aside = AddStyle(u"Aside", -1);
  }
  int32_t AddStyle(const std::u16string& name, int32_t base) {
    TStyleList& styles = text.doc().Styles();
    auto style = std::make_unique<TStyle>(styles);
    style->Name = name;
    style->DisplayName = name;
    style->BaseIndex = base;
    style->NextIndex = styles.Count();
    styles.AddStyle(std::move(style));
    return styles.Count() - 1;
  }
  bool Changed(const TStyleListDialogModel& model, const std::u16string& name) {
    return const_cast<TStyleListDialogModel&>(model).Info().ChangedNames.count(name) > 0;
  }

 public:
  TTextDoc text;
  int32_t quote = -1, small = -1, wide = -1, aside = -1;
};

}  // namespace

TEST_F(StyleTreeDropTest, AStyleTakesTheOneItIsDroppedOnAsBaseUnlessThatMakesACircle) {
  struct TCase {
    const char* name;
    int32_t StyleTreeDropTest::*dragged;
    int32_t StyleTreeDropTest::*target;
    bool taken;
  };
  const TCase cases[] = {
      {"onto a sibling", &StyleTreeDropTest::wide, &StyleTreeDropTest::small, true},
      {"onto a style without base", &StyleTreeDropTest::quote, &StyleTreeDropTest::aside, true},
      {"onto itself", &StyleTreeDropTest::quote, &StyleTreeDropTest::quote, false},
      {"onto its own base", &StyleTreeDropTest::small, &StyleTreeDropTest::quote, false},
      {"onto a style based on it", &StyleTreeDropTest::quote, &StyleTreeDropTest::wide, false},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TStyleListDialogModel model(text.doc(), false);
    const int32_t dragged = this->*c.dragged;
    const int32_t target = this->*c.target;
    const int32_t base = model.Styles()[dragged].BaseIndex;
    EXPECT_EQ(model.CanDrop(dragged, target), c.taken);
    EXPECT_EQ(model.Drop(dragged, target), c.taken);
    EXPECT_EQ(model.Styles()[dragged].BaseIndex, c.taken ? target : base);
    EXPECT_EQ(Changed(model, model.Styles()[dragged].Name), c.taken);
    EXPECT_EQ(text.doc().Styles()[dragged].BaseIndex, base) << "the document changes only when the dialog's edits reach it";
  }
}

namespace {

// The middle of the node's name in the dialog's window.
QPoint NodePoint(TEditStyleListForm& form, int32_t node) {
  const platform::TRect rect = form.Tree().NodeRect(node);
  EXPECT_FALSE(rect.IsEmpty()) << "node " << node << " is not on the page";
  return form.Tree().mapTo(&form, QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
}

// Brings both nodes onto the tree's page, presses on one, moves past the drag distance and on to
// the other, and lets go there. Gives the cursor the pointer showed over the target.
int DragNode(TEditStyleListForm& form, int32_t dragged, int32_t target) {
  form.Tree().MakeNodeVisible(dragged);
  form.Tree().MakeNodeVisible(target);
  QWindow* window = form.windowHandle();
  const QPoint from = NodePoint(form, dragged);
  const QPoint to = NodePoint(form, target);
  const int step = platform::ui::DragDistance() + 2;
  QTest::mousePress(window, Qt::LeftButton, {}, from);
  QTest::mouseMove(window, from + QPoint(step, step));
  QTest::mouseMove(window, to);
  const int cursor = form.Tree().Box().CursorNumber();
  QTest::mouseRelease(window, Qt::LeftButton, {}, to);
  return cursor;
}

int32_t ParentInTree(TEditStyleListForm& form, int32_t node) {
  const TTreeNodeEx* found = form.Tree().Root().FindByData(node);
  return found != nullptr && found->Parent() != nullptr ? found->Parent()->Id : -1;
}

}  // namespace

// The same rule with the mouse in the dialog's tree: the dragged style moves under the style it
// was dropped on; over a drop that would make a circle the pointer says no and nothing changes.
TEST_F(StyleTreeDropTest, DraggingAStyleInTheDialogsTreeMovesItUnderTheStyleItIsDroppedOn) {
  TStyleListDialogModel model(text.doc(), false);
  model.Highlight(small);
  TEditStyleListForm form(model);
  ASSERT_TRUE(uitest::ShowAndWait(&form));
  ASSERT_EQ(ParentInTree(form, wide), quote);

  struct TCase {
    const char* name;
    int32_t dragged, target;
    bool taken;
  };
  const TCase cases[] = {
      {"onto a style based on it", quote, wide, false},
      {"onto a sibling", wide, small, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    const int32_t base = model.Styles()[c.dragged].BaseIndex;
    const int32_t parent = ParentInTree(form, c.dragged);
    EXPECT_EQ(DragNode(form, c.dragged, c.target), c.taken ? kControlCursorDrag : kControlCursorNoDrop);
    EXPECT_EQ(model.Styles()[c.dragged].BaseIndex, c.taken ? c.target : base);
    EXPECT_EQ(ParentInTree(form, c.dragged), c.taken ? c.target : parent) << "the tree shows the style under its base";
    EXPECT_EQ(Changed(model, model.Styles()[c.dragged].Name), c.taken);
  }
  EXPECT_EQ(form.Tree().RowOfNode(wide), form.Tree().RowOfNode(small) + 1);
}

// The dialog's list of styles shows its rows, as many as its height holds, in the tree and in the
// list view alike: never a box one row high.
TEST_F(StyleTreeDropTest, TheStyleListShowsItsRowsInTreeAndListView) {
  for (const bool listView : {false, true}) {
    SCOPED_TRACE(listView ? "list" : "tree");
    TStyleListDialogModel model(text.doc(), false);
    model.SetListView(listView);
    model.Highlight(small);
    TEditStyleListForm form(model);
    ASSERT_TRUE(uitest::ShowAndWait(&form));
    TTreeViewEx& tree = form.Tree();
    const int32_t line = tree.Box().GetLineHeight();
    ASSERT_GT(line, 0);
    ASSERT_GE(tree.RowCount(), 4);
    const int32_t rowsThatFit = (tree.MaxHeight - 4) / line;
    EXPECT_GE(tree.Box().height(), std::min(tree.RowCount(), rowsThatFit) * line);
    EXPECT_GE(tree.height(), 2 * line);
  }
}
