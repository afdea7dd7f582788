// The Hot Keys and Assigned Hot Keys windows over their rules: what the lists and buttons show,
// Cancel of command 642, the clipboard text, and a screenshot of each.

#include "dialogs/HotKeysForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QPushButton>

#include "base/ScreenMeasures.h"
#include "commands/Command.h"
#include "platform/UserPrompt.h"
#include "platform/ui/HotKey.h"
#include "platform/ui/ListBox.h"
#include "tests/support/ArtifactFolder.h"

namespace {

// Modifiers are single bits and can be joined with |, as Ctrl+Shift+Q does below.
constexpr uint8_t kCtrl = 4, kShift = 1;
constexpr uint32_t kCtrlB = MakeHotKey(kCtrl, 'B');

// Builds both managers anew before each test and the hot key manager once more afterwards, so that
// keys assigned in one test do not reach the next. The scripted prompts live as long as the test
// and answer the questions that the windows ask.
class HotKeysWindows : public testing::Test {
 protected:
  HotKeysWindows() {
    CreateCommandManager();
    CreateHotKeyManager();
  }
  ~HotKeysWindows() override { CreateHotKeyManager(); }
  // A small fixed set in place of the machine's own fonts. The two names here are the two commands
  // that the "Fonts" category shows.
  static THotKeyParamSources Sources() { return {{u"Liberation Serif", u"DejaVu Sans"}, {16, 24}, {0x0000FF}}; }
  platform::TScriptedPrompts prompts;
};

TEST_F(HotKeysWindows, ListsRowsButtonsAndKeysFollowTheSelection) {
  THotKeysModel model(Sources());
  THotKeysFrm form(model);
  form.show();
  platform::ui::TListBox& categories = form.CategoryList();
  ASSERT_EQ(categories.Count(), 33);
  EXPECT_EQ(categories.ItemRect(model.SeparatorIndex()).bottom - categories.ItemRect(model.SeparatorIndex()).top,
            2 * (categories.ItemRect(0).bottom - categories.ItemRect(0).top))
      << "the All Commands row is twice as high";
  EXPECT_EQ(form.CommandList().ItemIndex(), 0);
  EXPECT_FALSE(form.OriginalList().isEnabled());
  EXPECT_FALSE(form.AssignButton().isEnabled()) << "an empty key box assigns nothing";
  form.grab().save(QString::fromStdString((testsupport::ArtifactDir() / "hot-keys-dialog.png").string()));

  // Ctrl+B to the first font, taken from Bold after Yes.
  categories.SetItemIndex(categories.IndexOf("Fonts"));
  // Setting the index by code moves the selection; the click handler is called by hand to fill the
  // command list for it. The same pair of calls is used for the command list further down.
  form.CatLstBxClick();
  EXPECT_EQ(form.CommandList().Count(), 2);
  form.KeyBox().SetHotKey(kCtrlB);
  // The test sets the key in the box and in the model itself, then has the button judged again.
  // Both must hold the same key, since the box shows it and the model decides whether it can be
  // assigned.
  model.SetKey(kCtrlB);
  form.UpdateAssignButton();
  ASSERT_TRUE(form.AssignButton().isEnabled());
  // Ctrl+B already belongs to Bold, so assigning it asks first, and the answer must be waiting.
  prompts.PushChoice("Yes");
  form.AssignBtnClick();
  EXPECT_EQ(form.AssignedList().ItemText(0), "Ctrl+B");
  EXPECT_TRUE(form.RestoreButton().isEnabled()) << "the font's keys differ from its (empty) original ones";
  form.grab().save(QString::fromStdString((testsupport::ArtifactDir() / "hot-keys-dialog-fonts.png").string()));

  // The All Commands row lists Bold too, where it can be found by its command number.
  categories.SetItemIndex(model.SeparatorIndex());
  form.CatLstBxClick();
  const int bold = form.CommandList().IndexOfObject(12120);
  ASSERT_GE(bold, 0);
  form.CommandList().SetItemIndex(bold);
  form.CmdLstBxClick();
  // A command without keys shows a placeholder row. The list is disabled with it so that the
  // placeholder cannot be picked and removed like a key.
  EXPECT_EQ(form.AssignedList().ItemText(0), "(None)");
  EXPECT_FALSE(form.AssignedList().isEnabled());
  EXPECT_FALSE(form.RemoveButton().isEnabled());
  EXPECT_EQ(form.OriginalList().ItemText(0), "Ctrl+B");
  EXPECT_TRUE(form.RestoreButton().isEnabled());
  // Restoring gives Ctrl+B back to Bold. Its keys then equal the original ones, so the button goes
  // off again.
  form.RestoreBtnClick();
  EXPECT_EQ(form.AssignedList().ItemText(0), "Ctrl+B");
  EXPECT_FALSE(form.RestoreButton().isEnabled());
}

TEST_F(HotKeysWindows, CancelOfTheCommandPutsTheTablesBack) {
  HotKeyManager().symbolList = {u"Symbol\t169\t" + std::u16string(u"261")};
  // Taken before the dialog runs and compared after Cancel. The symbol list is checked separately,
  // by its size.
  const std::vector<uint8_t> blob = HotKeyManager().OverrideBlob();
  prompts.PushChoice("Cancel");
  EXPECT_FALSE(ShowHotKeysDialog(nullptr));
  EXPECT_EQ(prompts.Asked().at(0).caption, "Hot Keys");
  EXPECT_EQ(HotKeyManager().OverrideBlob(), blob);
  EXPECT_EQ(HotKeyManager().symbolList.size(), 1u);
  prompts.PushChoice("OK");
  EXPECT_TRUE(ShowHotKeysDialog(nullptr));
}

TEST_F(HotKeysWindows, TheAssignedListMarksUserKeysAndCopiesRowsJoinedByCrLf) {
  // Added before the form is made, since the rows are read straight after its construction with no
  // refresh between.
  HotKeyManager().AddCommandKey(180, MakeHotKey(kCtrl | kShift, 'Q'));
  TAssignedHotKeysForm form;
  ASSERT_EQ(form.List().Count(), static_cast<int>(form.Rows().size()));
  const auto user = std::find_if(form.Rows().begin(), form.Rows().end(),
                                 [](const TAssignedHotKeyRow& row) { return row.key == "Ctrl+Shift+Q"; });
  ASSERT_NE(user, form.Rows().end());
  // List and rows run in the same order, so the distance from the first row is also the item's
  // index. Object 1 marks a key that the user assigned.
  EXPECT_EQ(form.List().ItemObject(static_cast<int>(user - form.Rows().begin())), 1) << "bold";
  form.CopyBtnClick();
  const std::string copied = QApplication::clipboard()->text().toStdString();
  EXPECT_EQ(copied, AssignedHotKeysText(form.Rows()));
  // A copied row holds the key, a tab and the command's name.
  EXPECT_NE(copied.find("Ctrl+Shift+Q\tSave document"), std::string::npos);
  form.grab().save(QString::fromStdString((testsupport::ArtifactDir() / "assigned-hot-keys.png").string()));
}

}  // namespace
