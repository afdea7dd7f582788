// End to end on a real X server: in the real program a line is selected with the keyboard, made
// bold, superscript and struck out by the font keys (Strikeout by its chord), and saved; the
// saved file holds the three attributes on that line and none on the next.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "base/FormatProps.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/TextRange.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key --delay 150 ctrl+Home shift+End ctrl+b ctrl+shift+equal ctrl+k s ctrl+s
sleep 2
kill -TERM $program
wait $program
exit 0
)";

TEST(FontKeysXvfb, BoldSuperscriptAndStrikeoutKeysFormatTheSelectedLineAndSave) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "font-keys-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "fancy.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Make me fancy.\\par Leave me plain.\\par}";
  const fs::path script = root / "fancy.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_EQ(saved->ParCount(), 2);
  struct TCase {
    int32_t par;
    int32_t bold, position, strike;
  };
  for (const TCase c : {TCase{0, 1, 1, 1}, TCase{1, 0, 0, 0}}) {
    TTextPos inWord;
    SetTextPos(inWord, c.par, 4);
    TCharProps props{};
    CharAttrsAt(*saved, inWord, props);
    EXPECT_EQ(props[cpBold], c.bold) << "paragraph " << c.par;
    EXPECT_EQ(props[cpVerticalPosition], c.position) << "paragraph " << c.par;
    EXPECT_EQ(props[cpStrike], c.strike) << "paragraph " << c.par;
  }
}

}  // namespace
