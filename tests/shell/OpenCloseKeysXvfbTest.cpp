// End to end on a real X server, the opening and closing a user does every day in the real
// program: Ctrl+N after an opened file and Ctrl+W on both documents, and Ctrl+O on a fresh start
// in place of the start document. The program must live through each and end with exit code 0
// when its window is closed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// answer: waits for a window whose name matches, focuses it and runs the xdotool command on it;
// alive: ends the script when the program has ended.
constexpr char kHelpers[] = R"(answer() {
  for i in $(seq 1 20); do
    box=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    sleep 0.5
  done
  [ -n "$box" ] || { echo "no window $1" >&2; return 1; }
  xdotool windowfocus --sync "$box"
  sleep 0.5
  shift
  xdotool "$@"
  sleep 1
}
alive() {
  kill -0 $program 2>/dev/null || { echo "the program ended after $1" >&2; wait $program; echo "status $?" >&2; exit 3; }
}
)";

// Closes the main window as the user does and reports how the program ended.
constexpr char kEnd[] = R"(for attempt in 1 2 3 4 5; do
  kill -0 $program 2>/dev/null || break
  xdotool key Escape
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" alt+F4
  sleep 3
done
kill -KILL $program 2>/dev/null
wait $program
status=$?
[ $status -eq 0 ] || { echo "the program ended with status $status" >&2; exit 4; }
exit 0
)";

struct TRun {
  fs::path root;
  QProcessEnvironment env;
};

TRun Prepare(const std::string& name) {
  const fs::path root = testsupport::TempDir() / name;
  fs::remove_all(root);
  TRun run{root, testsupport::IsolatedProgramEnvironment(root)};
  run.env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  return run;
}

fs::path WriteRtf(const fs::path& path, const std::string& text) {
  std::ofstream(path) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " << text << "\\par}";
  return path;
}

void Execute(const TRun& run, const std::string& arguments, const std::string& steps) {
  const fs::path script = run.root / "run.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript(arguments) + kHelpers + steps + kEnd);
  const testsupport::TXvfbRun result = testsupport::RunUnderXvfb(script, run.env);
  ASSERT_TRUE(result.finished) << "xvfb-run did not finish: " << result.errors;
  ASSERT_EQ(result.exitCode, 0) << result.errors;
}

class OpenCloseKeysXvfb : public testing::Test {
 protected:
  void SetUp() override {
    if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  }
};

TEST_F(OpenCloseKeysXvfb, CtrlNAfterAnOpenThenCtrlWOnBothDocuments) {
  TRun run = Prepare("open-close-keys-new");
  const fs::path letter = WriteRtf(run.root / "letter.rtf", "Letter text");
  run.env.insert(QStringLiteral("DOC"), QString::fromStdString(letter.string()));
  Execute(run, "\"$DOC\"", R"(xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key ctrl+n
sleep 2
alive "Ctrl+N"
xdotool key ctrl+w
sleep 2
alive "Ctrl+W on the new document"
xdotool windowfocus --sync "$window"
xdotool key ctrl+w
sleep 2
alive "Ctrl+W on the last document"
)");
}

TEST_F(OpenCloseKeysXvfb, CtrlOOnAFreshStartOpensInPlaceOfTheStartDocument) {
  TRun run = Prepare("open-close-keys-open");
  const fs::path opened = WriteRtf(run.root / "opened.rtf", "Opened");
  run.env.insert(QStringLiteral("DOC"), QString::fromStdString(opened.string()));
  Execute(run, "", R"(xdotool windowfocus --sync "$window"
xdotool key ctrl+o
answer "^Open Document$" type --delay 20 "$DOC"
xdotool key Return
sleep 2
alive "Ctrl+O"
xdotool key ctrl+End
xdotool type --delay 40 " and typed"
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
alive "typing into the opened document"
)");
  std::ifstream in(opened);
  const std::string text((std::istreambuf_iterator<char>(in)), {});
  EXPECT_NE(text.find("Opened and typed"), std::string::npos) << text;
}

}  // namespace
