// End to end on a real X server: the program opens a copy of an empty one-paragraph RTF file,
// xdotool types into its document window, formats a word with Ctrl+B and saves with Ctrl+S; the
// saved file must hold the typed text with exactly that word bold.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/XvfbProgram.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// Types the keys once the document window shows, then leaves the program as a session end does.
constexpr char kScript[] = R"(sleep 2
# A click into the page gives the document window the keyboard.
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool type --delay 40 "The quick brown fox"
xdotool key --delay 150 Home ctrl+Right ctrl+shift+Right ctrl+b End
xdotool type --delay 40 " jumps"
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(TypingXvfb, TypedTextWithABoldWordIsSaved) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "typing-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "typing.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\par}";
  const fs::path script = root / "type.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  TPar& par = saved->Par(0);
  TTextRange text;
  SetRangeInPar(text, 0, 0, par.CharCount() - 1);
  EXPECT_EQ(GetFragmentText(*saved, text, 0), u"The quick brown fox jumps");
  std::u16string bold;
  for (int32_t i = 0; i + 1 < par.CharCount(); ++i) {
    TCharProps props{};
    CharPropsAt(par, i, props);
    if (props[cpBold] > 0) bold += GetFragmentText(*saved, TTextRange{TextPosAt(0, i), TextPosAt(0, i + 1)}, 0);
  }
  EXPECT_EQ(bold, u"quick ");
}

}  // namespace
