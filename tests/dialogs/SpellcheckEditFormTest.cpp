// The Spellcheckers & Dictionaries dialog as a user works it from the Options dialog: buttons
// that can do nothing are off, an uninstall confirmed with OK comes undone with the Options
// dialog's Cancel, and a second run's Cancel undoes only that run.

#include "dialogs/SpellcheckEditForm.h"

#include <QApplication>
#include <QPushButton>
#include <QTimer>
#include <QtTest/QTest>
#include <deque>
#include <fstream>
#include <gtest/gtest.h>

#include "dialogs/OptionsEditorForm.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ListBox.h"
#include "proofing/SpellcheckBackup.h"
#include "proofing/SpellcheckManager.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Plays a user against the real dialogs and checks what happens to the dictionary files. In the
// tests that run dialogs modally, TDialogUser takes the place of the prompt handler: for each
// dialog it schedules the next queued function and then lets the dialog run, while message boxes
// are answered from a queue of button labels. The fixture writes a fresh folder with two checkers
// that share one dictionary and installs a manager over it. A test therefore queues all its steps
// first, then shows the dialog, and afterwards compares the files, the manager's list and the
// state of the backup.
void WriteText(const fs::path& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// Works each dialog as it shows, in turn, and answers message boxes with the buttons queued.
class TDialogUser final : public platform::TPromptHandler {
 public:
  // Registers itself as the handler and keeps the one it replaces, which the destructor puts back.
  // The object must therefore outlive every dialog the test shows.
  TDialogUser() : m_previous(platform::SetPromptHandler(this)) {}
  ~TDialogUser() override { platform::SetPromptHandler(m_previous); }

  std::deque<std::function<void(QDialog&)>> dialogs;
  std::deque<std::string> buttons;
  std::vector<platform::TPrompt> asked;

  platform::TPromptAnswer Answer(const platform::TPrompt& prompt,
                                 const std::function<platform::TPromptAnswer()>& interactive) override {
    asked.push_back(prompt);
    // The work has to be scheduled before interactive() is called, because that call returns only
    // when the dialog has closed. Tests queue one function for each dialog they open, in the order
    // of opening.
    if (prompt.kind == platform::TPromptKind::Dialog) {
      if (!dialogs.empty()) {
        WhenShown(QString::fromStdString(prompt.caption), std::move(dialogs.front()));
        dialogs.pop_front();
      }
      return interactive();
    }
    platform::TPromptAnswer answer;
    if (buttons.empty()) return answer;
    // Buttons are matched by their label. A label the prompt does not offer is still used up and
    // leaves the default answer, so a test notices it by its outcome.
    const auto found = std::ranges::find(prompt.choices, buttons.front());
    buttons.pop_front();
    if (found != prompt.choices.end()) answer.choice = static_cast<int>(found - prompt.choices.begin());
    return answer;
  }

 private:
  static void WhenShown(const QString& title, std::function<void(QDialog&)> work) {
    // Runs from the event loop and posts itself again until the active modal dialog has the
    // expected title. The check matters when one dialog opens another: the inner dialog's work
    // must not run on the outer one while the inner is still coming up.
    QTimer::singleShot(0, [title, work] {
      auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      if (!dialog || dialog->windowTitle() != title) return WhenShown(title, work);
      work(*dialog);
      // A failed step leaves nothing waiting.
      if (dialog->isVisible()) dialog->reject();
    });
  }

  platform::TPromptHandler* m_previous;
};

// Sends a real mouse click to the middle of the row, so the selection changes the way it does for
// a user. A failed ASSERT leaves only this helper; the calling step goes on.
void ClickRow(QDialog& dialog, const char* list, int row) {
  auto* box = dialog.findChild<platform::ui::TListBox*>(QString::fromUtf8(list));
  ASSERT_NE(box, nullptr);
  ASSERT_LT(row, box->count());
  QTest::mouseClick(box->viewport(), Qt::LeftButton, {}, box->visualItemRect(box->item(row)).center());
}

// click() returns only after everything the button starts has finished, including a modal dialog
// it opens.
void Click(QDialog& dialog, const char* button) {
  auto* found = dialog.findChild<QPushButton*>(QString::fromUtf8(button));
  ASSERT_NE(found, nullptr);
  ASSERT_TRUE(found->isEnabled()) << button;
  found->click();
}

// The cast is unchecked, so this may be used only on dialogs derived from TStdDlgForm.
void Close(QDialog& dialog, TDlgButtonKind button) {
  static_cast<TStdDlgForm&>(dialog).DlgButtons()->Button(button)->click();
}

class SpellcheckEditFormTest : public testing::Test {
 protected:
  // The files are written before the manager is created over the folder. Both checkers list
  // shared.tlx, but only b-german.csc lists german.tlx, so uninstalling the German one may take
  // german.tlx and must leave shared.tlx. The tests find Swiss in row 0 and German in row 1.
  SpellcheckEditFormTest() {
    fs::remove_all(folder);
    fs::create_directories(folder);
    WriteText(folder / "shared.tlx", "wort\r\n");
    WriteText(folder / "german.tlx", "deutsch\r\n");
    WriteText(folder / "a-swiss.csc", "[General]\nLanguage=2055\n[Fixed Lexicons]\nCount=1\nLexicon1=shared.tlx\n");
    WriteText(folder / "b-german.csc", "[General]\nLanguage=1031\n[Fixed Lexicons]\nCount=1\nLexicon1=shared.tlx\n"
                                       "[Editable Lexicons]\nCount=1\nLexicon1=german.tlx\n");
    manager = std::make_unique<TSpellcheckManager>(folder, fs::path());
    m_previous = SetSpellcheckManager(manager.get());
  }
  // The body runs before the members are destroyed, so the backup is ended and the previous
  // manager is back in place while this fixture's manager still exists.
  ~SpellcheckEditFormTest() override {
    EndSpellcheckBackup();
    SetSpellcheckManager(m_previous);
  }

  const fs::path folder = testsupport::TempDir() / "spellcheck-form";
  std::unique_ptr<TSpellcheckManager> manager;

 private:
  TSpellcheckManager* m_previous = nullptr;
};

TEST_F(SpellcheckEditFormTest, WithNoSpellcheckerOnlyTheDialogButtonsWork) {
  const fs::path empty = testsupport::TempDir() / "spellcheck-form-empty";
  fs::create_directories(empty);
  // The form works on the manager it is given, here one over an empty folder, and not on the one
  // the fixture installed.
  TSpellcheckManager none(empty, {});
  TSpellcheckEditForm form(none);
  EXPECT_EQ(form.windowTitle(), "Spellcheckers & Dictionaries");
  for (const char* name : {"UninstallBtn", "AddUsrLexBtn", "RmvUsrLexBtn", "NewUsrLexBtn", "EdtLexBtn"}) {
    auto* button = form.findChild<QPushButton*>(QString::fromUtf8(name));
    ASSERT_NE(button, nullptr) << name;
    EXPECT_FALSE(button->isEnabled()) << name;
  }
  EXPECT_EQ(form.findChild<QPushButton*>(QStringLiteral("UninstallBtn"))->toolTip(), "No spellchecker is installed.");
  EXPECT_FALSE(form.findChild<platform::ui::TListBox*>(QStringLiteral("UsrLexLstBx"))->isEnabled());
  EXPECT_FALSE(form.findChild<platform::ui::TListBox*>(QStringLiteral("MainLexLstBx"))->isEnabled());
  EXPECT_TRUE(form.DlgButtons()->Button(TDlgButtonKind::Ok)->isEnabled());
}

TEST_F(SpellcheckEditFormTest, CancellingOptionsAfterAnUninstallConfirmedWithOkBringsTheFilesBack) {
  TDialogUser user;
  user.dialogs.push_back([](QDialog& options) {
    // This click opens the spellcheckers dialog and returns only when the second queued function
    // has closed it. The Cancel on the next line thus comes after the uninstall was confirmed with
    // OK.
    Click(options, "SCSysBtn");
    Close(options, TDlgButtonKind::Cancel);
  });
  user.dialogs.push_back([this](QDialog& dialog) {
    ClickRow(dialog, "SystemLstBx", 1);
    auto* main = dialog.findChild<platform::ui::TListBox*>(QStringLiteral("MainLexLstBx"));
    EXPECT_EQ(main->ItemText(0), "shared.tlx");
    EXPECT_EQ(dialog.findChild<platform::ui::TListBox*>(QStringLiteral("UsrLexLstBx"))->ItemText(0), "german.tlx");
    Click(dialog, "UninstallBtn");
    // The files go as soon as the uninstall is confirmed, before the dialog's own OK. That is why
    // a later Cancel needs a backup to bring them back.
    EXPECT_FALSE(fs::exists(folder / "b-german.csc"));
    EXPECT_FALSE(fs::exists(folder / "german.tlx"));
    EXPECT_TRUE(fs::exists(folder / "shared.tlx"));
    EXPECT_EQ(dialog.findChild<platform::ui::TListBox*>(QStringLiteral("SystemLstBx"))->count(), 1);
    Close(dialog, TDlgButtonKind::Ok);
  });
  user.buttons = {"Yes"};
  EXPECT_FALSE(ShowOptionsDialog(5));
  // Empty queues show that both dialogs really opened and that the confirmation was asked. Without
  // this, the files would also be there if nothing had happened at all.
  EXPECT_TRUE(user.dialogs.empty());
  EXPECT_TRUE(user.buttons.empty());
  EXPECT_TRUE(fs::exists(folder / "b-german.csc"));
  // The file began with "deutsch", so a first character of 'd' shows that the contents came back
  // and not just the name.
  EXPECT_EQ(std::ifstream(folder / "german.tlx").peek(), 'd');
  EXPECT_EQ(manager->Spellcheckers().size(), 2u);
  // Nothing in the test ends the backup, so the Options dialog must have done it on closing.
  EXPECT_FALSE(SpellcheckBackup().Active());
}

TEST_F(SpellcheckEditFormTest, ASecondRunsCancelUndoesOnlyThatRunAndOptionsCancelUndoesBoth) {
  TDialogUser user;
  user.dialogs.push_back([](QDialog& dialog) {
    ClickRow(dialog, "SystemLstBx", 1);
    Click(dialog, "UninstallBtn");
    Close(dialog, TDlgButtonKind::Ok);
  });
  user.dialogs.push_back([](QDialog& dialog) {
    // The first run removed the German checker, so the Swiss one is the only row left, at 0.
    ClickRow(dialog, "SystemLstBx", 0);
    Click(dialog, "UninstallBtn");
    Close(dialog, TDlgButtonKind::Cancel);
  });
  user.buttons = {"Yes", "Yes"};
  EXPECT_TRUE(ShowSpellcheckersDialog());
  EXPECT_FALSE(fs::exists(folder / "b-german.csc"));
  // Cancelling this run brings back a-swiss.csc but not b-german.csc, which an earlier run had
  // removed and confirmed. The backup must keep the two runs apart.
  EXPECT_FALSE(ShowSpellcheckersDialog());
  EXPECT_TRUE(user.dialogs.empty());
  EXPECT_TRUE(fs::exists(folder / "a-swiss.csc"));
  EXPECT_FALSE(fs::exists(folder / "b-german.csc"));
  ASSERT_EQ(manager->Spellcheckers().size(), 1u);

  // The Options dialog's Cancel and end.
  EXPECT_TRUE(RestoreSpellcheckBackup());
  // Ending the backup follows the restore and must leave the restored files where they are.
  EndSpellcheckBackup();
  EXPECT_TRUE(fs::exists(folder / "b-german.csc"));
  EXPECT_TRUE(fs::exists(folder / "german.tlx"));
  EXPECT_EQ(manager->Spellcheckers().size(), 2u);
}

}  // namespace
