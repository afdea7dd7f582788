// End to end on a real X server: a safe copy left by an earlier run makes the program ask at its
// start whether to restore it. Ticking "Do not ask again" in that box shows the explanation below
// the buttons, drawn by the rich viewer: the box grows, and "Caution!" shows in red and the
// sentence after it in blue.

#include <QImage>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/shell/ShellFixture.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr char kSteps[] = R"sh(
"$QEL" -sfn "$INI" &
pid=$!
find_box() { box=$(xdotool search --onlyvisible --name "^Confirm$" 2>/dev/null | head -n 1); [ -n "$box" ]; }
if ! wait_for 60 find_box; then echo "the safe copy was not offered" >&2; kill -KILL $pid; exit 4; fi
xdotool windowfocus --sync "$box"
sleep 0.5
eval "$(xdotool getwindowgeometry --shell "$box")"
echo "closed $HEIGHT" > "$OUT"
xdotool key alt+s
sleep 1
eval "$(xdotool getwindowgeometry --shell "$box")"
echo "open $X $Y $WIDTH $HEIGHT" >> "$OUT"
wait_idle $pid
"$GRAB" "$SHOT"
# Esc keeps the copy; then the program closes.
xdotool key Escape
sleep 1
for attempt in 1 2 3 4 5; do
  program_ended $pid && break
  main=$(xdotool search --onlyvisible --name "^Corvanta Word Zozavadiz" 2>/dev/null | head -n 1)
  [ -n "$main" ] && xdotool windowfocus --sync "$main" && xdotool key --window "$main" alt+F4
  wait_for 3 program_ended $pid
done
program_ended $pid || kill -KILL $pid
wait $pid
exit 0
)sh";

bool HasPixel(const QImage& image, const QRect& area, QRgb color) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((image.pixel(x, y) & 0xFFFFFF) == (color & 0xFFFFFF)) return true;
  return false;
}

TEST(MessageExplanationXvfb, TickingDoNotAskAgainShowsTheColouredExplanation) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "message-explanation-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  // The safe copy where the program keeps its temporary files.
  const fs::path temp = fs::path(env.value(QStringLiteral("TMPDIR")).toStdString()) / ("corvanta-" + std::to_string(::geteuid()));
  fs::create_directories(temp);
  ::chmod(temp.c_str(), 0700);
  std::ofstream(temp / "~Cor1.cvd") << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 Kept\\par}";
  const fs::path settings = root / "settings.ini";
  std::ofstream(settings, std::ios::binary) << "[General]\r\nRunCount=1\r\n";
  const fs::path script = root / "explanation.sh";
  testsupport::WriteXvfbScript(script, "#!/bin/sh\n" + std::string(testsupport::kXvfbWaitFunctions) + kSteps);
  const fs::path out = root / "geometry.txt";
  const fs::path shot = root / "screen.png";
  env.insert(QStringLiteral("INI"), QString::fromStdString(settings.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("SHOT"), QString::fromStdString(shot.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env, {}, "1024x768x24", 120000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  std::istringstream geometry(testsupport::ReadTextFile(out));
  std::string word;
  int closedHeight = 0, x = 0, y = 0, width = 0, height = 0;
  geometry >> word >> closedHeight >> word >> x >> y >> width >> height;
  ASSERT_GT(closedHeight, 0) << testsupport::ReadTextFile(out);
  EXPECT_GT(height, closedHeight + 100);  // the explanation runs over several lines
  const QImage screen(QString::fromStdString(shot.string()));
  ASSERT_FALSE(screen.isNull());
  const QRect explanation = QRect(x, y + closedHeight - 40, width, height - closedHeight + 40).intersected(screen.rect());
  EXPECT_TRUE(HasPixel(screen, explanation, qRgb(255, 0, 0)));  // "Caution!"
  EXPECT_TRUE(HasPixel(screen, explanation, qRgb(0, 0, 255)));  // the sentence that follows
}

}  // namespace
