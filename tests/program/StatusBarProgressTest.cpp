// Long work shows its progress in the main window's status bar, and a progress shown over another
// gives the bar back to it; messages are cleared when the work is done.

#include <gtest/gtest.h>

#include <optional>

#include "document/model/DocShell.h"
#include "shell/StatusBar.h"
#include "tests/program/ProgramFixture.h"

namespace {

using testsupport::TProgramFixture;

TEST_F(TProgramFixture, ProgressOfLongWorkShowsInTheStatusBarAndGivesItBackWhenDone) {
  TStatusBar& bar = *mainWindow->StatusBar();
  {
    TProgressDisplay saving("Saving document \"letter.rtf\" ...", 200);
    EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::Progress);
    EXPECT_EQ(bar.MessageText().toStdString(), "Saving document \"letter.rtf\" ...");
    saving.Step(100);
    EXPECT_EQ(bar.FilledCells(), kProgressCells / 2);
    {
      // A nested job without a text of its own (a download) keeps the text shown.
      TProgressDisplay download("", 10);
      download.Step(5);
      EXPECT_EQ(bar.MessageText().toStdString(), "Saving document \"letter.rtf\" ...");
      EXPECT_EQ(bar.ProgressMaximum(), 10);
      {
        TProgressDisplay check("CRC check ...", 40);
        EXPECT_EQ(bar.MessageText().toStdString(), "CRC check ...");
        EXPECT_EQ(bar.FilledCells(), 0);
      }
      EXPECT_EQ(bar.ProgressMaximum(), 10) << "the outer job's range comes back";
      EXPECT_EQ(bar.ProgressPosition(), 5);
    }
    EXPECT_EQ(bar.MessageText().toStdString(), "Saving document \"letter.rtf\" ...");
    EXPECT_EQ(bar.FilledCells(), kProgressCells / 2);
  }
  EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::None);
  EXPECT_TRUE(bar.MessageText().isEmpty());
}

TEST_F(TProgramFixture, StatusMessagesAreClearedForTheDocuments) {
  TStatusBar& bar = *mainWindow->StatusBar();
  bar.SetMessage(TStatusMessageKind::Plain, "http://example.com/");
  DocShell().ClearStatusMessage();
  EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::None);

  // Opening a document leaves no message behind.
  bar.SetMessage(TStatusMessageKind::Plain, "Retrieving ...");
  ASSERT_TRUE(dispatcher->NewDocument({}, TDocFormat::Rtf, false));
  EXPECT_EQ(bar.MessageKind(), TStatusMessageKind::None);
  EXPECT_TRUE(bar.MessageText().isEmpty());
}

}  // namespace
