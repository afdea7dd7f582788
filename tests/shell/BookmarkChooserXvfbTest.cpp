// End to end on a real X server: in the real program a right click on the status bar's position
// shows the bookmark chooser, a typed letter picks the second bookmark and Enter goes there; text
// typed then lands at that bookmark in the saved file.

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

constexpr char kScript[] = R"sh(sleep 2
xdotool mousemove --window "$window" 500 300 click 1
sleep 1
xdotool key ctrl+Home
sleep 1
eval "$(xdotool getwindowgeometry --shell "$window")"
xdotool mousemove --window "$window" 40 $((HEIGHT - 8)) click 3
if ! wait_for 15 menu_open; then
  echo "the bookmark chooser did not open" >&2
  kill -TERM $program
  exit 3
fi
sleep 0.5
xdotool key --delay 200 s Return
sleep 1
xdotool type --delay 100 "X"
sleep 0.5
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)sh";

// The paragraph's characters without the marks of its range objects.
std::u16string ParagraphText(TDoc& doc, int32_t par) {
  std::u16string text;
  doc.Par(par).BuildText(text);
  std::erase_if(text, [](char16_t c) { return c < u' '; });
  return text;
}

TEST(BookmarkChooserXvfb, TheStatusBarsChooserGoesToTheTypedBookmark) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "bookmark-chooser-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "marks.rtf";
  std::ofstream(document) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 "
                             "{\\*\\bkmkstart First}Alpha{\\*\\bkmkend First} line.\\par "
                             "Middle line.\\par "
                             "{\\*\\bkmkstart Second}Beta{\\*\\bkmkend Second} line.\\par}";
  const fs::path script = root / "marks.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_GE(saved->ParCount(), 3);
  EXPECT_EQ(ParagraphText(*saved, 0).substr(0, 5), u"Alpha");
  EXPECT_EQ(ParagraphText(*saved, 2).substr(0, 5), u"XBeta") << "typed at the chosen bookmark";
}

}  // namespace
