/*
 * Drives the two modal backup dialogs with real clicks on their widgets. Each test first queues
 * its steps with WhenShown and then calls the function that shows the dialog, which returns only
 * after those steps have closed it. The results are read afterwards from the options passed in or
 * from the files on disk.
 */
#include "shell/BackupFilesForm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTimer>
#include <QTest>

#include "tests/shell/ShellFixture.h"

namespace fs = std::filesystem;

namespace {

class BackupFilesFormTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    testsupport::TShellFixture::SetUp();
    backupOptions->folder = folder / "User" / "Backup";
  }
  // Runs the steps on the modal form once it shows, as the user would.
  static void WhenShown(std::function<void(QDialog&)> steps) {
    // The zero timer fires only when events are processed, which happens inside the dialog's own
    // modal loop. It therefore has to be queued before the dialog is shown.
    QTimer::singleShot(0, [steps = std::move(steps)] {
      auto* form = qobject_cast<QDialog*>(QApplication::activeModalWidget());
      ASSERT_NE(form, nullptr);
      steps(*form);
    });
  }
  // Matches the whole caption and gives null if no button has it.
  static QPushButton* Button(QDialog& form, const QString& caption) {
    for (QPushButton* button : form.findChildren<QPushButton*>())
      if (button->text() == caption) return button;
    return nullptr;
  }
};

}  // namespace

TEST_F(BackupFilesFormTest, OkIsRefusedUntilTheDaysFieldHoldsANumberInRange) {
  TBackupOptions options = *backupOptions;
  // Starts unticked so that the click below ticks the box and the days count.
  options.removeOld = false;
  bool stillOpen = false;
  WhenShown([&](QDialog& form) {
    QCheckBox* removeOld = nullptr;
    for (QCheckBox* box : form.findChildren<QCheckBox*>())
      if (box->text().startsWith(QStringLiteral("Automatically"))) removeOld = box;
    ASSERT_NE(removeOld, nullptr);
    QTest::mouseClick(removeOld, Qt::LeftButton);
    QLineEdit* days = nullptr;
    // Read-only edits are passed over, which leaves the days field as the one that can be typed
    // in.
    for (QLineEdit* edit : form.findChildren<QLineEdit*>())
      if (!edit->isReadOnly()) days = edit;
    ASSERT_NE(days, nullptr);
    days->setText(QStringLiteral("0"));
    QTest::mouseClick(Button(form, QStringLiteral("OK")), Qt::LeftButton);
    // Noted between the two OK clicks, as the second one closes the form.
    stillOpen = form.isVisible();
    days->setText(QStringLiteral("30"));
    QTest::mouseClick(Button(form, QStringLiteral("OK")), Qt::LeftButton);
  });
  ShowBackupFilesDialog(options);
  EXPECT_TRUE(stillOpen);
  EXPECT_TRUE(options.removeOld);
  EXPECT_EQ(options.removeAfterDays, 30);
}

TEST_F(BackupFilesFormTest, DeleteBackupFilesDeletesTheTickedDocumentsBackups) {
  const fs::path backups = folder / "User" / "Backup";
  testsupport::WriteTextFile(backups / "Report 24-05-01 0930.rtf", "r");
  testsupport::WriteTextFile(backups / "Letter 24-05-01 0930.rtf", "l");
  WhenShown([&](QDialog& form) {
    auto* list = form.findChild<QListWidget*>();
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->count(), 2);
    // Rows show document names without the date part, in alphabetical order, so Report comes after
    // Letter.
    EXPECT_EQ(list->item(1)->text(), QStringLiteral("Report.rtf"));
    list->item(1)->setCheckState(Qt::Checked);
    QTest::mouseClick(Button(form, QStringLiteral("Delete")), Qt::LeftButton);
  });
  EXPECT_TRUE(ShowDeleteBackupFilesDialog());
  EXPECT_FALSE(fs::exists(backups / "Report 24-05-01 0930.rtf"));
  EXPECT_TRUE(fs::exists(backups / "Letter 24-05-01 0930.rtf"));
}
