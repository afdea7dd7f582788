// End to end on a real X server: in the real program "&Find..." of the Edit menu opens the Find
// and Replace window; on its Replace page "fox" replaced by "cat" with Replace All, then saved,
// leaves "cat" in every place of the file. Insert > Page Numbers... opens its dialog on the way.

#include <QImage>
#include <filesystem>
#include <gtest/gtest.h>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// Each step waits for what it brings about. The caret starts at the document's start, so Replace
// All needs one pass and asks nothing before its closing message. The Replace tab is clicked where the window's tab
// bar puts it (the right half of the bar; the form's test checks the point).
constexpr char kScript[] = R"(sleep 2
xdotool mousemove --window "$window" 500 400 click 1
sleep 1
xdotool key ctrl+Home
sleep 0.5
for attempt in 1 2 3; do
  xdotool windowfocus --sync "$window"
  xdotool key --delay 200 alt+e f
  wait_for 15 xdotool search --onlyvisible --name "^Find/Replace$" && break
  xdotool key Escape Escape
done
find=$(xdotool search --onlyvisible --name "^Find/Replace$" | head -n 1)
[ -n "$find" ] || { echo "the Find and Replace window did not open" >&2; kill -TERM $program; exit 3; }
sleep 1
# The window took the keyboard itself: nothing gives it the focus here.
xdotool mousemove --window "$find" 291 16 click 1
sleep 0.5
xdotool key --delay 150 alt+f ctrl+a
xdotool type --delay 80 fox
xdotool key --delay 150 alt+r ctrl+a
xdotool type --delay 80 cat
sleep 0.5
wait_idle $program
"$GRAB" "$OUT/replace-page.png"
xdotool key alt+a
if wait_for 15 xdotool search --onlyvisible --name "^Information$"; then
  box=$(xdotool search --onlyvisible --name "^Information$" | head -n 1)
  xdotool getwindowname "$box" > "$OUT/message-title"
  xdotool windowfocus --sync "$box"
  sleep 0.3
  xdotool key Return
fi
sleep 1
xdotool windowfocus --sync "$find"
xdotool key Escape
wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Find/Replace$"'
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key --delay 200 alt+i n
if wait_for 15 xdotool search --onlyvisible --name "^Insert Page Numbers$"; then
  sleep 1
  wait_idle $program
  "$GRAB" "$OUT/page-numbers.png"
  xdotool key Escape
  wait_for 10 sh -c '! xdotool search --onlyvisible --name "^Insert Page Numbers$"'
fi
xdotool windowfocus --sync "$window"
sleep 0.5
xdotool key ctrl+s
wait_for 20 test "$DOC" -nt "$settings"  # the save reached the file
kill -TERM $program
wait $program
exit 0
)";

TEST(FindReplaceXvfb, ReplaceAllOnTheReplacePageReplacesEveryFoxInTheSavedFile) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "find-replace-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "foxes.rtf";
  fs::copy_file(testsupport::DataDir() / "find" / "foxes.rtf", document);
  const fs::path out = root / "out";
  fs::create_directories(out);
  const fs::path script = root / "find.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);
  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("OUT"), QString::fromStdString(out.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  env.insert(QStringLiteral("GRAB"), QStringLiteral(CORVANTA_SCREEN_GRAB));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  for (const char* shot : {"replace-page.png", "page-numbers.png"}) {
    ASSERT_TRUE(fs::exists(out / shot)) << shot << " was not taken: " << run.errors;
    EXPECT_FALSE(QImage(QString::fromStdString((out / shot).string())).isNull()) << shot;
    fs::copy_file(out / shot, testsupport::ArtifactDir() / (std::string("find-replace-xvfb-") + shot),
                  fs::copy_options::overwrite_existing);
  }
  EXPECT_EQ(testsupport::ReadText(out / "message-title"), "Information\n") << "Replace All tells how many it replaced";

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  ASSERT_GE(saved->ParCount(), 3);
  const std::u16string expected[] = {u"The quick brown cat jumps.", u"A cat, another cat.", u"No animals here."};
  for (int32_t par = 0; par < 3; ++par) {
    std::u16string text;
    saved->Par(par).BuildText(text);
    std::erase_if(text, [](char16_t c) { return c < u' '; });
    EXPECT_EQ(text, expected[par]) << "paragraph " << par;
  }
}

}  // namespace
