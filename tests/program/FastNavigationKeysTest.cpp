// Fast Navigation with the keyboard as a user works it: Ctrl and a digit jump to the marked place
// of another document (leaving the header or footer being edited there), and Go Back (F5) returns
// to the document, the caret and the selection the jump left.

#include <QTest>

#include <gtest/gtest.h>

#include "commands/Command.h"
#include "commands/ViewCommands.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "editor/DocForm.h"
#include "editor/SelectionSlots.h"
#include "tests/program/ShownDocumentFixture.h"

namespace {

class FastNavigationKeys : public testsupport::TShownDocumentFixture {
 protected:
  void SetUp() override {
    TShownDocumentFixture::SetUp();
    from = &OpenRtf("fast-nav-from.rtf", testsupport::Rtf("The place the jump leaves\\par"));
    target = &OpenRtf("fast-nav-target.rtf", testsupport::Rtf("The marked destination\\par"));
    // The destination's marked place: its second word.
    target->Selection().SetRange(0, 4, 0, 10);
    ASSERT_TRUE(MarkSelectionSlot(kSlot, *target));
    target->Selection().Clear();
    target->caret = TextPosAt(0, 0);
    // The user works in the other document: a caret and a selection of its own.
    dispatcher->ActivateDocument(*from);
    uitest::RunEventLoop(20);
    from->caret = TextPosAt(0, 8);
    from->Selection().SetRange(0, 4, 0, 9);
  }
  void TearDown() override {
    FreeSelectionSlot(kSlot);
    TShownDocumentFixture::TearDown();
  }

  static void Press(TDoc& doc, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QWidget* window = DocFormOf(doc)->Widget();
    window->setFocus();
    QTest::keyClick(window, key, modifiers);
    uitest::RunEventLoop(20);
  }
  static void ExpectSelection(TDoc& doc, int32_t start, int32_t end) {
    ASSERT_EQ(doc.Selection().GetCount(), 1);
    EXPECT_EQ(doc.Selection().GetRange(0).start.character, start);
    EXPECT_EQ(doc.Selection().GetRange(0).end.character, end);
  }

  static constexpr int kSlot = 3;
  TDoc* from = nullptr;
  TDoc* target = nullptr;
};

TEST_F(FastNavigationKeys, CtrlAndTheDigitJumpAndGoBackReturnsWhereTheJumpLeft) {
  Press(*from, Qt::Key_3, Qt::ControlModifier);
  ASSERT_EQ(ActiveDocument(), target);
  ExpectSelection(*target, 4, 10);

  Press(*target, Qt::Key_F5);
  ASSERT_EQ(ActiveDocument(), from);
  EXPECT_EQ(from->caret.character, 8);
  ExpectSelection(*from, 4, 9);
}

TEST_F(FastNavigationKeys, TheJumpLeavesTheHeaderOrFooterEditedInTheTargetDocument) {
  dispatcher->ActivateDocument(*target);
  ExecuteCommand(kCommandHeaderFooter);
  ASSERT_TRUE(IsEditingHeaderFooter(*target));
  dispatcher->ActivateDocument(*from);
  uitest::RunEventLoop(20);

  Press(*from, Qt::Key_3, Qt::ControlModifier);
  ASSERT_EQ(ActiveDocument(), target);
  EXPECT_FALSE(IsEditingHeaderFooter(*target));
  ExpectSelection(*target, 4, 10);
  Press(*target, Qt::Key_F5);
  EXPECT_EQ(ActiveDocument(), from);
}

}  // namespace
