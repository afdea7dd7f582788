// End to end on a real X server: in a copy of a one-paragraph RTF file the user types, opens
// "Symbols & Characters" from the Insert menu, types a code, inserts and closes the window, and
// saves; the file read back holds the symbol after the typed text.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool type --delay 60 "ab"
xdotool key alt+i
wait_for 5 menu_open
xdotool key y
wait_for 10 xdotool search --onlyvisible --name "^Symbols & Characters$"
symbols=$(xdotool search --onlyvisible --name "^Symbols & Characters$" | head -n 1)
xdotool windowactivate --sync "$symbols" 2>/dev/null || xdotool windowfocus --sync "$symbols"
sleep 1
xdotool key alt+c
xdotool key ctrl+a
xdotool type --delay 60 "169"
sleep 0.5
xdotool key Return
sleep 1
xdotool key Escape
sleep 1
xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
sleep 1
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(InsertSymbolXvfb, ASymbolInsertedFromTheInsertMenuIsSavedAndReadBack) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "insert-symbol-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "symbol.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\lang1033\\par}";
  const fs::path script = root / "insert.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  TTextRange text;
  SetRangeInPar(text, 0, 0, saved->Par(0).CharCount() - 1);
  EXPECT_EQ(GetFragmentText(*saved, text, 0), u"ab\u00A9");
}

}  // namespace
