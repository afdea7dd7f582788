// End to end on a real X server: the real program's Open dialog is its own, with the preview on
// the right and the folder row below; the folder a document was opened from comes back in the
// folder box the next time, and choosing it there opens that folder, so a bare name typed then
// is found in it. The screenshot is kept in the tests' artefact folder.

#include <gtest/gtest.h>

#include <QColor>
#include <QImage>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

#include "tests/support/ArtifactFolder.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr char kOpenAgain[] = R"(sleep 1
xdotool getwindowname "$window" > "$OUT/title"
xdotool windowfocus --sync "$window"
xdotool key ctrl+o
wait_for 20 xdotool search --onlyvisible --name "^Open Document$"
dialog=$(xdotool search --onlyvisible --name "^Open Document$" | head -n 1)
sleep 2
xdotool getwindowgeometry --shell "$dialog" > "$OUT/geometry"
wait_idle $program
"$GRAB" "$OUT/dialog.png"
xdotool windowfocus --sync "$dialog"
xdotool key alt+f
sleep 0.5
xdotool key Down
sleep 1
xdotool key alt+n
xdotool type --delay 20 "second.rtf"
xdotool key Return
sleep 2
xdotool getwindowname "$window" > "$OUT/second-title"
for attempt in 1 2 3 4 5; do
  program_ended $program && break
  xdotool key Escape
  xdotool windowfocus --sync "$window" 2>/dev/null
  xdotool key --window "$window" alt+F4
  wait_for 3 program_ended $program
done
kill $program 2>/dev/null
wait $program
exit 0
)";

std::map<std::string, int> ReadGeometry(const fs::path& path) {
  std::map<std::string, int> values;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    const size_t equals = line.find('=');
    if (equals != std::string::npos) values[line.substr(0, equals)] = std::stoi(line.substr(equals + 1));
  }
  return values;
}

TEST(FileDialogsXvfb, TheOpenDialogIsTheProgramsOwnWithItsPreviewAndFolderRow) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "file-dialogs-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  fs::create_directories(root / "docs");
  for (const char* name : {"letter.rtf", "second.rtf"})
    std::ofstream(root / "docs" / name) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 A letter.\\par}";
  const fs::path script = root / "run.sh";
  const std::string openFirst = "xdotool windowfocus --sync \"$window\"\nxdotool key ctrl+o\n" +
                                testsupport::AnswerFileDialogScript("Open Document", "$DOC");
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("") + openFirst + kOpenAgain);
  env.insert(QStringLiteral("DOC"), QString::fromStdString((root / "docs" / "letter.rtf").string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(root.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1280x1024x24");
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  if (fs::exists(root / "dialog.png"))
    fs::copy_file(root / "dialog.png", testsupport::ArtifactDir() / "file-dialogs-xvfb-open.png",
                  fs::copy_options::overwrite_existing);

  std::ifstream titleFile(root / "title");
  std::string title;
  std::getline(titleFile, title);
  EXPECT_NE(title.find("letter.rtf"), std::string::npos) << "the document typed into the dialog opened: " << title;

  std::ifstream secondFile(root / "second-title");
  std::getline(secondFile, title);
  EXPECT_NE(title.find("second.rtf"), std::string::npos) << "the folder chosen in the folder box was opened: " << title;

  const std::map<std::string, int> geometry = ReadGeometry(root / "geometry");
  ASSERT_TRUE(geometry.count("X") && geometry.count("WIDTH")) << "the Open dialog did not come again";
  const QRect dialog(geometry.at("X"), geometry.at("Y"), geometry.at("WIDTH"), geometry.at("HEIGHT"));
  // The standard controls and, on a screen this wide, the wider preview beside them.
  EXPECT_GE(dialog.width(), 800);
  const QImage shot(QString::fromStdString((root / "dialog.png").string()));
  ASSERT_FALSE(shot.isNull());
  // The preview area's right strip is painted (the "(None)" face or a page), not left black.
  const QColor strip = shot.pixelColor(dialog.right() - 40, dialog.center().y());
  EXPECT_GT(strip.red() + strip.green() + strip.blue(), 3 * 100);
}

}  // namespace
