#include "platform/ProcessMemory.h"

#include <gtest/gtest.h>

TEST(ProcessMemory, ReportsTheResidentSizeUnlessOverridden) {
  const int64_t resident = platform::ProcessMemoryBytes();
  EXPECT_GT(resident, 1 << 20);  // a test process with Qt holds more than a megabyte
  EXPECT_LT(resident, int64_t{1} << 40);

  platform::OverrideProcessMemoryBytes(int64_t{0x50000000});
  EXPECT_EQ(platform::ProcessMemoryBytes(), 0x50000000);
  platform::OverrideProcessMemoryBytes(std::nullopt);
  EXPECT_NE(platform::ProcessMemoryBytes(), 0x50000000);
}
