/*
 * Builds small trees in a TTreeViewEx, lays them out and then clicks, scrolls or measures them.
 * UpdateLayout turns the visible nodes into lines and links of the inner THyperBox, so the tests
 * call it after changing nodes, selection or scroll position by hand. A name links to its node's
 * id and an expand box to the complement of that id, which lets one helper click either. The
 * scroll position lives outside the tree, in two fixture fields that it reaches through pointers.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "controls/HyperBox.h"
#include "controls/ThemeableCtrls.h"

namespace {

using platform::TPoint;

// A tree 200 pixels wide that fits five rows, with its events noted.
class TreeViewExTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tree.Box().FontFace = {u"DejaVu Sans", 13};
    tree.resize(200, 100);
    // Read after the font is set, because the height limit is counted in lines of that font: five
    // rows, 2 pixels and the margin twice.
    const int32_t lh = tree.Box().GetLineHeight();
    tree.MaxHeight = 5 * lh + 2 + 2 * tree.Box().TopMargin();
    tree.FirstRow = &firstRow;
    tree.HorizontalPosition = &horizontal;
    tree.OnSelect = [this](TTreeViewEx& t, TPoint) { events.push_back("select " + std::to_string(t.SelectedId)); };
    tree.OnDblClick = [this](TTreeViewEx& t) { events.push_back("double " + std::to_string(t.SelectedId)); };
    tree.OnToggle = [this](TTreeViewEx&) { events.push_back("toggle"); };
  }
  // The middle of the node's text (or its expand box for the complement of its id), in box
  // client pixels.
  TPoint PointOfLink(int32_t id) {
    const platform::TRect rect = tree.NodeRect(id);
    // A hidden or scrolled-off node has an empty rectangle. The failure is recorded but does not
    // stop the helper, so the test goes on with a useless point.
    if (rect.IsEmpty()) ADD_FAILURE() << "no link " << id;
    // NodeRect answers in the tree's coordinates and the box's mouse methods take its own, hence
    // the subtraction. Two pixels below the top edge is still on the node's row.
    return {(rect.left + rect.right) / 2 - tree.Box().x(), rect.top + 2 - tree.Box().y()};
  }
  void Click(int32_t id) {
    const TPoint p = PointOfLink(id);
    tree.Box().MousePress(p);
    tree.Box().MouseRelease(p);
  }
  void DoubleClick(int32_t id) {
    const TPoint p = PointOfLink(id);
    tree.Box().MousePress(p);
    tree.Box().MouseRelease(p);
    // The second press of a double click arrives as a double-click event, not as another press,
    // which is the order Qt sends.
    tree.Box().MouseDoubleClick(p);
    tree.Box().MouseRelease(p);
  }
  // Twenty top-level nodes 0..19; node 2 has children 100 and 101, and 100 has 200.
  void BuildTwenty() {
    for (int32_t i = 0; i < 20; ++i) {
      TTreeNodeEx& node = tree.Root().AddChild(i, u"node " + std::u16string(1, u'a' + i));
      // AddChild returns the new node, so the chained call hangs 200 below 100 and not below node
      // 2.
      if (i == 2) node.AddChild(100, u"child").AddChild(200, u"grandchild");
      if (i == 2) node.AddChild(101, u"second child");
    }
  }

  TTreeViewEx tree;
  int32_t firstRow = 0;
  int32_t horizontal = 0;
  std::vector<std::string> events;
};

TEST_F(TreeViewExTest, NoNodesGiveAnEmptyBoxAndNoBars) {
  tree.UpdateLayout();
  EXPECT_TRUE(tree.Box().Text.empty());
  EXPECT_TRUE(tree.Box().Links().empty());
  EXPECT_TRUE(tree.HorizontalBar().isHidden());
  EXPECT_TRUE(tree.VerticalBar().isHidden());
  const int32_t tm = tree.Box().TopMargin();
  // With no lines the box shrinks to its top margin, and the tree adds 2 pixels and a margin of
  // the same size.
  EXPECT_EQ(tree.Box().height(), tm);
  EXPECT_EQ(tree.height(), tm + 2 + tm);
}

TEST_F(TreeViewExTest, EachVisibleNodeIsALineWithItsBoxOrBlankAndItsLink) {
  BuildTwenty();
  tree.Root().Children()[5]->Collapsed = true;  // a leaf: nothing to hide
  tree.UpdateLayout();
  EXPECT_EQ(tree.Box().LineCount(), 23);
  // Rows count visible nodes from the top: 0, 1, 2, then 100 on row 3, 200 on row 4 and 101 on row
  // 5. With the 20 top-level nodes that makes 23 lines.
  EXPECT_EQ(tree.RowOfNode(200), 4);
  EXPECT_EQ(tree.RowOfNode(101), 5);
  tree.Root().Children()[2]->Collapsed = true;
  tree.UpdateLayout();
  EXPECT_EQ(tree.Box().LineCount(), 20);
  // A node below a collapsed parent has no row, which is reported as -1, and node 3 moves up from
  // row 6 to row 3.
  EXPECT_EQ(tree.RowOfNode(200), -1);
  EXPECT_EQ(tree.RowOfNode(3), 3);
  // The expand box links to the complement of the node's id.
  const THyperBoxHLink* box = nullptr;
  for (const THyperBoxHLink& link : tree.Box().Links())
    if (static_cast<int32_t>(link.id) == ~2) box = &link;
  ASSERT_NE(box, nullptr);
  // The link's end lies one past its last character, so the box sign is at end - 1.
  EXPECT_EQ(tree.Box().Text[static_cast<size_t>(box->end) - 1], hyperbox::kCollapsedBox);
  EXPECT_FALSE(tree.VerticalBar().isHidden());
  EXPECT_EQ(tree.Box().LinesPerPage, 5);
  EXPECT_EQ(tree.VerticalBar().Max, 20);
}

TEST_F(TreeViewExTest, TheSelectedRowAndItsAncestorsAreMarked) {
  BuildTwenty();
  tree.SelectedId = 200;
  tree.UpdateLayout();
  const std::u16string& text = tree.Box().Text;
  const std::u16string bold(1, hyperbox::kBold);
  // The two ancestors' names are bold; the selected line starts with its background.
  const THyperBoxLine& selectedLine = tree.Box().Lines()[4];
  EXPECT_EQ(text[static_cast<size_t>(selectedLine.start)], hyperbox::kLineBackground);
  EXPECT_NE(text.find(bold + u"\u000E"), std::u16string::npos);
  size_t bolds = 0;
  for (char16_t c : text) bolds += c == hyperbox::kBold;
  EXPECT_EQ(bolds, 4u);  // on and off for node 2 and node 100
  // The next line is back on the bar background.
  EXPECT_NE(tree.Box().Lines()[5].startState.background, selectedLine.startState.background);
}

TEST_F(TreeViewExTest, CollapsingTheSelectedNodesParentSelectsTheParent) {
  BuildTwenty();
  tree.SelectedId = 200;
  tree.UpdateLayout();
  Click(~100);
  // Collapsing 100 hides the selected 200, so the selection climbs to the node that hid it. This
  // move brings no select report, just the toggle.
  EXPECT_EQ(tree.SelectedId, 100);
  EXPECT_EQ(events, (std::vector<std::string>{"toggle"}));
  events.clear();
  Click(~100);  // expanding again keeps the selection
  EXPECT_EQ(tree.SelectedId, 100);
  // Now 100 is the hidden selection, and the same rule moves it up to 2.
  Click(~2);
  EXPECT_EQ(tree.SelectedId, 2);
  EXPECT_EQ(events, (std::vector<std::string>{"toggle", "toggle"}));
}

TEST_F(TreeViewExTest, ClicksSelectAndADoubleClickOnTheSelectedNodeFiresOnlyTheDoubleClick) {
  BuildTwenty();
  tree.UpdateLayout();
  Click(1);
  EXPECT_EQ(events, (std::vector<std::string>{"select 1"}));
  events.clear();
  // The node is selected already, so a second single click has nothing to report.
  Click(1);
  EXPECT_TRUE(events.empty());
  DoubleClick(1);
  EXPECT_EQ(events, (std::vector<std::string>{"double 1"}));
  events.clear();
  DoubleClick(0);  // the first click of it selects
  EXPECT_EQ(events, (std::vector<std::string>{"select 0", "double 0"}));
}

TEST_F(TreeViewExTest, MakeNodeVisibleScrollsTheLeastDistance) {
  BuildTwenty();
  tree.UpdateLayout();
  struct Case {
    int32_t id;
    int32_t firstRow;
  };
  // Rows: 0 1 2 100 200 101 3 4 ... (node n >= 3 on row n + 3).
  const Case cases[] = {{10, 9}, {8, 9}, {13, 12}, {12, 12}, {1, 1}, {200, 1}, {101, 1}, {0, 0}, {19, 18}};
  // The cases build on each other, as each starts from the row the last one left. Node 10 is on
  // row 13 and becomes the last of five rows, so the first is 13 - 4 = 9; node 8 on row 11 is then
  // in view and nothing moves. Going up, node 1 becomes the first row itself.
  for (const Case& c : cases) {
    tree.MakeNodeVisible(c.id);
    EXPECT_EQ(firstRow, c.firstRow) << c.id;
    EXPECT_EQ(tree.Box().FirstLine(), c.firstRow);
  }
  tree.Root().Children()[2]->Collapsed = true;
  tree.UpdateLayout();
  firstRow = 0;
  tree.MakeNodeVisible(200);  // hidden: nothing moves
  EXPECT_EQ(firstRow, 0);
}

// Tests and drags find a node by its rectangle: on its own row, on the page only.
TEST_F(TreeViewExTest, ANodesRectIsItsRowOnThePageAndEmptyWhenHiddenOrScrolledOff) {
  BuildTwenty();
  tree.UpdateLayout();
  const int32_t lh = tree.Box().GetLineHeight();
  const platform::TRect child = tree.NodeRect(100);
  ASSERT_FALSE(child.IsEmpty());
  EXPECT_EQ(child.Height(), lh);
  EXPECT_EQ(child.top, tree.NodeRect(2).top + lh) << "the row below its parent";
  EXPECT_GT(child.left, tree.NodeRect(2).left) << "indented";
  EXPECT_LT(tree.NodeRect(~2).right, tree.NodeRect(2).left) << "the expand box stands before the name";
  // Node 7 is on row 10, while the page shows rows 0 to 4.
  EXPECT_TRUE(tree.NodeRect(7).IsEmpty()) << "below the page";
  EXPECT_TRUE(tree.NodeRect(12345).IsEmpty());
  tree.Root().Children()[2]->Collapsed = true;
  tree.UpdateLayout();
  EXPECT_TRUE(tree.NodeRect(100).IsEmpty());
  // With node 2 collapsed, node n stands on row n, so the page now begins at node 5 and node 2 is
  // above it.
  firstRow = 5;
  tree.UpdateLayout();
  EXPECT_TRUE(tree.NodeRect(2).IsEmpty()) << "above the page";
  EXPECT_EQ(tree.NodeRect(5).top, tree.Box().y() + tree.Box().TopMargin());
}

TEST_F(TreeViewExTest, TheVerticalBarScrollsTheRowsButNeverPastTheLastPage) {
  BuildTwenty();
  tree.UpdateLayout();
  tree.VerticalBar().SetPosition(4);
  EXPECT_EQ(firstRow, 4);
  EXPECT_EQ(tree.Box().FirstLine(), 4);
  // The bar goes one row further than the rows; the layout its move runs puts it back.
  tree.VerticalBar().SetPosition(100);
  // With 23 rows and a page of 5 the bar itself could go to 19, but the last full page starts at
  // 18, and both bar and row must end there.
  EXPECT_EQ(firstRow, 23 - 5);
  EXPECT_EQ(tree.VerticalBar().Position(), 23 - 5);
}

TEST_F(TreeViewExTest, FindByDataSearchesTheLastChildFirstAndEachChildBeforeItsDescendants) {
  // The references are used after more siblings have been added, so the test relies on nodes
  // keeping their address when their parent grows.
  TTreeNodeEx& a = tree.Root().AddChild(1, u"a");
  TTreeNodeEx& deep = a.AddChild(2, u"deep");
  TTreeNodeEx& b = tree.Root().AddChild(3, u"b");
  TTreeNodeEx& bChild = b.AddChild(2, u"b's child");
  TTreeNodeEx& last = tree.Root().AddChild(2, u"last");
  // Id 2 occurs three times, so the result shows the order of the search: the last child of the
  // root wins over the two deeper nodes.
  EXPECT_EQ(tree.Root().FindByData(2), &last);
  EXPECT_EQ(b.FindByData(2), &bChild);
  EXPECT_EQ(a.FindByData(2), &deep);
  EXPECT_EQ(tree.Root().FindByData(9), nullptr);
  a.Collapsed = true;
  deep.ExpandParents();
  EXPECT_FALSE(a.Collapsed);
}

TEST_F(TreeViewExTest, AWideTreeGetsAHorizontalBarThatScrollsTheBox) {
  tree.Root().AddChild(1, std::u16string(80, u'w'));
  tree.UpdateLayout();
  ASSERT_FALSE(tree.HorizontalBar().isHidden());
  const int32_t hb = tree.HorizontalBar().Thickness();
  EXPECT_EQ(tree.height(), tree.Box().height() + tree.Box().TopMargin() + 2 + hb);
  tree.HorizontalBar().SetPosition(30);
  // The offset is the bar's position with its sign turned, as the text moves left when the bar
  // moves right.
  EXPECT_EQ(tree.Box().HorizontalOffset, -30);
  EXPECT_EQ(horizontal, -30);
  horizontal = -100000;  // never past the widest line
  tree.UpdateLayout();
  // The furthest offset brings the end of the widest line with its margin to the right edge: both
  // margins and the line, less the visible width.
  EXPECT_EQ(tree.Box().HorizontalOffset,
            -(2 * THyperBox::LeftMargin() + tree.Box().WidestLine() - tree.Box().width()));
}

}  // namespace
