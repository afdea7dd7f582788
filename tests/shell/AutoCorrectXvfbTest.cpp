// End to end on a real X server: the program opens a copy of an empty one-paragraph RTF file,
// xdotool types a sentence with a misspelling and a lower-case sentence start, and the saved file
// must hold the text as AutoCorrect left it.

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
xdotool type --delay 60 "i saw teh cat. it ran"
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(AutoCorrectXvfb, TypedMisspellingAndSentenceStartsAreCorrected) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "autocorrect-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "autocorrect.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\lang1033\\par}";
  const fs::path script = root / "type.sh";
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
  EXPECT_EQ(GetFragmentText(*saved, text, 0), u"I saw the cat. It ran");
}

}  // namespace
