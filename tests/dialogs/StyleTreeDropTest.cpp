// Dragging a style onto another in the "Style" dialog's tree bases it on that style: the rule in
// the model, and the drag with the mouse in the window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMouseEvent>
#include <optional>

#include "base/StyleSheet.h"
#include "controls/ControlCursors.h"
#include "controls/HyperBox.h"
#include "controls/ThemeableCtrls.h"
#include "dialogs/StyleDialogsModel.h"
#include "dialogs/StyleForms.h"
#include "platform/ui/SystemMetrics.h"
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
    const std::vector<std::u16string>& names = const_cast<TStyleListDialogModel&>(model).Info().ChangedNames;
    return std::find(names.begin(), names.end(), name) != names.end();
  }

  TTextDoc text;
  int32_t quote = -1, small = -1, wide = -1, aside = -1;
};

// A point over the node's name in the tree's box; none when the node shows nowhere.
std::optional<QPoint> PointOfNode(THyperBox& box, int32_t id) {
  for (int y = 1; y < box.height(); y += 2)
    for (int x = 1; x < box.width(); x += 2)
      if (const THyperBoxHLink* link = box.LinkAtPoint({x, y}); link != nullptr && static_cast<int32_t>(link->id) == id)
        return QPoint(x, y);
  return std::nullopt;
}

void SendMouse(QWidget& widget, QEvent::Type type, QPoint at, Qt::MouseButtons held) {
  QMouseEvent event(type, QPointF(at), QPointF(widget.mapToGlobal(at)),
                    type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, held, Qt::NoModifier);
  QApplication::sendEvent(&widget, &event);
}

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

TEST_F(StyleTreeDropTest, DraggingANodeOntoAnotherInTheWindowRebasesItAndRebuildsTheTree) {
  TStyleListDialogModel model(text.doc(), false);
  model.ExpandedNames() = {u"Normal", u"Quote"};
  TEditStyleListForm form(model);
  form.show();
  TTreeViewEx& tree = form.Tree();
  THyperBox& box = tree.Box();
  ASSERT_TRUE(tree.Root().FindByData(wide) != nullptr);
  ASSERT_EQ(tree.Root().FindByData(wide)->Parent(), tree.Root().FindByData(quote));

  // Refused: "Quote" onto "Quote Wide", its own child; the cursor says so and nothing changes.
  std::optional<QPoint> from = PointOfNode(box, quote);
  std::optional<QPoint> onto = PointOfNode(box, wide);
  ASSERT_TRUE(from && onto);
  SendMouse(box, QEvent::MouseButtonPress, *from, Qt::LeftButton);
  SendMouse(box, QEvent::MouseMove, *from + QPoint(0, platform::ui::DragDistance() + 1), Qt::LeftButton);
  SendMouse(box, QEvent::MouseMove, *onto, Qt::LeftButton);
  EXPECT_TRUE(box.IsDraggingLink());
  EXPECT_EQ(box.CursorNumber(), kControlCursorNoDrop);
  SendMouse(box, QEvent::MouseButtonRelease, *onto, Qt::NoButton);
  EXPECT_EQ(model.Styles()[quote].BaseIndex, 0);
  EXPECT_FALSE(Changed(model, u"Quote"));

  // Taken: "Quote Wide" onto "Quote Small".
  from = PointOfNode(box, wide);
  onto = PointOfNode(box, small);
  ASSERT_TRUE(from && onto);
  SendMouse(box, QEvent::MouseButtonPress, *from, Qt::LeftButton);
  SendMouse(box, QEvent::MouseMove, *from + QPoint(0, platform::ui::DragDistance() + 1), Qt::LeftButton);
  SendMouse(box, QEvent::MouseMove, *onto, Qt::LeftButton);
  EXPECT_EQ(box.CursorNumber(), kControlCursorDrag);
  SendMouse(box, QEvent::MouseButtonRelease, *onto, Qt::NoButton);
  EXPECT_FALSE(box.IsDraggingLink());
  EXPECT_EQ(model.Styles()[wide].BaseIndex, small);
  EXPECT_TRUE(Changed(model, u"Quote Wide"));
  const TTreeNodeEx* moved = tree.Root().FindByData(wide);
  ASSERT_NE(moved, nullptr);
  EXPECT_EQ(moved->Parent(), tree.Root().FindByData(small)) << "the tree shows the new base";
  EXPECT_EQ(model.Highlighted(), wide) << "the dragged style stays highlighted";
}
