// End to end on a real X server: the program shows its tool band; resting the pointer on the Font
// bar opens the bar's extension window and its category label beside the document, and typing
// meanwhile still reaches the document, which is saved with the typed text; resting on a button of
// the File bar adds the button's extended hint to that bar's extension and label. With the bands
// on auto-hide, the band comes only once the pointer reached the window's top edge.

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
// overlap by the frame width, so the Font bar starts 214 pixels into the band, below the menu bar;
// the File bar's first button lies at its left.
// Each step waits until the windows it should bring show: on a loaded machine the pointer's moves
// and the bars' timers may reach the program long after. (While the pointer rests on a bar the
// program is never idle: it follows the pointer.)
constexpr char kScript[] = R"sh(visible_windows() { xdotool search --onlyvisible --pid $program 2>/dev/null | wc -l; }
windows_are() { [ "$(visible_windows)" -eq "$1" ]; }
wait_idle $program
xdotool mousemove --window "$window" 600 500 click 1
wait_idle $program
before=$(visible_windows)
eval $(xdotool getwindowgeometry --shell "$window")
xdotool mousemove --window "$window" 280 45
wait_for 15 windows_are $((before + 2))
after=$(visible_windows)
xdotool type --delay 40 "Typed under the bar"
sleep 0.5
still=$(visible_windows)
echo "$before $after $still" > "$OUT"
xdotool mousemove --window "$window" 16 45
wait_for 15 windows_are $((before + 3))
echo "$(visible_windows)" >> "$OUT"
xdotool mousemove --window "$window" 600 500
wait_for 15 windows_are $before
echo "$(visible_windows)" >> "$OUT"
xdotool key ctrl+s
wait_for 20 grep -q "Typed under the bar" "$DOC"
kill -TERM $program
wait $program
exit 0
)sh";

// Runs the program under Xvfb on a one-paragraph document with the script after its start; gives
// the document and the file the script wrote its window counts to.
struct TBandRun {
  fs::path document;
  fs::path out;
};

TBandRun RunOnBandDocument(const std::string& name, const char* script) {
  const fs::path root = testsupport::TempDir() / name;
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  TBandRun result{root / "band.rtf", root / "windows.txt"};
  std::ofstream(result.document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\par}";
  const fs::path scriptFile = root / "band.sh";
  testsupport::WriteXvfbScript(scriptFile, testsupport::QelStartScript("\"$DOC\"") + script);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(result.document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(result.out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(scriptFile, env);
  EXPECT_TRUE(run.finished) << "xvfb-run did not finish";
  EXPECT_EQ(run.exitCode, 0) << run.errors;
  return result;
}

TEST(CommandBandXvfb, RestingOnAFontBarOpensItsExtensionWhileTypingReachesTheDocument) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const TBandRun band = RunOnBandDocument("command-band-xvfb", kScript);
  if (HasFailure()) return;

  std::ifstream counts(band.out);
  int before = 0, after = 0, whileTyping = 0, onButton = 0, afterLeaving = 0;
  ASSERT_TRUE(counts >> before >> after >> whileTyping >> onButton >> afterLeaving);
  EXPECT_EQ(after, before + 2) << "the extension window and its category label did not open";
  EXPECT_EQ(whileTyping, after) << "typing closed the extension";
  EXPECT_EQ(onButton, before + 3) << "the button's extended hint did not appear beside the File bar's extension";
  EXPECT_EQ(afterLeaving, before) << "the extension, its label or the hint stayed after the pointer left";

  const testsupport::TSavedDocument saved(band.document);
  ASSERT_TRUE(saved.loaded);
  TPar& par = saved->Par(0);
  TTextRange text;
  SetRangeInPar(text, 0, 0, par.CharCount() - 1);
  EXPECT_EQ(GetFragmentText(*saved, text, 0), u"Typed under the bar");
}

// The pointer goes from the document straight onto the arrow of the Insert bar's date button and
// clicks: the menu opens before the bar's timer saw the pointer resting. While the menu is open
// the extension (and its label) must not open over it; once the menu closes, it opens.
constexpr char kDropDownScript[] = R"sh(visible_windows() { xdotool search --onlyvisible --pid $program 2>/dev/null | wc -l; }
windows_are() { [ "$(visible_windows)" -eq "$1" ]; }
wait_idle $program
xdotool mousemove --window "$window" 600 500 click 1
wait_idle $program
before=$(visible_windows)
xdotool mousemove --window "$window" 527 33 click 1
wait_for 15 windows_are $((before + 1))
# Longer than the bar's timer, which must not open the extension over the menu.
sleep 1.5
open=$(visible_windows)
xdotool key Escape
wait_for 15 windows_are $((before + 2))
echo "$before $open $(visible_windows)" > "$OUT"
kill -TERM $program
wait $program
exit 0
)sh";

TEST(CommandBandXvfb, ADropDownMenuOpenedAtOnceIsNotCoveredByTheBarsExtension) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const TBandRun band = RunOnBandDocument("command-band-drop-down-xvfb", kDropDownScript);
  if (HasFailure()) return;

  std::ifstream counts(band.out);
  int before = 0, open = 0, closed = 0;
  ASSERT_TRUE(counts >> before >> open >> closed);
  EXPECT_EQ(open, before + 1) << "the date menu did not open, or the extension opened over it";
  EXPECT_EQ(closed, before + 2) << "the resting pointer did not open the extension once the menu closed";
}

// Auto-hidden bands, no first-start offers. The bar under the pointer opens its extension (a window
// of its own) only while the band shows.
constexpr char kAutoHideSettings[] = "[General]\r\nRunCount=1\r\n[View]\r\nToolbars=2\r\n";

constexpr char kAutoHideScript[] = R"sh(visible_windows() { xdotool search --onlyvisible --pid $program 2>/dev/null | wc -l; }
windows_are() { [ "$(visible_windows)" -eq "$1" ]; }
"$QEL" -sfn "$INI" "$DOC" &
program=$!
window=$(xdotool search --sync --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1)
wait_idle $program
xdotool mousemove --window "$window" 600 500 click 1
wait_idle $program
before=$(visible_windows)
xdotool mousemove --window "$window" 280 45
# Longer than the bar's timer, which must not answer while the band is hidden.
sleep 1.5
hidden=$(visible_windows)
xdotool mousemove --window "$window" 280 2
sleep 0.5
xdotool mousemove --window "$window" 280 45
wait_for 15 windows_are $((before + 2))
shown=$(visible_windows)
xdotool mousemove --window "$window" 600 500
wait_for 15 windows_are $before
xdotool mousemove --window "$window" 280 45
sleep 1.5
echo "$before $hidden $shown $(visible_windows)" > "$OUT"
kill -TERM $program
wait $program
exit 0
)sh";

TEST(CommandBandXvfb, AnAutoHiddenBandComesFromTheTopEdgeAndGoesWhenThePointerLeaves) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "command-band-autohide-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "band.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\par}";
  const fs::path settings = root / "settings.ini";
  std::ofstream(settings, std::ios::binary) << kAutoHideSettings;
  const fs::path out = root / "windows.txt";
  const fs::path script = root / "autohide.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\n" + std::string(testsupport::kXvfbWaitFunctions) + kAutoHideScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("INI"), QString::fromStdString(settings.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  std::ifstream counts(out);
  int before = 0, hidden = 0, shown = 0, hiddenAgain = 0;
  ASSERT_TRUE(counts >> before >> hidden >> shown >> hiddenAgain);
  EXPECT_EQ(hidden, before) << "a bar answered the pointer while the band was hidden";
  EXPECT_EQ(shown, before + 2) << "the band did not come from the top edge, or its bar did not open its extension";
  EXPECT_EQ(hiddenAgain, before) << "the band stayed after the pointer left it";
}

}  // namespace
