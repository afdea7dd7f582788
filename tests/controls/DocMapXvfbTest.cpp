// End to end on a real X server: a test host shows a document window and the document map of a
// file with three headings; xdotool drags the first heading below the third as a user would.
// The saved file has the new order, one Undo puts the old one back, and a screenshot of the map
// and a hyperlink box is kept.

#include <QString>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/TestSupport.h"
#include "tests/support/XvfbProgram.h"

namespace {

// The texts of the saved file's paragraphs that have any.
std::vector<std::u16string> SavedTexts(const std::filesystem::path& file) {
  // EXPECT is used since the fatal ASSERT macros need a function returning void. Characters below
  // the space are dropped, and a paragraph left with nothing is skipped, so the lists compare by
  // visible text only.
  testsupport::TSavedDocument saved(file);
  EXPECT_TRUE(saved.loaded) << file;
  std::vector<std::u16string> texts;
  for (int32_t i = 0; i < saved->ParCount(); ++i) {
    std::u16string text;
    for (char16_t c : GetParText(saved->Par(i)).Text())
      if (c >= u' ') text += c;
    if (!text.empty()) texts.push_back(text);
  }
  return texts;
}

TEST(DocMapXvfb, DraggingTheFirstHeadingBelowTheThirdMovesItsTextAndOneUndoPutsItBack) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const std::filesystem::path folder = testsupport::TempDir() / "doc-map-xvfb";
  std::filesystem::create_directories(folder);
  const std::filesystem::path rtf = folder / "headings.rtf";
  // The stream is a temporary, closed at the end of the statement, so the whole file is written
  // before the host opens it. The \pard before each body text resets the paragraph, which keeps
  // the heading's outline level off it.
  std::ofstream(rtf) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 "
                        "\\pard\\outlinelevel0 First heading\\par \\pard First text\\par "
                        "\\pard\\outlinelevel0 Second heading\\par \\pard Second text\\par "
                        "\\pard\\outlinelevel0 Third heading\\par \\pard Third text\\par}";
  const std::filesystem::path script = folder / "run.sh";
  // The host's status file gives two points as row0=x,y and below=x,y, which the shell cuts at the
  // comma. The pointer goes down in eight steps, so the map sees a path and not one jump: from y
  // 100 to 180 it stops at 110, 120 and so on. The first save is waited for before Undo is
  // pressed, so that the file shows the moved order. Ending with wait makes the host's exit code
  // the script's own.
  testsupport::WriteXvfbScript(script, std::string("#!/bin/sh\n") + std::string(testsupport::kXvfbWaitFunctions) + R"sh(
host=$1; cd "$2" || exit 1; rm -f status saved-*.rtf map.png
"$host" "$3" . & pid=$!
wait_for 60 test -s status || exit 5
for w in $(cat status); do
  case $w in row0=*) from=${w#row0=} ;; below=*) to=${w#below=} ;; esac
done
fx=${from%,*}; fy=${from#*,}; tx=${to%,*}; ty=${to#*,}
window=$(xdotool search --onlyvisible --name "document map test host" | head -n 1)
[ -n "$window" ] && xdotool windowfocus "$window"
xdotool mousemove "$fx" "$fy"; sleep 0.3
xdotool mousedown 1; sleep 0.3
steps=8; i=1
while [ $i -le $steps ]; do
  xdotool mousemove "$fx" $((fy + (ty - fy) * i / steps)); sleep 0.15; i=$((i + 1))
done
sleep 0.3; xdotool mouseup 1; sleep 1.5
xdotool key ctrl+s; wait_for 10 test -s saved-1.rtf
xdotool mousemove 900 650; sleep 0.5; xdotool key ctrl+p; wait_for 10 test -s map.png
xdotool key ctrl+z; sleep 1
xdotool key ctrl+s; wait_for 10 test -s saved-2.rtf
sleep 0.5; xdotool key ctrl+q
wait $pid
)sh");
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(
      script, QProcessEnvironment::systemEnvironment(),
      {QStringLiteral(CORVANTA_DOC_MAP_HOST), QString::fromStdString(folder.string()),
       QString::fromStdString(rtf.string())},
      "1024x768x24", 120000);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  // The script ends with 1 when the folder cannot be entered, with 5 when the host wrote no status
  // in time, and otherwise with the host's own code.
  ASSERT_EQ(run.exitCode, 0) << run.errors;
  // The picture is copied before the order checks, so it is kept when those fail. Without
  // overwrite_existing a copy left by an earlier run would make copy_file throw.
  if (std::filesystem::exists(folder / "map.png"))
    std::filesystem::copy_file(folder / "map.png", testsupport::ArtifactDir() / "doc-map-xvfb.png",
                               std::filesystem::copy_options::overwrite_existing);
  EXPECT_TRUE(std::filesystem::exists(folder / "map.png"));
  ASSERT_TRUE(std::filesystem::exists(folder / "saved-1.rtf"));
  // The first heading takes its body text along, so two paragraphs move, not one.
  EXPECT_EQ(SavedTexts(folder / "saved-1.rtf"),
            (std::vector<std::u16string>{u"Second heading", u"Second text", u"Third heading", u"Third text",
                                         u"First heading", u"First text"}));
  ASSERT_TRUE(std::filesystem::exists(folder / "saved-2.rtf"));
  EXPECT_EQ(SavedTexts(folder / "saved-2.rtf"),
            (std::vector<std::u16string>{u"First heading", u"First text", u"Second heading", u"Second text",
                                         u"Third heading", u"Third text"}));
}

}  // namespace
