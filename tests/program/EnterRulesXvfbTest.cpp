// End to end on a real X server: in the real program, Enter after a heading starts body text in
// the heading's next style, and Enter in an empty bulleted item ends the list; the saved file
// loads back with those styles and the list ended.

#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "base/FormatProps.h"
#include "base/StyleSheet.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Each key waits a little: a key sent while a loaded machine is still laying out can be lost.
constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool windowfocus --sync "$window"
xdotool key --delay 200 ctrl+End Return
xdotool type --delay 80 "Body text"
xdotool key --delay 200 Return ctrl+shift+b
sleep 0.5
xdotool type --delay 80 "Item"
xdotool key --delay 300 Return Return
xdotool type --delay 80 "After"
sleep 0.5
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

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

bool InList(const TPar& par) { return GetParProp(par.Format(), ppList) != 0; }

TEST(EnterRulesXvfb, EnterAfterAHeadingGivesBodyTextAndEnterInAnEmptyItemEndsTheList) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "enter-rules-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "heading.rtf";
  std::ofstream(document, std::ios::binary)
      << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}{\\stylesheet{\\s0\\snext0 Normal;}"
         "{\\s1\\sbasedon0\\snext0\\b\\fs32 heading 1;}}\\pard\\s1\\b\\fs32 Title}";
  const fs::path script = root / "enter-rules.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_GE(saved->ParCount(), 4);
  std::string texts;
  for (int32_t i = 0; i < saved->ParCount(); ++i) texts += "|" + TextOf(saved->Par(i));
  ASSERT_EQ(TextOf(saved->Par(0)), "Title") << texts;
  EXPECT_EQ(StyleName(saved->Par(0)), "Heading 1");
  ASSERT_EQ(TextOf(saved->Par(1)), "Body text") << texts;
  EXPECT_EQ(StyleName(saved->Par(1)), "Normal") << "the heading's next style";
  ASSERT_EQ(TextOf(saved->Par(2)), "Item") << texts;
  EXPECT_TRUE(InList(saved->Par(2)));
  const int32_t last = saved->ParCount() - 1;
  EXPECT_EQ(TextOf(saved->Par(last)), "After") << texts;
  for (int32_t i = 3; i <= last; ++i) EXPECT_FALSE(InList(saved->Par(i))) << "paragraph " << i << texts;
}

}  // namespace
