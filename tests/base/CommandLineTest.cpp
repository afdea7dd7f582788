/*
 * Checks how program arguments are sorted into switches, documents and switch values, and which
 * mode results. Most tests build their own TCommandLine from a list, in which positions count from
 * 1. The last test uses InitCommandLine, which must run before the program-wide queries and whose
 * result is shared by the whole process.
 */
#include "base/CommandLine.h"

#include <gtest/gtest.h>

#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

fs::path Doc(const char* name) { return testsupport::TempDir() / name; }

}  // namespace

TEST(CommandLine, SwitchNamesAndPrefixes) {
  // One leading slash or dash is taken off, case is ignored, and the rest must match a whole name:
  // "-PT" is switch 1, not "/P" with something after it.
  const struct {
    const char* argument;
    int index;
  } cases[] = {
      {"/P", 0},   {"-p", 0},  {"--p", kNoSwitch}, {"-PT", 1},      {"/npd", 2},       {"-dls", 6},
      {"-Sfn", 9}, {"/ui", 10}, {"p", kNoSwitch},  {"-x", kNoSwitch}, {"-", kNoSwitch}, {"", kNoSwitch},
  };
  for (const auto& c : cases) EXPECT_EQ(FindCommandLineSwitch(c.argument), c.index) << c.argument;

  const TCommandLine line({"--p", "/P"});
  EXPECT_TRUE(line.HasSwitch(TSwitch::Print));
  EXPECT_EQ(line.FindSwitchArg("p"), 2);  // "--p" is no switch of the table
  EXPECT_EQ(line.SwitchTail, " --p /P");
  EXPECT_EQ(line.Mode, TCommandLineMode::None);
}

TEST(CommandLine, DocumentsSwitchTailAndValues) {
  const fs::path settings = Doc("my settings/Corvanta.ini");
  const TCommandLine line({"-sfn", settings.string(), Doc("a.rtf").string(), "-m"});
  ASSERT_EQ(line.Files.size(), 1u);
  EXPECT_EQ(line.Files[0], Doc("a.rtf"));
  EXPECT_EQ(line.SwitchValue(TSwitch::SettingsFile, "x"), settings);
  // The settings path is the value of -sfn, so it stays in the tail and out of Files. The quotes
  // keep a path with a space in one piece.
  EXPECT_EQ(line.SwitchTail, " -sfn \"" + settings.string() + "\" -m");
  EXPECT_EQ(line.Mode, TCommandLineMode::Open);

  const TCommandLine last({Doc("a.rtf").string(), "-sfn"});
  // With nothing after the switch, or no such switch at all, the caller's default comes back.
  EXPECT_EQ(last.SwitchValue(TSwitch::SettingsFile, "Corvanta.ini"), fs::path("Corvanta.ini"));
  EXPECT_EQ(last.SwitchValue(TSwitch::Uninstall, "none"), fs::path("none"));

  const TCommandLine printing({"/p", Doc("b.doc").string()});
  EXPECT_EQ(printing.Mode, TCommandLineMode::Print);

  // A relative document becomes a full path.
  const fs::path previous = fs::current_path();
  fs::current_path(testsupport::TempDir());
  const TCommandLine relative({"c.txt"});
  // The directory is restored before the assertions, because a failing ASSERT returns at once and
  // would leave later tests in the temporary one.
  fs::current_path(previous);
  ASSERT_EQ(relative.Files.size(), 1u);
  EXPECT_EQ(relative.Files[0], fs::canonical(testsupport::TempDir()) / "c.txt");
}

TEST(CommandLine, PrintToTakesArgumentTwoOnly) {
  // Only the argument right after /pt becomes a document here; the printer, driver and port are
  // not opened, and neither is b.rtf.
  const TCommandLine line({"/pt", Doc("a.rtf").string(), "Printer One", "driver", "port", Doc("b.rtf").string()});
  EXPECT_TRUE(line.PrintToMode);
  ASSERT_EQ(line.Files.size(), 1u);
  EXPECT_EQ(line.Files[0], Doc("a.rtf"));
  EXPECT_EQ(line.Mode, TCommandLineMode::Print);

  const TCommandLine alone({"/pt"});
  EXPECT_TRUE(alone.Files.empty());
  EXPECT_EQ(alone.Mode, TCommandLineMode::None);
}

TEST(CommandLine, ProgramWideLineIsReadOnce) {
  InitCommandLine({"-dls", Doc("x.rtf").string()});
  EXPECT_TRUE(HasCommandLineSwitch(TSwitch::DefaultSettings));
  EXPECT_FALSE(HasCommandLineSwitch(TSwitch::Print));
  EXPECT_EQ(FindCommandLineSwitchArg("DLS"), 1);
  EXPECT_EQ(ProgramCommandLine().Files.size(), 1u);
  // The value is simply the next argument, so x.rtf is both a document and the value returned for
  // -dls.
  EXPECT_EQ(GetCommandLineSwitchValue(TSwitch::DefaultSettings, ""), Doc("x.rtf"));
}
