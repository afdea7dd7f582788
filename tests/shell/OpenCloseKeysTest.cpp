// Opening and closing documents by keys in the real main window, as a user does every day: Ctrl+N
// after an open, Ctrl+W on the last document (also after answering No), Ctrl+O in place of the
// untouched start document, and a file handed over by a second start. Each changes the window
// list of the menus, which is rebuilt at the next idle pass, and some close the document whose
// window took the key.

#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "commands/CommandBarBinding.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DynamicMenus.h"
#include "commands/FileCommands.h"
#include "commands/HotKeys.h"
#include "commands/WindowCommands.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "shell/CommandSeams.h"
#include "shell/DocDispatcher.h"
#include "shell/FileCommandServices.h"
#include "shell/MainForm.h"
#include "shell/OptionsHolder.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"

namespace fs = std::filesystem;

namespace {

class OpenCloseKeysTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    previousFactory = DocWindowFactory();
    InstallDocFormFactory();
    CreateOptionsHolder();
    CreateCommandManager();
    InstallFileCommands();
    InstallFileCommandServices(&services);
    previousWindowRange = SetCommandRange(TCommandRangeKind::Window, nullptr);
    InstallWindowCommands();
    InstallCommandSeams();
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
    SetWindowCommandHooks(nullptr);
    SetDynamicMenuSource(nullptr);
    SetCommandRange(TCommandRangeKind::Window, previousWindowRange);
    SetCommandRange(TCommandRangeKind::File, nullptr);
    InstallFileCommandServices(nullptr);
    TShellFixture::TearDown();
    FreeOptionsHolder();
    SetDocWindowFactory(previousFactory);
  }

  TDoc& Open(const std::string& name) {
    EXPECT_TRUE(dispatcher->OpenDocumentFile(MakeDocument(name), TDocFormat::Detect, 0));
    uitest::RunEventLoop(20);
    return *ActiveDocument();
  }
  // A key into the active document's window, then the idle passes that follow it.
  void Key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::ControlModifier) {
    ASSERT_NE(ActiveDocument(), nullptr);
    QWidget* window = DocFormOf(*ActiveDocument())->Widget();
    window->setFocus();
    QTest::keyClick(window, key, modifiers);
    uitest::RunEventLoop(30);
  }
  // The items of the window list in the menus: "&1 caption", the active one marked "(on)".
  std::string WindowList() const { return WindowListIn(form->MenuBar()); }
  static std::string WindowListIn(const QWidget* menu) {
    const QList<QAction*> items = menu->actions();
    for (QAction* item : items) {
      if (item->menu()) {
        if (std::string inner = WindowListIn(item->menu()); inner != "-") return inner;
        continue;
      }
      if (item->data().toInt() != kCmdWindowListPlaceholder) continue;
      QStringList shown;
      for (qsizetype i = items.indexOf(item) + 1; i < items.size() && items[i]->data().toInt() != kCmdWindowListEnd; ++i)
        if (!items[i]->isSeparator())
          shown << items[i]->text() + (items[i]->isChecked() ? QStringLiteral("(on)") : QString());
      return shown.join(QLatin1Char('|')).toStdString();
    }
    return "-";
  }

  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions(), [] {
                                                         TGeneralOptions values = GeneralOptions();
                                                         values.runCount = 1;
                                                         values.flags &= ~0x4u;
                                                         return values;
                                                       }()};
  TFileCommandServices services;
  std::unique_ptr<TMainForm> form;
  TDocWindowFactory previousFactory;
  TCommandRange* previousWindowRange = nullptr;
};

TEST_F(OpenCloseKeysTest, CtrlNAfterAnOpenAndCtrlWOnEachDocumentKeepTheWindowListTrue) {
  Open("letter.rtf");
  EXPECT_EQ(WindowList(), "&1 letter.rtf(on)");
  Key(Qt::Key_N);
  ASSERT_EQ(DispatchedDocuments().size(), 2u);
  const std::string created = QString::fromStdU16String(DocumentCaption(*ActiveDocument())).toStdString();
  EXPECT_EQ(WindowList(), "&1 letter.rtf|&2 " + created + "(on)");
  Key(Qt::Key_W);
  ASSERT_EQ(DispatchedDocuments().size(), 1u);
  EXPECT_EQ(WindowList(), "&1 letter.rtf(on)");
  Key(Qt::Key_W);
  EXPECT_TRUE(DispatchedDocuments().empty());
  EXPECT_EQ(WindowList(), "");
}

TEST_F(OpenCloseKeysTest, CtrlWOnTheLastChangedDocumentAnsweredNoClosesIt) {
  TDoc& doc = Open("letter.rtf");
  QTest::keyClicks(DocFormOf(doc)->Widget(), QStringLiteral("more"));
  uitest::RunEventLoop(10);
  ASSERT_TRUE(doc.IsModified());
  prompts.PushChoice("No");
  Key(Qt::Key_W);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Document \"letter.rtf\" has been modified. Save changes?");
  EXPECT_TRUE(DispatchedDocuments().empty());
  EXPECT_EQ(WindowList(), "");
  EXPECT_EQ(testsupport::ReadTextFile(folder / "Docs" / "letter.rtf"), testsupport::SmallRtf("text")) << "not saved";
}

// The key that opened the file went to the start document's window, which the opened file
// replaces while the key is still being handled.
TEST_F(OpenCloseKeysTest, CtrlOReplacesTheUntouchedStartDocumentWhoseWindowTookTheKey) {
  dispatcher->StartUp();
  uitest::RunEventLoop(20);
  ASSERT_EQ(DispatchedDocuments().size(), 1u) << "the start document";
  const fs::path path = MakeDocument("opened.rtf");
  constexpr int kAllDocumentsFilter = 7;
  platform::TPromptAnswer answer;
  answer.choice = kAllDocumentsFilter;
  answer.value = path.string() + "\n";
  prompts.Push(answer);
  Key(Qt::Key_O);
  ASSERT_EQ(DispatchedDocuments().size(), 1u);
  EXPECT_EQ(DispatchedDocuments()[0]->fileName, path);
  EXPECT_EQ(WindowList(), "&1 opened.rtf(on)");
  QTest::keyClicks(DocFormOf(*ActiveDocument())->Widget(), QStringLiteral("more"));
  EXPECT_TRUE(ActiveDocument()->IsModified()) << "the opened document takes the keys";
}

TEST_F(OpenCloseKeysTest, AFileHandedOverByASecondStartJoinsTheWindowList) {
  Open("first.rtf");
  constexpr uint32_t kOpenFile = 2;
  EXPECT_EQ(form->HandleInstanceRequest(kOpenFile, MakeDocument("second.rtf").string()), 0);
  // An idle pass opens the queued file.
  for (int wait = 0; wait < 100 && DispatchedDocuments().size() == 1; ++wait) uitest::RunEventLoop(50);
  // The next one rebuilds the menus.
  uitest::RunEventLoop(50);
  EXPECT_EQ(WindowList(), "&1 first.rtf|&2 second.rtf(on)");
  Key(Qt::Key_W);
  EXPECT_EQ(WindowList(), "&1 first.rtf(on)");
}

}  // namespace
