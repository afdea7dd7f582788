/*
 * Checks that option records are kept one per type inside an installed TOptionRecords object, and
 * that scoped changes to them are undone. The first test swaps in a second object and back; the
 * second makes a helper fail while it holds a change.
 */
#include "base/OptionRecords.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include "base/PictureOptions.h"
#include "tests/support/ScopedOptions.h"

namespace {

struct TFirstRecord {
  int value = 1;
};
struct TSecondRecord {
  int value = 2;
};

void ShowPlaceholdersThenFail() {
  testsupport::TScopedOptions options(PictureOptions());
  options->showPlaceholders = true;
  ASSERT_TRUE(false) << "a failing check";
}

}  // namespace

TEST(OptionRecords, EachTypeHasOneRecordInTheInstalledObject) {
  testsupport::TScopedOptions first(OptionRecords().Get<TFirstRecord>(), {.value = 5});
  EXPECT_EQ(OptionRecords().Get<TFirstRecord>().value, 5);
  EXPECT_EQ(OptionRecords().Get<TSecondRecord>().value, 2);
  {
    TOptionRecords shellRecords;
    TOptionRecords* previous = SetOptionRecords(&shellRecords);
    // Null means no object had been installed, though OptionRecords() already worked above.
    EXPECT_EQ(previous, nullptr);
    EXPECT_EQ(OptionRecords().Get<TFirstRecord>().value, 1);  // its own records, with their defaults
    OptionRecords().Get<TFirstRecord>().value = 7;
    // The earlier pointer must go back before shellRecords leaves this block, or later lookups
    // would use a destroyed object.
    EXPECT_EQ(SetOptionRecords(previous), &shellRecords);
  }
  EXPECT_EQ(OptionRecords().Get<TFirstRecord>().value, 5);
}

TEST(OptionRecords, AScopedChangeIsUndoneWhenAnAssertionFails) {
  // The failing ASSERT returns from the helper early, so only the destructor of its scoped options
  // can restore the flag.
  EXPECT_FATAL_FAILURE(ShowPlaceholdersThenFail(), "a failing check");
  EXPECT_FALSE(PictureOptions().showPlaceholders);
}
