// Editing time and typed characters kept per file between sessions.

#include "shell/WritingData.h"

#include <gtest/gtest.h>

#include "document/model/Document.h"
#include "document/model/EditingTime.h"
#include "formats/SavingCommands.h"
#include "platform/TickClock.h"
#include "shell/OptionsHolder.h"
#include "shell/PathRecords.h"
#include "tests/shell/ShellFixture.h"

namespace {

class WritingDataTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    TShellFixture::SetUp();
    CreateOptionsHolder();
    previousTicks = platform::SetTickSource([this] { return now; });
  }
  void TearDown() override {
    platform::SetTickSource(previousTicks);
    TShellFixture::TearDown();
    FreeOptionsHolder();
  }
  TDoc* Open(const std::filesystem::path& path) {
    if (!dispatcher->OpenPath(path)) return nullptr;
    return DispatchedDocuments().back();
  }

  uint32_t now = 1000;
  platform::TTickSource previousTicks;
};

TEST_F(WritingDataTest, SavingClosingAndReopeningKeepsWholeSecondsAndTypedCharacters) {
  const std::filesystem::path path = MakeDocument("Kept.rtf", "Some text");
  TDoc* doc = Open(path);
  ASSERT_NE(doc, nullptr);
  EXPECT_DOUBLE_EQ(EditingTimeOf(*doc).milliseconds, 0);
  AccountEditingTime(*doc);  // 1 s for the first activity
  now += 10400;
  AccountEditingTime(*doc);
  CountTypedCharacters(*doc, 17);
  doc->SetModified(true);
  ASSERT_EQ(Save(*doc), TSaveResult::Saved);
  dispatcher->CloseDocument(*doc);

  // The next run reads what this one wrote at exit.
  TPathRecords& records = OptionsHolder().WritingData;
  const std::string stored = records.Encode(TodayDayNumber());
  records = TPathRecords(TPathRecordKind::WritingData);
  records.Decode(stored);

  TDoc* reopened = Open(path);
  ASSERT_NE(reopened, nullptr);
  EXPECT_DOUBLE_EQ(EditingTimeOf(*reopened).milliseconds, 11000);  // 11.4 s rounds to 11
  EXPECT_EQ(EditingTimeOf(*reopened).typedCharacters, 17);
  // Editing goes on from there.
  now += 40000;
  AccountEditingTime(*reopened);
  EXPECT_DOUBLE_EQ(EditingTimeOf(*reopened).milliseconds, 12000);

  // A file without an entry starts from nothing.
  TDoc* other = Open(MakeDocument("Other.rtf"));
  ASSERT_NE(other, nullptr);
  EXPECT_EQ(EditingTimeOf(*other).typedCharacters, 0);
}

}  // namespace
