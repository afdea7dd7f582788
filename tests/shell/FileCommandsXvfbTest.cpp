// End to end on a real X server: in the real program Ctrl+S saves the opened document, Ctrl+N
// makes a new one, Ctrl+S on it runs the real Save As dialog where the user types a path, and
// Ctrl+W closes both documents; the two files must hold what was typed into each.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>

#include "tests/support/ProgramEnvironment.h"
#include "tests/support/XvfbProgram.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr char kScriptStart[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool type --delay 40 "Kept words"
xdotool key ctrl+s
wait_for 20 grep -q "Kept words" "$DOC"
xdotool key ctrl+n
sleep 2
xdotool type --delay 40 "Fresh words"
xdotool key ctrl+s
)";
constexpr char kScriptEnd[] = R"(wait_for 20 grep -q "Fresh words" "$NEW"
xdotool key ctrl+w
sleep 1
xdotool key ctrl+w
sleep 1
kill -TERM $program
wait $program
exit 0
)";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

TEST(FileCommandsXvfb, NewSaveThroughTheDialogAndCloseByHotKeys) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "file-commands-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "kept.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\par}";
  const fs::path created = root / "fresh.rtf";
  const fs::path script = root / "run.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScriptStart +
                                           testsupport::AnswerFileDialogScript("Save Document As", "$NEW") + kScriptEnd);

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("NEW"), QString::fromStdString(created.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  EXPECT_NE(ReadFile(document).find("Kept words"), std::string::npos);
  ASSERT_TRUE(fs::exists(created)) << "the Save As dialog did not save the new document";
  const std::string fresh = ReadFile(created);
  EXPECT_EQ(fresh.rfind("{\\rtf1", 0), 0u);
  EXPECT_NE(fresh.find("Fresh words"), std::string::npos);
  EXPECT_EQ(fresh.find("Kept words"), std::string::npos);
}

}  // namespace
