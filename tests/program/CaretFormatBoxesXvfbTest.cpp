// End to end on a real X server: in the real program the user types in a table cell and copies
// what the font, size and style boxes show into the text (each box left with Esc); then in a new
// empty paragraph chooses a heading style in the style box with Enter and types on. The saved
// file holds the cell's own font, size and style in the cell, and the words typed after Enter in
// the document, in the heading's look.

#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The boxes on a 1280-pixel screen: the Font bar's font box at 245 and size box at 305, the
// Paragraph bar's style box at 390, on the band's first row. Each key waits a little: a key sent
// while a loaded machine is still laying out can be lost.
constexpr char kScript[] = R"sh(sleep 2
xdotool mousemove --window "$window" 600 500 click 1
sleep 1
xdotool key --delay 200 ctrl+Home End Right
xdotool type --delay 80 "Typed "
for box in 245 305 390; do
  sleep 0.5
  xdotool mousemove --window "$window" $box 33 click 1
  sleep 0.5
  xdotool key --delay 200 ctrl+a ctrl+c Escape ctrl+v space
done
xdotool mousemove --window "$window" 600 500
sleep 0.5
xdotool key --delay 200 ctrl+End Return
sleep 0.5
xdotool mousemove --window "$window" 390 33 click 1
sleep 0.5
xdotool key --delay 200 ctrl+a
xdotool type --delay 80 "Heading 1"
xdotool key --delay 200 Return
xdotool type --delay 80 "Subtitle"
sleep 0.5
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
# Where the keys went astray a question may hold the program: the saved file tells.
wait_for 20 program_ended $program || kill -KILL $program
wait $program
exit 0
)sh";

std::string TextOf(const TPar& par) {
  std::u16string text;
  par.BuildText(text);
  if (!text.empty()) text.pop_back();
  return std::string(text.begin(), text.end());
}

std::string StyleName(const TPar& par) {
  const TStyle* style = GetParStyle(par);
  return style == nullptr ? "" : std::string(style->Name.begin(), style->Name.end());
}

TEST(CaretFormatBoxesXvfb, TheBoxesShowTheCellsFormatAndEnterInTheStyleBoxGivesTheKeyboardBack) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "caret-format-boxes-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "table.rtf";
  std::ofstream(document, std::ios::binary)
      << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}{\\f1 Liberation Sans;}}"
         "{\\stylesheet{\\s0\\snext0 Normal;}{\\s1\\sbasedon0\\snext0\\b\\f1\\fs32 heading 1;}}"
         "\\pard\\s1\\b\\f1\\fs32 Title\\par"
         "\\trowd\\cellx3000\\cellx6000\\pard\\plain\\intbl\\f0\\fs24\\i cell text\\cell two\\cell\\row"
         "\\pard\\plain\\f0\\fs24 Body text\\par}";
  const fs::path script = root / "boxes.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  std::string texts;
  for (int32_t i = 0; i < saved->ParCount(); ++i) texts += "|" + TextOf(saved->Par(i));
  ASSERT_GE(saved->ParCount(), 5) << texts;
  // Pasting a word before a word may bring its own space (smart spaces): blanks count once.
  std::string cell = TextOf(saved->Par(1));
  for (size_t twice = cell.find("  "); twice != std::string::npos; twice = cell.find("  ")) cell.erase(twice, 1);
  EXPECT_EQ(cell, "Typed Liberation Serif 12 Normal cell text") << "what the boxes showed in the cell";

  const int32_t last = saved->ParCount() - 1;
  ASSERT_EQ(TextOf(saved->Par(last)), "Subtitle") << "the words typed after Enter in the style box" << texts;
  ASSERT_EQ(StyleName(saved->Par(last)), "Heading 1");
  TCharProps style{};
  ResolveStyleFormats(*GetParStyle(saved->Par(last)), &style, nullptr);
  TCharProps typed{};
  CharPropsAt(saved->Par(last), 2, typed);
  EXPECT_EQ(typed[cpSize], style[cpSize]) << "typed in the heading's size";
  EXPECT_EQ(typed[cpBold], style[cpBold]);
}

}  // namespace
