// End to end on a real X server: in the real program the second word of a fixture's copy is
// selected, "Font Format" opened from the Format menu, its font colour palette dropped down (the
// dialog keeps the focus) and closed with Esc, 14 pt and Bold set and OK pressed; the saved file
// has that word bold at 14 pt and the next one as it was. The screenshots of the dialog and of
// the open palette are kept with the test artifacts.

#include <QImage>
#include <QString>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

#include "base/FormatProps.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/TextRange.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// A key sent while a loaded machine is still opening a window can be lost: each step waits for
// what it brings about. The palette is dropped down from the keyboard (Alt+N, then Alt+Down).
constexpr char kScript[] = R"(palette_closed() { ! menu_open; }
wait_idle $program
xdotool mousemove --window "$window" 500 400 click 1
wait_idle $program
xdotool key --delay 150 ctrl+Home ctrl+Right ctrl+shift+Right
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 200 alt+o f
  wait_for 15 xdotool search --onlyvisible --name "^Font Format$" && break
  xdotool key Escape Escape
done
dialog=$(xdotool search --onlyvisible --name "^Font Format$" | head -n 1)
wait_idle $program
"$GRAB" "$OUT/font-dialog.png"
xdotool key --delay 200 alt+n alt+Down
wait_for 10 menu_open
wait_idle $program
"$GRAB" "$OUT/font-palette.png"
xdotool getwindowfocus getwindowname > "$OUT/active-with-palette"
xdotool key Escape
wait_for 10 palette_closed
wait_idle $program
xdotool search --onlyvisible --name "^Font Format$" > "$OUT/dialog-after-escape"
xdotool key --delay 200 alt+z ctrl+a 1 4 alt+b
wait_idle $program
xdotool key Return
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Font Format$"'
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(FontDialogXvfb, FourteenPointBoldChosenInTheFontDialogIsSaved) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "font-dialog-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "formatted.rtf";
  fs::copy_file(testsupport::DataDir() / "rtf" / "formatted.rtf", document);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path script = root / "font.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  for (const char* shot : {"font-dialog.png", "font-palette.png"}) {
    ASSERT_TRUE(fs::exists(out / shot)) << shot;
    EXPECT_FALSE(QImage(QString::fromStdString((out / shot).string())).isNull()) << shot;
    fs::copy_file(out / shot, testsupport::ArtifactDir() / (std::string("font-dialog-xvfb-") + shot),
                  fs::copy_options::overwrite_existing);
  }
  // The palette's picture differs from the dialog's: it was shown.
  EXPECT_NE(QImage(QString::fromStdString((out / "font-dialog.png").string())),
            QImage(QString::fromStdString((out / "font-palette.png").string())));
  EXPECT_EQ(testsupport::ReadText(out / "active-with-palette"), "Font Format\n") << "the dialog keeps the focus";
  EXPECT_FALSE(testsupport::ReadText(out / "dialog-after-escape").empty()) << "Esc closes the palette, not the dialog";

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  struct TCase {
    int32_t par;
    int32_t character;
    int32_t bold;
    int32_t size;  // half points
  };
  // "bold plain" then "Second": "plain" becomes bold at 14 pt, the words around it stay.
  for (const TCase c : {TCase{0, 1, 1, 24}, TCase{0, 7, 1, 28}, TCase{1, 2, 0, 24}}) {
    TTextPos at;
    SetTextPos(at, c.par, c.character);
    TCharProps props{};
    CharAttrsAt(*saved, at, props);
    EXPECT_EQ(props[cpBold], c.bold) << "paragraph " << c.par << " character " << c.character;
    EXPECT_EQ(props[cpSize], c.size) << "paragraph " << c.par << " character " << c.character;
  }
}

}  // namespace
