// End to end on a real X server: the program opens a document; the user selects its first
// paragraph, clicks the Paragraph bar's Centered align button and, on the bar's extension,
// Double line spacing, then saves. The saved file has that paragraph centred and double-spaced
// and the next one as it was.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Small buttons on a 1280-pixel screen: the Paragraph bar starts about 340 pixels into the band,
// its style box on the first row and the four alignments on the second (Centered align second);
// resting on the bar opens its extension below, whose fourth row starts with the line spacings
// (Double line spacing third).
constexpr char kScript[] = R"sh(sleep 2
xdotool mousemove --window "$window" 160 120 click 1
sleep 0.5
xdotool key Home shift+End
sleep 0.5
xdotool mousemove --window "$window" 383 62
sleep 1.5
xdotool click 1
sleep 0.5
xdotool mousemove --window "$window" 410 145
sleep 1
xdotool click 1
sleep 0.5
xdotool mousemove --window "$window" 600 600
sleep 0.5
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)sh";

TEST(ParagraphBarXvfb, CenteredAndDoubleSpacingFromTheBarAreSaved) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "paragraph-bar-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "paragraphs.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 First paragraph text.\\par "
                             "Second paragraph.\\par}";
  const fs::path script = root / "paragraphs.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_GE(saved->ParCount(), 2);
  const TParFormat& first = saved->Par(0).Format();
  EXPECT_EQ(GetParProp(first, ppAlignment), 1) << "not centred";
  EXPECT_EQ(GetParProp(first, ppLineSpacing), 480) << "not double-spaced";
  EXPECT_EQ(GetParProp(first, ppLineSpacingMode), 1);
  const TParFormat& second = saved->Par(1).Format();
  EXPECT_EQ(GetParProp(second, ppAlignment), 0) << "the next paragraph changed too";
  EXPECT_NE(GetParProp(second, ppLineSpacing), 480);
}

}  // namespace
