// End to end on a real X server: typing into a document, Tools > Word Count shows the statistics
// box (its screenshot is kept with the test artifacts); after saving and closing the program, the
// settings it wrote at exit hold the file's editing time and typed characters.

#include <QImage>
#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <string>

#include "base/IniFile.h"
#include "platform/ByteOrder.h"
#include "shell/PathRecords.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// No first-start offers.
constexpr char kSettings[] = "[General]\r\nRunCount=1\r\n";

// The menu keys are tried up to three times, each time after giving the window the focus; the two
// Escapes close a menu left open by a failed try. The script ends with 0 whatever its steps did,
// so the test learns of them from the files left in OUT: the screenshot, and "closed", which is
// made only if the box went away. The program is closed with Alt+F4 because the settings are
// written at its exit, and it is killed only if it has not ended after 60 seconds.
constexpr char kScript[] = R"sh(
"$QEL" -sfn "$INI" "$DOC" &
program=$!
window=$(xdotool search --sync --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1)
sleep 2
xdotool mousemove --window "$window" 600 500 click 1
sleep 0.5
xdotool key ctrl+End
xdotool type --delay 80 " Typed"
sleep 0.5
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 300 alt+t w
  wait_for 15 xdotool search --onlyvisible --name "^Document Statistics$" && break
  xdotool key Escape Escape
done
sleep 1
wait_idle $program
"$GRAB" "$OUT/word-count.png"
xdotool key Return
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Document Statistics$"' && touch "$OUT/closed"
xdotool windowfocus --sync "$window"
xdotool key ctrl+s
# On a loaded machine the save and the settings written at exit take their time.
wait_for 30 grep -q Typed "$DOC"
xdotool windowfocus --sync "$window"
xdotool key --window "$window" alt+F4
wait_for 60 program_ended $program || kill -9 $program
wait $program
exit 0
)sh";

TEST(WordCountXvfb, TheBoxShowsAndTheFileKeepsItsEditingData) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "word-count-xvfb";
  // Results of an earlier run must go first, since an old screenshot or "closed" file would make
  // this run look successful.
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "counted.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Hello, world.\\par}";
  const fs::path settings = root / "settings.ini";
  std::ofstream(settings, std::ios::binary) << kSettings;
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path script = root / "word-count.sh";
  // The shell functions have to stand before the script that calls them, and the "#!" line before
  // both.
  testsupport::WriteXvfbScript(script, "#!/bin/sh\n" + std::string(testsupport::kXvfbWaitFunctions) + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("INI"), QString::fromStdString(settings.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  ASSERT_TRUE(fs::exists(out / "word-count.png")) << "the box did not show: " << run.errors;
  // A null image means that the file exists but does not decode as a picture.
  EXPECT_FALSE(QImage(QString::fromStdString((out / "word-count.png").string())).isNull());
  fs::copy_file(out / "word-count.png", testsupport::ArtifactDir() / "word-count-xvfb.png",
                fs::copy_options::overwrite_existing);
  EXPECT_TRUE(fs::exists(out / "closed")) << "Enter closes the box";

  // Read only now, after the run has ended, because the editing data reaches the settings when the
  // program exits.
  TIniFile ini(settings, TIniFileMode::Read);
  ini.OpenSection("General");
  TPathRecords records(TPathRecordKind::WritingData);
  records.Decode(ini.ReadString("WritingData", ""));
  const TPathRecord* entry = nullptr;
  // Entries are matched by file name alone, so the form in which the program stored the folder
  // does not matter. The pointer stays valid because the records are not changed after decoding.
  for (const TPathRecord& each : records.Entries())
    if (fs::path(each.path).filename() == document.filename()) entry = &each;
  ASSERT_NE(entry, nullptr) << "no editing data for the saved file";
  // The length is checked before the two 32-bit numbers are read, at offset 0 and offset 4; an
  // entry that is too short ends the test here.
  ASSERT_GE(entry->data.size(), 12u);
  EXPECT_GE(platform::ReadU32LE(entry->data.data()), 1u) << "seconds";
  // " Typed" is one space and five letters, which makes 6. The shortcuts for the menu and for
  // saving must not be counted.
  EXPECT_EQ(platform::ReadU32LE(entry->data.data() + 4), 6u) << "typed characters";
}

}  // namespace
