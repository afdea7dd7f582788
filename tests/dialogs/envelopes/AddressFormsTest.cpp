// The books window and the CSV import dialog in process: a new book named in the wrong folder is
// asked for again, and columns ticked and dragged in the import dialog change the sample.

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>

#include "dialogs/envelopes/AddressBook.h"
#include "dialogs/envelopes/AddressBooksManager.h"
#include "dialogs/envelopes/CsvImportForm.h"
#include "platform/UserPrompt.h"
#include "platform/ui/CheckListBox.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// The caption must match in full, including the ampersand that marks the shortcut key, since
// text() returns it too. Gives nullptr when no button matches.
QPushButton* ButtonNamed(QWidget& form, const char* caption) {
  for (QPushButton* button : form.findChildren<QPushButton*>())
    if (button->text() == QString::fromLatin1(caption)) return button;
  return nullptr;
}

TEST(AddressFormsTest, ANewBookBelongsInTheBooksFolder) {
  // The form fills its list while it is constructed, so books left by earlier tests have to be
  // gone before that.
  fs::remove_all(AddressBookFolder());
  const fs::path folder = AddressBookFolder();
  TManageAddrBookFrm form;
  auto* list = form.findChild<QListWidget*>(QStringLiteral("BookList"));
  ASSERT_NE(list, nullptr);
  // With no books the list still holds one item, a notice that can't be edited. The count of 1
  // after creating a book shows that the notice was replaced, not joined.
  EXPECT_EQ(list->item(0)->text().toStdString(), "(No Address Books available)");
  EXPECT_FALSE(ButtonNamed(form, "&Edit...")->isEnabled());

  platform::TScriptedPrompts prompts;
  // The answers are used in order: a path outside the books folder, OK to the message refusing it,
  // then a path inside the folder. The last has no extension, so ".txt" in the result was added by
  // the form.
  prompts.Push({0, false, (testsupport::TempDir() / "Elsewhere.txt").string()});
  prompts.PushChoice("OK");
  prompts.Push({0, false, (folder / "Friends").string()});
  ButtonNamed(form, "&New...")->click();
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Create New Address Book");
  EXPECT_EQ(fs::path(prompts.Asked()[0].value).filename(), "My Address Book 1.txt");
  EXPECT_NE(prompts.Asked()[1].text.find("All Address Books should be saved to their assigned folder"), std::string::npos);
  EXPECT_TRUE(fs::exists(folder / "Friends.txt"));
  // The refused path must not leave a file behind.
  EXPECT_FALSE(fs::exists(testsupport::TempDir() / "Elsewhere.txt"));
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->currentItem()->text().toStdString(), "Friends");
  EXPECT_TRUE(ButtonNamed(form, "&Edit...")->isEnabled());
  fs::remove_all(folder);
}

TEST(AddressFormsTest, TickedAndDraggedColumnsChangeTheSample) {
  // No column names are remembered and these headers match no known export, so nothing is ticked
  // at the start and the sample is empty.
  TCsvImportModel model(TCsvTable{{u"Name", u"Street", u"City"}, {{u"Ann", u"1 Main St", u"Springfield"}}}, {}, {});
  TImportCSVForm form(model);
  // Shown so that the widgets are laid out before box positions are taken for the mouse events.
  form.show();
  auto* columns = form.findChild<platform::ui::TCheckListBox*>(QStringLiteral("ColumnList"));
  auto* sample = form.findChild<QPlainTextEdit*>(QStringLiteral("SampleMemo"));
  ASSERT_NE(columns, nullptr);
  ASSERT_NE(sample, nullptr);
  EXPECT_EQ(sample->toPlainText().toStdString(), "");
  // Three ticked columns get a row each, "012": one digit per chosen column, giving its row.
  for (int column : {0, 1, 2}) columns->ToggleItem(column);
  EXPECT_EQ(model.Layout(), "012");
  EXPECT_EQ(sample->toPlainText().toStdString(), "Ann\n1 Main St\nSpringfield");

  // The city dragged up behind the street joins its line.
  TCsvLayoutArea& area = form.LayoutArea();
  // Box 2 is the city. The target lies 20 pixels right of the street's box at half its height,
  // which means row 1, after the street.
  const QPoint from = area.BoxRect(2).center();
  const QPoint to(area.BoxRect(1).right() + 20, area.BoxRect(1).center().y());
  QTest::mousePress(&area, Qt::LeftButton, Qt::NoModifier, from);
  // The drag needs a move between press and release to carry the box to its target.
  QTest::mouseMove(&area, to);
  QTest::mouseRelease(&area, Qt::LeftButton, Qt::NoModifier, to);
  // The city's digit changes from 2 to 1, and values sharing a row are joined with a space.
  EXPECT_EQ(model.Layout(), "011");
  EXPECT_EQ(sample->toPlainText().toStdString(), "Ann\n1 Main St Springfield");
}

}  // namespace
