// End to end on a real X server: the program copies its document's text with Ctrl+A, Ctrl+C;
// another program on the display reads the clipboard as "text/rtf" and as plain text; then that
// program puts text on the clipboard, which the program pastes with Ctrl+V and saves.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/XvfbProgram.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key --delay 150 ctrl+a ctrl+c
"$PEER" read "$OUT"
echo $? > "$OUT/read.rc"
"$PEER" write "pasted from peer" &
peer=$!
sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key --delay 150 ctrl+End ctrl+v ctrl+s
sleep 2
kill -TERM $peer
kill -TERM $program
wait $program
exit 0
)";

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ClipboardXvfb, AnotherProgramReadsTheCopyAndGivesTextToPaste) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "clipboard-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "clip.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Copy me please.\\par}";
  const fs::path script = root / "clip.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("PEER"), QStringLiteral(CORVANTA_CLIPBOARD_PEER));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  // What the other program read.
  EXPECT_EQ(ReadAll(root / "read.rc"), "0\n") << "the clipboard never offered text/rtf";
  const std::string rtf = ReadAll(root / "copied.rtf");
  EXPECT_TRUE(rtf.starts_with("{\\rtf1")) << rtf.substr(0, 40);
  EXPECT_NE(rtf.find("Copy me please."), std::string::npos);
  EXPECT_EQ(ReadAll(root / "copied.txt").substr(0, 15), "Copy me please.");

  // What the program pasted and saved.
  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  TPar& par = saved->Par(0);
  TTextRange text;
  SetRangeInPar(text, 0, 0, par.CharCount() - 1);
  // Another program's text counts as whole words: "Smart Cut & Paste" puts a space before it.
  EXPECT_EQ(GetFragmentText(*saved, text, 0), u"Copy me please. pasted from peer");
}

}  // namespace
