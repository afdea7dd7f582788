/*
 * Checks that arguments quoted for an Exec line split back unchanged, that a %U field is dropped,
 * and that escapes are resolved while a lone backslash at the end stays.
 */
#include <gtest/gtest.h>

#include "platform/DesktopRegistration.h"

TEST(DesktopEntries, ExecLinesReadBackWhatWasQuoted) {
  const std::vector<std::string> arguments = {"/opt/my app/run", "plain", "100%", "say \"hi\"", "$HOME", "back\\slash", ""};
  std::string line;
  // The last argument is empty and must still leave something in the line, or six arguments would
  // come back instead of seven.
  for (const std::string& argument : arguments) line += (line.empty() ? "" : " ") + platform::QuoteExecArgument(argument);
  EXPECT_EQ(platform::SplitExecLine(line), arguments);

  EXPECT_EQ(platform::SplitExecLine("editor --new-window %U"), (std::vector<std::string>{"editor", "--new-window"}));
  EXPECT_EQ(platform::SplitExecLine("  a\\sb   c "), (std::vector<std::string>{"a", "b", "c"}));  // \s is a blank, which separates
  EXPECT_EQ(platform::UnescapeDesktopValue("one\\ntwo\\\\three\\"), "one\ntwo\\three\\");
}
