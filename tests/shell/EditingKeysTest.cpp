// Keys into a real document window of the main window, as a user presses them: typing, Enter,
// Tab, Backspace and Delete, undo and redo, selecting, cutting, copying and pasting through the
// clipboard, and the line commands on laid-out lines; checked by the text, the selection and
// the undo names.

#include <QApplication>
#include <QClipboard>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>

#include "base/ProgramOptions.h"
#include "commands/CommandBarBinding.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/HotKeys.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/EditingHooks.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/TextConversion.h"
#include "shell/DocDispatcher.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"

namespace fs = std::filesystem;

namespace {

class EditingKeysTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    previousFactory = DocWindowFactory();
    InstallDocFormFactory();
    CreateCommandManager();
    InstallEditCommands();
    InstallTextConversionMethods();
    InstallAutoCorrectMethods();
    // The keys' own work is under test: nothing corrects what they type.
    autocorrect->flags &= ~kAutocorrectAsYouTypeFlag;
    CreateHotKeyManager();
    InstallHotKeyWindowHooks();
    InstallCommandBarBinding();  // as the program's wiring does
    form = std::make_unique<TMainForm>();
    form->Window()->setGeometry(0, 0, 900, 700);
    ASSERT_TRUE(uitest::ShowAndWait(form->Window()));
    form->AfterStart();
  }
  void TearDown() override {
    form.reset();
    MainFormHooks() = {};
    SetCommandRange(TCommandRangeKind::Edit, nullptr);
    SetEditingHooks(nullptr);
    TShellFixture::TearDown();
    SetDocWindowFactory(previousFactory);
  }

  TDoc& Open(const std::string& rtfBody) {
    const fs::path path = folder / "keys.rtf";
    testsupport::WriteTextFile(path, "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " + rtfBody + "}");
    EXPECT_TRUE(dispatcher->OpenDocumentFile(path, TDocFormat::Detect, 0));
    uitest::RunEventLoop(100);
    TDoc& doc = *ActiveDocument();
    doc.Layout().Paginate(doc, 0, 100);
    uitest::RunEventLoop(20);
    return doc;
  }
  QWidget* Window(TDoc& doc) { return DocFormOf(doc)->Widget(); }
  void Key(TDoc& doc, Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QTest::keyClick(Window(doc), key, modifiers);
    uitest::RunEventLoop(5);
  }
  // The paragraphs' texts joined by "|", marks left out.
  static std::string Text(TDoc& doc) {
    std::string out;
    for (int32_t i = 0; i < doc.ParCount(); ++i) {
      std::u16string text;
      doc.Par(i).BuildText(text);
      if (!text.empty()) text.pop_back();
      if (i > 0) out += "|";
      for (const char16_t c : text) out += c == u'\t' ? '>' : static_cast<char>(c);
    }
    return out;
  }
  static std::string Selected(TDoc& doc) {
    if (!HasSelection(doc)) return {};
    const std::u16string text = GetFragmentText(doc, doc.Selection().GetRange(0), 0);
    return std::string(text.begin(), text.end());
  }
  static std::string UndoNameOf(TDoc& doc) {
    const TUndoHistory& history = doc.History();
    return history.Cursor() < 0 ? "" : std::string(UndoName(history.At(history.Cursor()).nameIndex));
  }

  static constexpr int32_t kAutocorrectAsYouTypeFlag = 0x1;
  testsupport::TScopedOptions<TAutocorrectSectionOptions> autocorrect{AutocorrectSectionOptions()};
  TDocWindowFactory previousFactory;
  std::unique_ptr<TMainForm> form;
};

TEST_F(EditingKeysTest, TypingDeletingUndoAndRedoByKeys) {
  TDoc& doc = Open("\\par");
  QTest::keyClicks(Window(doc), QStringLiteral("Hello world"));
  uitest::RunEventLoop(5);
  EXPECT_EQ(Text(doc), "Hello world");
  for (int i = 0; i < 5; ++i) Key(doc, Qt::Key_Backspace);
  EXPECT_EQ(Text(doc), "Hello ");
  EXPECT_EQ(UndoNameOf(doc), "delete text");
  Key(doc, Qt::Key_Home);
  Key(doc, Qt::Key_Delete);
  EXPECT_EQ(Text(doc), "ello ");
  // Backspace's run of deletions goes back in one step, then the Delete.
  Key(doc, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(doc), "Hello ");
  Key(doc, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(doc), "Hello world");
  Key(doc, Qt::Key_Y, Qt::ControlModifier);
  EXPECT_EQ(Text(doc), "Hello ");

  // Enter and Tab are insertions of the same range.
  Key(doc, Qt::Key_End);
  Key(doc, Qt::Key_Return);
  Key(doc, Qt::Key_Tab);
  QTest::keyClicks(Window(doc), QStringLiteral("next"));
  uitest::RunEventLoop(5);
  EXPECT_EQ(Text(doc), "Hello |>next");
  // Backspace at a paragraph's start joins it with the one before.
  Key(doc, Qt::Key_Home);
  Key(doc, Qt::Key_Backspace);
  EXPECT_EQ(Text(doc), "Hello >next");
}

TEST_F(EditingKeysTest, SelectCutCopyAndPasteByKeys) {
  TDoc& doc = Open("one two three\\par");
  // Ctrl+Shift+Right selects a word from the caret.
  Key(doc, Qt::Key_Home);
  Key(doc, Qt::Key_Right, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Selected(doc), "one ");
  Key(doc, Qt::Key_C, Qt::ControlModifier);
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "one ");
  EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("text/rtf")));
  Key(doc, Qt::Key_End);
  Key(doc, Qt::Key_V, Qt::ControlModifier);
  // "Smart Cut & Paste": the copied word stands apart, its space at the paragraph's end gone.
  EXPECT_EQ(Text(doc), "one two three one");
  EXPECT_EQ(UndoNameOf(doc), "paste");

  Key(doc, Qt::Key_A, Qt::ControlModifier);
  EXPECT_EQ(Selected(doc).substr(0, 17), "one two three one");
  Key(doc, Qt::Key_X, Qt::ControlModifier);
  EXPECT_EQ(Text(doc), "");
  EXPECT_FALSE(HasSelection(doc));
  Key(doc, Qt::Key_Z, Qt::ControlModifier);
  EXPECT_EQ(Text(doc), "one two three one");

  // Text another program put on the clipboard counts as whole words.
  QGuiApplication::clipboard()->setText(QStringLiteral("outside"));
  uitest::RunEventLoop(5);
  ProgramStateFlags |= kStateClipboardStale;
  Key(doc, Qt::Key_End);
  Key(doc, Qt::Key_V, Qt::ControlModifier);
  EXPECT_EQ(Text(doc), "one two three one outside");

  // With nothing pastable on the clipboard Paste is disabled with its reason.
  QGuiApplication::clipboard()->clear();
  uitest::RunEventLoop(5);
  ProgramStateFlags |= kStateClipboardStale;
  EXPECT_FALSE(CommandManager().IsEnabled(3360));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "the clipboard contains no data in any of the supported formats");
}

TEST_F(EditingKeysTest, LineCommandsWorkOnLaidOutLines) {
  TDoc& doc = Open("first line\\line second line\\par");
  // Delete to end of line keeps the line break; on the last line it keeps the paragraph mark.
  Key(doc, Qt::Key_Home);
  Key(doc, Qt::Key_Right);
  ExecuteCommand(kCmdDeleteToLineEnd);
  EXPECT_EQ(Text(doc), "f\x07second line");
  Key(doc, Qt::Key_End, Qt::ControlModifier);
  Key(doc, Qt::Key_Left);
  ExecuteCommand(kCmdDeleteToLineEnd);
  EXPECT_EQ(Text(doc), "f\x07second lin");
  EXPECT_EQ(doc.ParCount(), 1);
  ExecuteCommand(kCmdSelectLine);
  EXPECT_EQ(Selected(doc), "second lin\r\n");
}

}  // namespace

TEST_F(EditingKeysTest, TheEditMenuNamesTheTypingToUndo) {
  TDoc& doc = Open("\\par");
  QTest::keyClicks(Window(doc), QStringLiteral("Hello & Co"));
  uitest::RunEventLoop(5);
  QTest::keyClick(form->Window(), Qt::Key_E, Qt::AltModifier);
  uitest::RunEventLoop(50);
  QMenu* edit = form->MenuBar()->actions()[1]->menu();
  ASSERT_TRUE(edit->isVisible());
  QAction* undo = edit->actions()[0];
  EXPECT_EQ(undo->text().section(u'\t', 0, 0), QStringLiteral("&Undo text input"));
  EXPECT_TRUE(undo->isEnabled());
  edit->hide();
}
