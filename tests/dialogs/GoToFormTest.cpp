// The Go To window in-process: its controls follow the model, a signed number goes, and an
// invalid number shows the number field's own message and moves nothing.

#include "dialogs/GoToForm.h"

#include <QCursor>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

#include "base/ProgramOptions.h"
#include "commands/NavigationDialogs.h"
#include "controls/ValidCmp.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/DocShell.h"
#include "document/model/DocView.h"
#include "platform/RegistryFile.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ListBox.h"
#include "tests/support/ActiveDocument.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/ShownPages.h"
#include "tests/support/TestSupport.h"

namespace {

// FillPages gives one paragraph a page here, so the caret's paragraph index also tells its page.
// The caret starts in paragraph 1, which leaves a page before it for "Previous" and two after it
// for "+2".
TEST(GoToForm, ControlsFollowTheKindAndAnInvalidNumberShowsTheFieldsMessage) {
  TShownPages pages;
  pages.FillPages(4);
  pages.PaginateAll();
  TActiveDocument active(*pages.doc);
  MoveCaretTo(*pages.doc, 1, 0, -1, cfClearSelection);
  // The form is given no document: it works on the one made active above, which therefore has to
  // exist first.
  TGoToForm form;
  form.SelectTarget(TGoToKind::Page);
  EXPECT_EQ(form.KindList()->ItemText(0), "Page");
  EXPECT_EQ(form.NumberLabel()->text().toStdString(), "&Enter page number:");
  EXPECT_EQ(form.GoButton()->text().toStdString(), "&Next");
  EXPECT_TRUE(form.PreviousButton()->isEnabled());

  // Text in the field turns "&Next" into "&Go" and switches "Previous" off. From paragraph 1, "+2"
  // then lands on paragraph 3.
  form.NumberField()->setText(QStringLiteral("+2"));
  EXPECT_EQ(form.GoButton()->text().toStdString(), "&Go");
  EXPECT_FALSE(form.PreviousButton()->isEnabled());
  form.GoClicked();
  EXPECT_EQ(pages.doc->caret.paragraph, 3);
  EXPECT_EQ(form.NumberField()->text().toStdString(), "+2") << "the sign stays in the field";

  // The two inputs fail for different reasons: "x1" is not a number, while "-0" is one but lies
  // below 1. Both leave the caret and the field's text alone.
  for (const char* bad : {"x1", "-0"}) {
    // Made anew in each round, so that Asked() holds the question of this input alone.
    platform::TScriptedPrompts prompts;
    form.NumberField()->setText(QString::fromUtf8(bad));
    form.GoClicked();
    ASSERT_EQ(prompts.Asked().size(), 1u) << bad;
    EXPECT_EQ(prompts.Asked()[0].text, std::string(bad) == "x1" ? "The specified number is invalid."
                                                                  : "The number must be between 1 and 999999999.");
    EXPECT_EQ(pages.doc->caret.paragraph, 3) << bad;
    EXPECT_EQ(form.NumberField()->text().toStdString(), bad);
  }

  // A bookmark kind shows the names instead of the number; without bookmarks "&Go" is off.
  form.SelectTarget(TGoToKind::Bookmark);
  // isHidden() tells that the field itself was taken away. isVisible() would be false in any case,
  // since the form is never shown.
  EXPECT_TRUE(form.NumberField()->isHidden());
  EXPECT_FALSE(form.GoButton()->isEnabled());
  // Draft view has no pages, so after the update the list begins with "Section".
  pages.doc->View().SetViewMode(TViewMode::Draft);
  form.UpdateTargets();
  EXPECT_EQ(form.KindList()->ItemText(0), "Section");
}

TEST(GoToForm, TheSortButtonsShowTheKeptSortOrderAndChangeIt) {
  // Puts the general options back at the end, as the sort order lives in their flags.
  const testsupport::TScopedOptions keep(GeneralOptions());
  TShownPages pages;
  pages.FillPages(1);
  TActiveDocument active(*pages.doc);
  SetBookmarksSortedByName(true);
  TGoToForm form;
  form.SelectTarget(TGoToKind::Bookmark);
  EXPECT_TRUE(form.SortByNameButton()->isChecked());
  form.SortByLocationButton()->click();
  EXPECT_FALSE(BookmarksSortedByName()) << "the choice goes to the settings' flag";
  EXPECT_EQ(GeneralOptions().flags & kGeneralFlagSortBookmarksByName, 0u);
  SetBookmarksSortedByName(true);  // as the Bookmarks page's sort command does
  // The flag was changed behind the form's back; UpdateTargets reads it again and sets the buttons
  // to match.
  form.UpdateTargets();
  EXPECT_TRUE(form.SortByNameButton()->isChecked());
  EXPECT_FALSE(form.SortByLocationButton()->isChecked());
}

TEST(GoToForm, OpeningPutsThePointerOnTheDefaultButtonWhenTheDesktopSaysSo) {
  // Points the user's hive at a file in the test's temporary folder, so the real desktop setting
  // is neither read nor changed. The value has to be saved before the window opens.
  platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, testsupport::TempDir() / "goto" / "user.reg");
  {
    platform::TRegistryFile hive(platform::TRegistryHive::CurrentUser);
    hive.WriteString("Control Panel\\Mouse", "SnapToDefaultButton", "1");
    ASSERT_TRUE(hive.Save());
  }
  TShownPages pages;
  pages.FillPages(2);
  pages.PaginateAll();
  TActiveDocument active(*pages.doc);
  InstallGoToWindow();
  // Moves the pointer away first, so that finding it on the button can come only from opening the
  // window.
  QCursor::setPos(1, 1);
  ShowGoToWindow(*pages.doc, 0);
  const QPushButton& go = *GoToForm().GoButton();
  EXPECT_EQ(QCursor::pos(), go.mapToGlobal(go.rect().center()));
  // The window is not a local of this test and would outlast the document. It is hidden and
  // unregistered here, and the empty path ends the redirection of the hive.
  GoToForm().hide();
  SetGoToWindow({});
  platform::SetRegistryHivePath(platform::TRegistryHive::CurrentUser, {});
}

}  // namespace
