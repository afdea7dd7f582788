// End to end on a real X server: with safe copies every minute (the shortest interval the option
// takes, set in the settings file), the program writes a safe copy of a typed document on its
// own; after the program is killed, the next start offers the copy, Yes restores it, and Save
// writes the typed text into the document's own file.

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

// The settings of both runs: no first-start offers, a safe copy every minute.
constexpr char kSettings[] = "[General]\r\nRunCount=1\r\n[LoadSave]\r\nAutoSave=1\r\n";

// Each step waits for what it brings about: on a loaded machine keys may reach the program long
// after they were sent, and a copy may still be written when it first shows.
constexpr char kScript[] = R"sh(
main_window() {
  xdotool search --sync --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1
}
"$QEL" -sfn "$INI" "$DOC" &
program=$!
window=$(main_window)
wait_idle $program
xdotool mousemove --window "$window" 500 400 click 1
wait_idle $program
xdotool type --delay 60 "Rescued words"
# The round runs a minute after the start, once the user has been idle for 5 s; one that came
# while a loaded machine was still handling the keys holds only some of them, and the next round
# writes the rest a minute later.
copies_with_words() { find "$TMPDIR" -name '~Cor*.cvd' -exec grep -l "Rescued words" {} + 2>/dev/null; }
copy_written() { [ -n "$(copies_with_words)" ]; }
wait_for 150 copy_written
copy=$(copies_with_words | head -n 1)
wait_idle $program
kill -KILL $program
wait $program
if [ -z "$copy" ]; then echo "no safe copy was written" >&2; exit 3; fi

"$QEL" -sfn "$INI" &
program=$!
box=""
for i in $(seq 1 60); do
  box=$(xdotool search --onlyvisible --name "^Confirm$" 2>/dev/null | head -n 1)
  [ -n "$box" ] && break
  sleep 0.5
done
if [ -z "$box" ]; then echo "the safe copy was not offered" >&2; kill -KILL $program; exit 4; fi
xdotool windowfocus --sync "$box"
wait_idle $program
xdotool key Return
wait_for 20 sh -c '! xdotool search --onlyvisible --name "^Confirm$"'
wait_idle $program
window=$(main_window)
xdotool mousemove --window "$window" 500 400 click 1
wait_idle $program
xdotool key ctrl+s
wait_for 30 grep -q "Rescued words" "$DOC"
wait_idle $program
kill -TERM $program
wait $program
exit 0
)sh";

TEST(SafeCopyXvfb, TypedTextComesBackFromTheSafeCopyAfterAKill) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "safe-copy-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "rescued.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24\\par}";
  const fs::path settings = root / "settings.ini";
  std::ofstream(settings, std::ios::binary) << kSettings;
  const fs::path script = root / "kill-and-restore.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\n" + std::string(testsupport::kXvfbWaitFunctions) + kScript);

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("INI"), QString::fromStdString(settings.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1280x1024x24", 300000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  TTextRange text;
  SetRangeInPar(text, 0, 0, saved->Par(0).CharCount() - 1);
  EXPECT_EQ(GetFragmentText(*saved, text, 0), u"Rescued words");
}

}  // namespace
