// End to end on a real X server: the program shows its tool band; resting the pointer on the Font
// bar opens the bar's extension window beside the document, and typing meanwhile still reaches the
// document, which is saved with the typed text.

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

// Small buttons on a 1280-pixel screen: the File and Edit bars are 118 and 98 pixels wide and
// overlap by the frame width, so the Font bar starts 214 pixels into the band, below the menu bar.
constexpr char kScript[] = R"sh(sleep 2
visible_windows() { xdotool search --onlyvisible --pid $program 2>/dev/null | wc -l; }
xdotool mousemove --window "$window" 600 500 click 1
sleep 1
before=$(visible_windows)
eval $(xdotool getwindowgeometry --shell "$window")
xdotool mousemove --window "$window" 280 45
sleep 1.5
after=$(visible_windows)
xdotool type --delay 40 "Typed under the bar"
sleep 0.5
still=$(visible_windows)
echo "$before $after $still" > "$OUT"
xdotool mousemove --window "$window" 600 500
sleep 1
echo "$(visible_windows)" >> "$OUT"
xdotool key ctrl+s
sleep 2
kill -TERM $program
wait $program
exit 0
)sh";

TEST(CommandBandXvfb, RestingOnAFontBarOpensItsExtensionWhileTypingReachesTheDocument) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "command-band-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "band.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\par}";
  const fs::path out = root / "windows.txt";
  const fs::path script = root / "band.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  std::ifstream counts(out);
  int before = 0, after = 0, whileTyping = 0, afterLeaving = 0;
  ASSERT_TRUE(counts >> before >> after >> whileTyping >> afterLeaving);
  EXPECT_EQ(after, before + 1) << "the extension window did not open";
  EXPECT_EQ(whileTyping, after) << "typing closed the extension";
  EXPECT_EQ(afterLeaving, before) << "the extension stayed open after the pointer left";

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  TPar& par = saved->Par(0);
  TTextRange text;
  SetRangeInPar(text, 0, 0, par.CharCount() - 1);
  EXPECT_EQ(GetFragmentText(*saved, text, 0), u"Typed under the bar");
}

}  // namespace
