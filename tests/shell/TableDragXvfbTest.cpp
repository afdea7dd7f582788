// End to end on a real X server: the program opens a 3 x 3 table of 2000-twip cells, xdotool
// drags the border between the first two columns to the right, and the saved file must show
// that border moved in every row with the others where they were.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The first start's window covers the screen with the document window maximised in it: the
// border between "d" and "e" lies 239, 160 pixels into the main window at 100 % zoom, below the
// tool band. A click lower in the page first gives the document window the focus.
constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 400 500 click 1
sleep 1
xdotool mousemove --window "$window" 239 160
sleep 0.5
xdotool mousedown 1
sleep 0.2
xdotool mousemove --window "$window" 244 160
sleep 0.2
xdotool mousemove --window "$window" 299 160
sleep 0.3
xdotool mouseup 1
sleep 1
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
box=$(xdotool search --onlyvisible --name "^Save" 2>/dev/null | head -n 1)
if [ -n "$box" ]; then xdotool windowfocus --sync "$box"; sleep 0.3; xdotool key Return; sleep 2; fi
kill -TERM $program
wait $program
exit 0
)";

TEST(TableDragXvfb, AColumnBorderDraggedWithTheMouseReachesTheSavedFile) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "table-drag-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "table.rtf";
  {
    std::ofstream rtf(document);
    rtf << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 before\\par\n";
    for (const char* row : {"a\\cell b\\cell c", "d\\cell e\\cell f", "g\\cell h\\cell i"})
      rtf << "\\trowd\\cellx2000\\cellx4000\\cellx6000\\pard\\intbl " << row << "\\cell\\row\n";
    rtf << "\\pard after\\par}";
  }
  const fs::path script = root / "drag.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  std::ifstream saved(document);
  std::stringstream text;
  text << saved.rdbuf();
  const std::string rtf = text.str();
  std::vector<int> edges;
  const std::regex cellx("\\\\cellx(-?[0-9]+)");
  for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), cellx); it != std::sregex_iterator(); ++it)
    edges.push_back(std::stoi((*it)[1].str()));
  ASSERT_EQ(edges.size(), 9u) << rtf;
  for (size_t row = 0; row < 3; ++row) {
    SCOPED_TRACE(row);
    // Sixty pixels to the right, snapped to the ruler: about 900 twips further.
    EXPECT_GT(edges[row * 3], 2600);
    EXPECT_LT(edges[row * 3], 3200);
    EXPECT_EQ(edges[row * 3 + 1], 4000) << "only the dragged border moves";
    EXPECT_EQ(edges[row * 3 + 2], 6000);
  }
}

}  // namespace
