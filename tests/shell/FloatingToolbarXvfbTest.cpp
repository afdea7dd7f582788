// End to end on a real X server: the browse button of the document window's scroll bar opens
// the "Select object" toolbar beside itself with the thirteen browse objects in two rows, the
// keyboard stays with the document (typed letters go into it), and a click into the document
// closes the toolbar. The screenshots are kept in the tests' artefact folder.

#include <gtest/gtest.h>

#include <QImage>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The browse button is the middle one of the three under the vertical scroll bar's arrows. Each
// step waits for what it brings about: on a loaded machine a click may reach the program long
// after it was sent.
constexpr char kScript[] = R"sh(xdotool mousemove --window "$window" 400 300 click 1
wait_idle $program
"$GRAB" "$OUT/before.png"
xdotool mousemove $BROWSE_X $BROWSE_Y click 1
wait_for 20 xdotool search --onlyvisible --name "^Select object$"
wait_idle $program
toolbar=$(xdotool search --onlyvisible --name "^Select object$" 2>/dev/null | head -n 1)
if [ -n "$toolbar" ]; then
  xdotool getwindowgeometry --shell "$toolbar" > "$OUT/toolbar"
  echo "focus=$(xdotool getwindowfocus)" >> "$OUT/toolbar"
  echo "main=$window" >> "$OUT/toolbar"
fi
wait_idle $program
"$GRAB" "$OUT/open.png"
xdotool type --delay 50 "Q"
wait_idle $program
xdotool mousemove --window "$window" 400 300 click 1
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Select object$"'
xdotool search --onlyvisible --name "^Select object$" > "$OUT/after" 2>/dev/null
wait_idle $program
"$GRAB" "$OUT/closed.png"
xdotool key ctrl+s
wait_for 20 grep -q Q "$A"
for attempt in 1 2 3 4 5; do
  program_ended $program && break
  xdotool key Escape
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" alt+F4
  wait_for 3 program_ended $program
done
kill $program 2>/dev/null
wait $program
exit 0
)sh";

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

int Value(const std::string& text, const std::string& key) {
  const size_t at = text.find(key + "=");
  return at == std::string::npos ? -1 : std::stoi(text.substr(at + key.size() + 1));
}

TEST(FloatingToolbarXvfb, TheBrowseButtonOpensSelectObjectWhichLeavesTheKeyboardAndClosesOnAClick) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "floating-toolbar-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "a.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Words.\\par}";
  const fs::path script = root / "run.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$A\"") + kScript);
  env.insert(QStringLiteral("A"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  env.insert(QStringLiteral("BROWSE_X"), QStringLiteral("1017"));
  env.insert(QStringLiteral("BROWSE_Y"), QStringLiteral("725"));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1024x768x24");
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* shot : {"before.png", "open.png", "closed.png"})
    if (fs::exists(root / shot))
      fs::copy_file(root / shot, testsupport::ArtifactDir() / (std::string("floating-toolbar-xvfb-") + shot),
                    fs::copy_options::overwrite_existing);

  const std::string toolbar = ReadFile(root / "toolbar");
  ASSERT_FALSE(toolbar.empty()) << "the Select object toolbar did not open";
  const int width = Value(toolbar, "WIDTH");
  const int height = Value(toolbar, "HEIGHT");
  EXPECT_GT(width, 3 * height) << "seven across and two rows: " << toolbar;
  EXPECT_NE(Value(toolbar, "focus"), Value(toolbar, "WINDOW")) << "the toolbar never takes the keyboard";
  EXPECT_TRUE(ReadFile(root / "after").empty()) << "a click into the document closes it";
  EXPECT_NE(ReadFile(document).find("Q"), std::string::npos) << "the letter typed while it was open went into the document";
}

}  // namespace
