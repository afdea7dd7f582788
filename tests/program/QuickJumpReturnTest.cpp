// Go Back after a Fast Navigation jump (Ctrl and a digit) returns to the document, the caret and
// the selection the jump left; an edit after the jump or closing that document drops the way back.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "editor/SelectionSlots.h"
#include "tests/program/ProgramFixture.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

class QuickJumpReturn : public testsupport::TProgramFixture {
 protected:
  void SetUp() override {
    TProgramFixture::SetUp();
    folder = testsupport::TempDir() / "quick-jump";
    fs::remove_all(folder);
    fs::create_directories(folder);
    from = &Opened("from.rtf", "The place the jump leaves");
    target = &Opened("target.rtf", "The marked destination");
    // The destination's marked place: its second word.
    target->Selection().SetRange(0, 4, 0, 10);
    ASSERT_TRUE(MarkSelectionSlot(kSlot, *target));
    // The user works in the other document: a caret and a selection of its own.
    dispatcher->ActivateDocument(*from);
    from->caret = TextPosAt(0, 8);
    from->Selection().SetRange(0, 4, 0, 9);
  }
  void TearDown() override {
    FreeSelectionSlot(kSlot);
    TProgramFixture::TearDown();
    fs::remove_all(folder);
  }

  TDoc& Opened(const std::string& name, const std::string& text) {
    const fs::path path = folder / name;
    std::ofstream(path, std::ios::binary) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}\\pard " << text << "\\par}";
    EXPECT_TRUE(dispatcher->OpenPath(path));
    return *::ActiveDocument();
  }

  static constexpr int kSlot = 3;
  fs::path folder;
  TDoc* from = nullptr;
  TDoc* target = nullptr;
};

TEST_F(QuickJumpReturn, GoBackReturnsToWhereTheJumpLeftOnce) {
  ASSERT_TRUE(GoToSelectionSlot(kSlot));
  ASSERT_EQ(::ActiveDocument(), target);
  // A second jump keeps the way back of the first.
  ASSERT_TRUE(GoToSelectionSlot(kSlot));

  TDoc& back = GoBack(*target);
  EXPECT_EQ(&back, from);
  EXPECT_EQ(::ActiveDocument(), from);
  EXPECT_EQ(from->caret.paragraph, 0);
  EXPECT_EQ(from->caret.character, 8);
  ASSERT_EQ(from->Selection().GetCount(), 1);
  EXPECT_EQ(from->Selection().GetRange(0).start.character, 4);
  EXPECT_EQ(from->Selection().GetRange(0).end.character, 9);

  TQuickJumpReturn again;
  EXPECT_FALSE(DocShell().TakeQuickJumpReturn(again)) << "the way back is taken once";
}

TEST_F(QuickJumpReturn, AnEditAfterTheJumpOrClosingTheDocumentDropsTheWayBack) {
  ASSERT_TRUE(GoToSelectionSlot(kSlot));
  // Typed at the start, away from the marked place.
  target->Selection().Clear();
  target->caret = TextPosAt(0, 0);
  ASSERT_TRUE(PerformOperation(*target, TOperationKind::InsertTextAtCaret, TInsertTextArgs{u"New: ", 0}));
  TQuickJumpReturn point;
  EXPECT_FALSE(DocShell().TakeQuickJumpReturn(point)) << "an edit forgets it";

  dispatcher->ActivateDocument(*from);
  ASSERT_TRUE(GoToSelectionSlot(kSlot));
  dispatcher->CloseDocument(*from);
  EXPECT_FALSE(DocShell().TakeQuickJumpReturn(point)) << "no way back into a closed document";
  EXPECT_EQ(&GoBack(*target), target);
}

}  // namespace
