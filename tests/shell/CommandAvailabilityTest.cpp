// The real main window with the program's command executors: what is not built yet is disabled
// with its reason in the hint, in the menus, on the status bar and behind its hot key, and the
// view modes switch alike from the View menu, the status bar's view buttons and a hot key.

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "commands/Command.h"
#include "commands/CommandMenus.h"
#include "commands/FontDialogs.h"
#include "commands/HotKeys.h"
#include "commands/ParagraphCommands.h"
#include "commands/ObjectDialogHooks.h"
#include "commands/ParagraphDialogHooks.h"
#include "commands/SmallDialogHooks.h"
#include "commands/ViewCommands.h"
#include "dialogs/FontFormatForm.h"
#include "dialogs/ObjectDialogs.h"
#include "dialogs/ParagraphDialogs.h"
#include "dialogs/SmallCommandForms.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "base/ShellServices.h"
#include "platform/UserPrompt.h"
#include "platform/ui/CheckListBox.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"
#include "shell/StatusBar.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/ScopedOptions.h"
#include "tests/shell/MainWindowFixture.h"

namespace {

constexpr char kNotBuiltHint[] = "This command is currently unavailable because it is not part of this version yet.";

class CommandAvailabilityTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    InstallParagraphCommands();
    InstallParagraphDialogs();
    InstallObjectDialogs();
    std::vector<std::string> statusItems;
    for (int section = 0; section < kStatusSectionCount; ++section) statusItems.emplace_back(StatusSectionName(section));
    InstallSmallCommandDialogs(std::move(statusItems));
    ShowWindow();
    doc = &Open("letter.rtf");
  }

  void TearDown() override {
    SetParagraphDialogs(nullptr);
    SetObjectDialogs(nullptr);
    SetSmallDialogs({});
    TMainWindowFixture::TearDown();
  }

  // The item of the command in the menu bar, brought up to date as before its menu opens.
  QAction* MenuItem(int32_t id) const {
    for (QAction* top : form->MenuBar()->actions()) {
      if (QMenu* menu = top->menu()) {
        UpdateMenu(menu);
        if (QAction* item = FindMenuItemByCommand(menu, id)) return item;
      }
    }
    return nullptr;
  }
  TStatusBar& Bar() const { return *form->StatusBar(); }
  void ClickSection(int section) {
    const platform::TRect rect = Bar().SectionRect(section);
    QTest::mouseClick(&Bar(), Qt::LeftButton, Qt::NoModifier, QPoint((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2));
    uitest::RunEventLoop(20);
  }

  TDoc* doc = nullptr;
};

TEST_F(CommandAvailabilityTest, MenuItemsWhoseWindowIsNotBuiltAreDisabledAndSayWhy) {
  struct TCase {
    int32_t id;
    const char* item;
  };
  const TCase unbuilt[] = {
      {240, "File > Properties..."},
      {260, "File > Page Settings..."}, {3640, "Edit > Find..."}, {4500, "Edit > Go To..."},
      {9315, "Format > List..."}, {9300, "Format > Style..."},
      {3520, "Insert > Date & Time..."},
      {5050, "Insert > Footnote & Endnote..."}, {4540, "Insert > Hyperlink..."}, {4531, "Insert > Bookmark..."},
      {3630, "Insert > Field..."}, {4600, "Insert > Table Of Contents..."}, {5295, "Insert > Index..."},
      {15750, "Insert > Page Numbers..."}, {15600, "Insert > Columns..."}, {880, "Tools > Thesaurus..."},
      {12440, "Tools > Language..."},
      {890, "Tools > Overused Words..."},
      {640, "Tools > Options..."},
  };
  // As in the program, no script answers the dialogs that are only prompts so far, and the Font
  // Format form is installed.
  platform::TPromptHandler* scripted = platform::SetPromptHandler(nullptr);
  SetFontDialogRunner(RunFontFormatForm);
  for (const TCase& c : unbuilt) {
    QAction* item = MenuItem(c.id);
    ASSERT_NE(item, nullptr) << c.item;
    EXPECT_FALSE(item->isEnabled()) << c.item;
    EXPECT_EQ(item->toolTip().toStdString(), kNotBuiltHint) << c.item;
  }
  // What exists stays enabled, with no hint of its own.
  for (const int32_t id : {100, 120, 123, 140, 200, 233, 235, 280, 600, 643, 645, 3590, 800, 850, 860, 863, 870, 3620, 3600, 6200, 8100,
                          8101, 8102, 6000, 7000, 7200, 8125, 8120, 12000, 9000, 9280}) {
    QAction* item = MenuItem(id);
    ASSERT_NE(item, nullptr) << id;
    EXPECT_TRUE(item->isEnabled()) << id << " " << item->toolTip().toStdString();
    EXPECT_FALSE(item->toolTip().startsWith(QStringLiteral("This command"))) << id;
  }
  platform::SetPromptHandler(scripted);
  // Other reasons show the same way.
  QAction* undo = MenuItem(3840);
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_EQ(undo->toolTip().toStdString(), "This command is currently unavailable because there is no operation to undo.");
}

TEST_F(CommandAvailabilityTest, TheHotKeyOfAnUnbuiltCommandSaysWhy) {
  QTest::keyClick(DocFormOf(*doc)->Widget(), Qt::Key_F, Qt::ControlModifier);
  uitest::RunEventLoop(20);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "The \"Find\" command is currently unavailable because it is not part of this version yet.");
  EXPECT_FALSE(doc->IsModified());
}

TEST_F(CommandAvailabilityTest, StatusBarSectionsWhoseCommandIsNotBuiltAreNotClickableAndSayWhy) {
  // The bar shows the sections the options switch on.
  testsupport::TScopedOptions<TViewOptions> view(ViewOptions());
  ViewOptions().statusBarPanels =
      static_cast<int32_t>(kDefaultStatusSections | (1u << ssLanguage) | (1u << ssWords) | (1u << ssZoom));
  UpdateUserInterface();
  // As in the program, no script answers the language dialog, which is only a prompt so far.
  platform::TPromptHandler* scripted = platform::SetPromptHandler(nullptr);
  for (const int section : {int{ssPagePosition}, int{ssLanguage}, int{ssWords}, int{ssZoom}}) {
    ASSERT_TRUE(Bar().IsShown(section)) << section;
    const platform::TRect rect = Bar().SectionRect(section);
    const QString hint = Bar().HintAt({(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2});
    // The word counts open the statistics box and the zoom its dialog, which are built.
    EXPECT_EQ(hint.endsWith(QString::fromUtf8(kNotBuiltHint)), section != ssWords && section != ssZoom)
        << section << " " << hint.toStdString();
  }
  platform::SetPromptHandler(scripted);
  // The view buttons work: no reason in their hints.
  const platform::TRect draft = Bar().SectionRect(ssDraftView);
  const QString hint = Bar().HintAt({(draft.left + draft.right) / 2, (draft.top + draft.bottom) / 2});
  EXPECT_EQ(hint.toStdString(), "Draft View");
}

// As in the program: a requested refresh reaches the main window's.
class TRefreshingServices : public TNullShellServices {
 public:
  void InvalidateUserInterface() override { ::InvalidateUserInterface(); }
};

TEST_F(CommandAvailabilityTest, TheStatusBarFollowsItsItemsDialogAtOnceAndCancelBringsThemBack) {
  testsupport::TScopedOptions<TViewOptions> view(ViewOptions());
  ViewOptions().statusBarPanels = static_cast<int32_t>(kDefaultStatusSections | (1u << ssWords));
  UpdateUserInterface();
  ASSERT_TRUE(Bar().IsShown(ssWords));
  ASSERT_TRUE(CommandManager().IsEnabled(644));
  TRefreshingServices services;
  SetShellServices(&services);
  platform::TPromptHandler* scripted = platform::SetPromptHandler(nullptr);
  bool hiddenWhileOpen = false;
  int waits = 0;
  std::function<void()> untickWords = [&] {
    auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (!form) {
      if (++waits < 100) QTimer::singleShot(10, untickWords);
      return;
    }
    auto* items = form->findChild<platform::ui::TCheckListBox*>(QStringLiteral("ChkLstBx"));
    if (items) items->ToggleItem(ssWords);
    uitest::RunEventLoop(50);
    hiddenWhileOpen = !Bar().IsShown(ssWords);
    form->reject();
  };
  QTimer::singleShot(0, untickWords);
  ExecuteCommand(644);
  platform::SetPromptHandler(scripted);
  uitest::RunEventLoop(50);
  SetShellServices(nullptr);
  EXPECT_TRUE(hiddenWhileOpen) << "the word count went at once";
  EXPECT_TRUE(Bar().IsShown(ssWords)) << "Cancel brought it back";
  EXPECT_EQ(ViewOptions().statusBarPanels, static_cast<int32_t>(kDefaultStatusSections | (1u << ssWords)));
}

TEST_F(CommandAvailabilityTest, TheViewModesSwitchFromTheMenuTheStatusBarAndAHotKey) {
  ASSERT_EQ(doc->View().ViewMode(), TViewMode::PrintLayout);
  QAction* draft = MenuItem(kCommandDraftView);
  ASSERT_NE(draft, nullptr);
  ASSERT_TRUE(draft->isEnabled());
  draft->trigger();
  uitest::RunEventLoop(20);
  EXPECT_EQ(doc->View().ViewMode(), TViewMode::Draft);
  EXPECT_TRUE(MenuItem(kCommandDraftView)->isChecked());
  EXPECT_FALSE(MenuItem(kCommandPrintLayoutView)->isChecked());

  UpdateUserInterface();
  ASSERT_TRUE(Bar().IsShown(ssPrintLayoutView));
  ClickSection(ssPrintLayoutView);
  EXPECT_EQ(doc->View().ViewMode(), TViewMode::PrintLayout);
  ClickSection(ssDraftWrapView);
  EXPECT_EQ(doc->View().ViewMode(), TViewMode::DraftWrapped);

  // A hot key the user gave Draft view.
  HotKeyManager().AddCommandKey(kCommandDraftView, MakeHotKey(platform::ui::kCtrlBit | platform::ui::kAltBit, 'D'));
  QTest::keyClick(DocFormOf(*doc)->Widget(), Qt::Key_D, Qt::ControlModifier | Qt::AltModifier);
  uitest::RunEventLoop(20);
  EXPECT_EQ(doc->View().ViewMode(), TViewMode::Draft);

  // In Print Preview the view modes wait, saying why.
  doc->View().SetPrintPreview(true);
  QAction* layout = MenuItem(kCommandPrintLayoutView);
  EXPECT_FALSE(layout->isEnabled());
  EXPECT_EQ(layout->toolTip().toStdString(), "This command is currently unavailable because the Print Preview mode is on.");
  doc->View().SetPrintPreview(false);
}

}  // namespace
