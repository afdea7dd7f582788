// The Zorida Vuro in the real main window: what it collects from the clipboard while the switch
// is on, the commands that append to it, paste from it and empty it, its window, and its file.

#include "shell/ZoridaVuro.h"

#include <gtest/gtest.h>

#include <string>

#include "base/Folders.h"
#include "base/ProgramOptions.h"
#include "commands/ClipboardCommands.h"
#include "commands/Command.h"
#include "commands/DynamicMenus.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ViewCommands.h"
#include "commands/WindowCommands.h"
#include "document/model/Document.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "editor/DocForm.h"
#include "platform/Clipboard.h"
#include "shell/CommandSeams.h"
#include "shell/DocDispatcher.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestClipboard.h"

namespace {



class ZoridaVuroTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    InstallCommandSeams();
    EditCommandState() = TEditCommandState();
    ShowWindow();
  }
  void TearDown() override {
    CloseZoridaVuro();
    EditCommandState() = TEditCommandState();
    SetOperationMethods(TOperationKind::PasteClips, {});
    SetEditCommandHooks(nullptr);
    SetViewCommandHooks(nullptr);
    SetWindowCommandHooks(nullptr);
    SetDynamicMenuSource(nullptr);
    TMainWindowFixture::TearDown();
  }
  // Another program copies the text.
  void Copied(const std::string& text) {
    clipboard.items = {{platform::kMimeUnicodeText, std::vector<uint8_t>(text.begin(), text.end())}};
    ProgramStateFlags |= kStateClipboardStale;
  }
  // The idle pass's capture after a clipboard change.
  void Capture() {
    ASSERT_TRUE(form->CaptureClipboard());
    uitest::RunEventLoop(5);
  }
  void Collect() {
    ExecuteCommand(kCmdZoridaVuroCollects);
    ASSERT_TRUE(EditCommandState().zoridaVuroCollects);
  }
  static std::string Collected() { return ParTexts(GetZoridaVuro().Doc()); }
  static void MoveCaretToStart(TDoc& doc) {
    doc.Selection().Clear();
    doc.caret = TTextPos{};
  }

  testsupport::TInstalledTestClipboard installedClipboard;
  testsupport::TTestClipboard& clipboard = installedClipboard.clipboard;
  testsupport::TScopedOptions<TViewOptions> view{ViewOptions()};
  testsupport::TScopedOptions<TEditOptions> edit{EditOptions()};
};

// Each new clipboard content is appended once, in a paragraph of its own; one Undo takes a
// whole capture back; nothing is collected while the switch is off.
TEST_F(ZoridaVuroTest, CollectsEachNewClipboardContentOnce) {
  Open("doc.rtf");
  Copied("before");
  Capture();
  EXPECT_FALSE(HasZoridaVuro()) << "the switch is off after every start";

  Collect();
  Copied("alpha");
  Capture();
  Capture();  // the same content again
  EXPECT_EQ(Collected(), "alpha$");
  Copied("beta");
  Capture();
  EXPECT_EQ(Collected(), "alpha$ beta$");

  PushCommandTargetDoc(&GetZoridaVuro().Doc());
  ExecuteCommand(kCmdUndo);
  PopCommandTargetDoc();
  EXPECT_EQ(Collected(), "alpha$");
}

// With the caret inside, the user is asked: Cancel collects nothing, No inserts at the caret,
// Yes appends at the end.
TEST_F(ZoridaVuroTest, AsksWhereToInsertWhenTheCaretIsNotAtTheEnd) {
  Open("doc.rtf");
  Collect();
  Copied("end");
  Capture();
  Copied("more");
  Capture();
  TDoc& vuro = GetZoridaVuro().Doc();

  MoveCaretToStart(vuro);
  prompts.PushChoice("Cancel");
  Copied("cancelled");
  Capture();
  EXPECT_EQ(Collected(), "end$ more$");
  ASSERT_EQ(prompts.Asked().size(), 1u);

  vuro.caret = TTextPos{0, 3};
  prompts.PushChoice("No");
  Copied("inside");
  Capture();
  EXPECT_EQ(Collected(), "end$ inside$ more$");

  MoveCaretToStart(vuro);
  prompts.PushChoice("Yes");
  Copied("last");
  Capture();
  EXPECT_EQ(Collected(), "end$ inside$ more$ last$");
}

// What the program copied out of the active Zorida Vuro itself is not collected again.
TEST_F(ZoridaVuroTest, OwnCopyFromTheActiveZoridaVuroIsNotCollected) {
  Open("doc.rtf");
  Collect();
  Copied("alpha");
  Capture();
  ExecuteCommand(kCommandZoridaVuro);
  ASSERT_EQ(ActiveDocument(), &GetZoridaVuro().Doc());
  Copied("copied inside");
  Capture();
  EXPECT_EQ(Collected(), "alpha$");
}

// Append (twice: the second in a paragraph of its own, one Undo for both of its steps), Paste
// into a document, Empty; Empty is refused for an empty one.
TEST_F(ZoridaVuroTest, AppendPasteAndEmptyCommands) {
  TDoc& doc = Open("doc.rtf");
  doc.Selection().SetRange(0, 0, 0, 4);  // "text"
  ExecuteCommand(kCmdAppendToZoridaVuro);
  EXPECT_EQ(Collected(), "text$");
  ExecuteCommand(kCmdAppendToZoridaVuro);
  EXPECT_EQ(Collected(), "text$ text$");
  TDoc& vuro = GetZoridaVuro().Doc();
  PushCommandTargetDoc(&vuro);
  ExecuteCommand(kCmdUndo);
  PopCommandTargetDoc();
  EXPECT_EQ(Collected(), "text$");

  doc.Selection().Clear();
  doc.caret = TTextPos{0, 4};
  ExecuteCommand(kCmdPasteFromZoridaVuro);
  EXPECT_EQ(ParTexts(doc), "text text$") << "a whole word gets its space";

  ASSERT_TRUE(CommandManager().IsEnabled(kCmdEmptyZoridaVuro));
  ExecuteCommand(kCmdEmptyZoridaVuro);
  EXPECT_TRUE(GetZoridaVuro().IsEmpty());
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdEmptyZoridaVuro));
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdPasteFromZoridaVuro));
}

// A selection of several ranges goes in with a paragraph mark between its ranges.
TEST_F(ZoridaVuroTest, RangesOfAMultipleSelectionEachGetAParagraph) {
  TDoc& doc = Open("doc.rtf");
  doc.Selection().SetRange(0, 0, 0, 1);
  doc.Selection().InsertRange(1, TTextRange{TTextPos{0, 3}, TTextPos{0, 4}});
  ASSERT_TRUE(GetZoridaVuro().AppendSelection(doc));
  EXPECT_EQ(Collected(), "t$ t$");
}

// Its window comes and goes with command 6400 (checked while shown); the text stays; the state
// is kept for the next start; a modified one is saved at exit and loaded the next time, its file
// not held open.
TEST_F(ZoridaVuroTest, WindowAndFile) {
  Open("doc.rtf");
  Collect();
  Copied("kept");
  Capture();
  EXPECT_EQ(CommandManager().GetCheckState(kCommandZoridaVuro), 0);
  ExecuteCommand(kCommandZoridaVuro);
  TDoc& vuro = GetZoridaVuro().Doc();
  EXPECT_TRUE(IsZoridaVuroShown());
  EXPECT_EQ(CommandManager().GetCheckState(kCommandZoridaVuro), 1);
  ASSERT_NE(DocFormOf(vuro), nullptr);
  EXPECT_TRUE(DocFormOf(vuro)->Widget()->isVisible());
  ExecuteCommand(kCommandZoridaVuro);
  uitest::RunEventLoop(10);
  EXPECT_FALSE(IsZoridaVuroShown());
  EXPECT_FALSE(DocFormOf(vuro)->Widget()->isVisible());
  EXPECT_EQ(Collected(), "kept$");
  ExecuteCommand(kCommandZoridaVuro);

  CloseZoridaVuro();
  EXPECT_FALSE(HasZoridaVuro());
  EXPECT_NE(ViewOptions().flags & 0x10, 0u);
  ASSERT_TRUE(std::filesystem::exists(GetZoridaVuroFile()));
  EXPECT_EQ(Collected(), "kept$");
  EXPECT_FALSE(GetZoridaVuro().Doc().fileHandle.IsOpen());
  EXPECT_FALSE(GetZoridaVuro().Doc().IsModified());
  EXPECT_FALSE(IsZoridaVuroShown());
  RestoreZoridaVuroAtStart();
  EXPECT_TRUE(IsZoridaVuroShown());
}

}  // namespace
