// The main window's menu bar as a user meets it: the menus of "MAIN", Alt+E opening the Edit
// menu, and the items' state brought up to date by the idle refresh and before a menu opens.

#include <gtest/gtest.h>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QTest>

#include <cstdlib>

#include "base/ProgramOptions.h"
#include "base/ResourceMenus.h"
#include "commands/CommandBarBinding.h"
#include "commands/Command.h"
#include "shell/MainForm.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScopedOptions.h"

namespace {

class MainMenuTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    CreateCommandManager();
    InstallCommandBarBinding();  // as the program's wiring does
    form = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    form.reset();
    TShellFixture::TearDown();
  }

  QMenu* Menu(int index) const { return form->MenuBar()->actions()[index]->menu(); }

  // Not the first run: no personalisation offer.
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions(), [] {
                                                         TGeneralOptions values = GeneralOptions();
                                                         values.runCount = 1;
                                                         values.flags &= ~0x4u;
                                                         return values;
                                                       }()};
  std::unique_ptr<TMainForm> form;
};

}  // namespace

TEST_F(MainMenuTest, TheBarShowsTheMenusOfMainAndAltEOpensEdit) {
  QStringList titles;
  for (const QAction* menu : form->MenuBar()->actions()) titles << menu->text();
  EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "F&ormat", "&Insert", "&View", "&Tools", "&Help"}));

  ASSERT_TRUE(uitest::ShowAndWait(form->Window()));
  form->AfterStart();
  ASSERT_TRUE(dispatcher->OpenDocumentFile(MakeDocument("letter.rtf"), TDocFormat::Detect, 0));
  UpdateUserInterface();
  // The idle refresh has brought the items up to date before any menu opened.
  QAction* undo = FindMenuItemByCommand(Menu(1), 3840);
  ASSERT_NE(undo, nullptr);
  EXPECT_TRUE(undo->text().startsWith(QStringLiteral("&Undo\t")) || undo->text() == QStringLiteral("&Undo"));
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(FindMenuItemByCommand(form->MenuBar()->actions()[0]->menu(), 1300)->isVisible());

  QTest::keyClick(form->Window(), Qt::Key_E, Qt::AltModifier);
  uitest::RunEventLoop(50);
  QMenu* edit = Menu(1);
  ASSERT_TRUE(edit->isVisible());
  EXPECT_EQ(edit->actions()[0]->text().section(u'\t', 0, 0), QStringLiteral("&Undo"));
  EXPECT_EQ(FindMenuItemByCommand(edit, 3360)->text().section(u'\t', 0, 0), QStringLiteral("&Paste"));
  // Below its title in the bar.
  const QRect title = form->MenuBar()->actionGeometry(form->MenuBar()->actions()[1]);
  const QPoint below = form->MenuBar()->mapToGlobal(title.bottomLeft());
  EXPECT_GE(edit->y(), below.y());
  EXPECT_LE(std::abs(edit->x() - below.x()), 2);
  edit->hide();
}
