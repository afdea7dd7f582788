// The per-printer two-sided settings of "PrnDuplexInfoEx".

#include <gtest/gtest.h>

#include "dialogs/print/DuplexSettings.h"

namespace {

// The three digits are printer kind, binding and paper handling, in that order: Duplex, Book and 1
// give "101". Text that can't be read that way, such as "9x9", falls back to the default settings.
TEST(DuplexSettingsTest, CodesReadAndWriteThreeDigits) {
  const TDuplexSettings duplexBook{TPrinterKind::Duplex, TBinding::Book, 1};
  EXPECT_EQ(EncodeDuplexSettings(duplexBook), "101");
  EXPECT_EQ(DecodeDuplexSettings("101"), duplexBook);
  EXPECT_EQ(DecodeDuplexSettings("1"), TDuplexSettings{});  // short codes read "000"
  EXPECT_EQ(DecodeDuplexSettings("9x9"), TDuplexSettings{});
}

TEST(DuplexSettingsTest, SettingAPrinterAgainMovesItToTheTopOnce) {
  // "Office" has the short code "1", so it reads as the defaults.
  TPrinterDuplexList list = TPrinterDuplexList::FromSetting("Office||1||Home||012");
  EXPECT_EQ(list.Find("Office"), TDuplexSettings{});
  EXPECT_EQ(list.Find("Home")->paperHandling, 2);
  // Names are matched with their case, so "home" finds nothing.
  EXPECT_FALSE(list.Find("home").has_value());
  list.Set("Home", {TPrinterKind::Duplex, TBinding::Tablet, 0});
  // "Home" moves ahead of "Office" with its new code, while the untouched entry keeps its text "1"
  // as it was and is not rewritten to three digits.
  EXPECT_EQ(list.Lines(), (std::vector<std::string>{"Home", "110", "Office", "1"}));
  EXPECT_EQ(list.ToSetting(), "Home||110||Office||1");
  // A name left without its code is dropped.
  EXPECT_TRUE(TPrinterDuplexList::FromSetting("Lonely").Lines().empty());
}

}  // namespace
