// End to end on a real X server: from the Edit menu the user switches the Zorida Vuro's
// collecting on, another program copies a text, the user appends the document's text and shows
// the Zorida Vuro; at the end of the program its file holds both, the copy first.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "document/model/Document.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Edit > Zorida Vuro (the menu's last item: its letter is shared) > Collects Clipboard Data /
// Append to Zorida Vuro / Show.
constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key --delay 300 alt+e Up Right c
sleep 1
"$PEER" write "copied elsewhere" &
peer=$!
sleep 3
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key --delay 300 ctrl+a alt+e Up Right a
sleep 1
xdotool key --delay 300 alt+e Up Right s
sleep 2
kill -TERM $peer
kill -TERM $program
wait $program
exit 0
)";

TEST(ZoridaVuroXvfb, CollectsACopyAndAnAppendedSelectionIntoItsFile) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "zorida-vuro-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "source.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Appended text.\\par}";
  const fs::path script = root / "vuro.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("PEER"), QStringLiteral(CORVANTA_CLIPBOARD_PEER));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  fs::path collected;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(root))
    if (entry.path().filename() == "Zorida Vuro.rtf" && entry.path().parent_path().filename() != "Templates")
      collected = entry.path();
  ASSERT_FALSE(collected.empty()) << "the Zorida Vuro was not saved at the end\n" << run.errors;
  const testsupport::TSavedDocument saved(collected);
  ASSERT_TRUE(saved.loaded);
  EXPECT_EQ(ParTexts(*saved), "copied elsewhere$ Appended text.$");
}

}  // namespace
