// The monthly update check runs when the main window closes once thirty days passed since the
// last one and the user asked to be reminded; it records the day it ran.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <QWidget>

#include "base/ProgramOptions.h"
#include "shell/PathRecords.h"
#include "shell/UpdateCheck.h"
#include "shell/VendorSite.h"
#include "tests/program/ProgramFixture.h"

namespace {

using testsupport::TProgramFixture;

TEST_F(TProgramFixture, MonthlyUpdateCheckRunsWhenTheMainWindowClosesAfterThirtyDays) {
  struct TCase {
    const char* name;
    bool remind;
    int32_t daysSince;
    bool runs;
  };
  const TVendorSite previousSite = SetVendorSite({"http", "127.0.0.1:9"});
  const int32_t today = TodayDayNumber();
  for (const TCase& c : {TCase{"a month later", true, 30, true}, TCase{"a day too early", true, 29, false},
                         TCase{"not asked to remind", false, 45, false}}) {
    TGeneralOptions& general = GeneralOptions();
    general.flags = c.remind ? general.flags | kGeneralFlagMonthlyUpdateCheck : general.flags & ~kGeneralFlagMonthlyUpdateCheck;
    general.lastCheckForUpdate = today - c.daysSince;
    bool shown = false;
    // The check's dialog is closed as soon as it shows.
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&shown] {
      if (QWidget* dialog = QApplication::activeModalWidget()) {
        shown = true;
        dialog->close();
      }
    });
    closer.start(20);
    EXPECT_TRUE(mainWindow->FormCloseQuery()) << c.name;
    EXPECT_EQ(shown, c.runs) << c.name;
    EXPECT_EQ(general.lastCheckForUpdate, c.runs ? today : today - c.daysSince) << c.name;
  }
  SetVendorSite(previousSite);
}

}  // namespace
