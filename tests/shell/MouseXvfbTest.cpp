// End to end on a real X server: the program opens a copy of a page of numbered words, and
// xdotool double-clicks a word and types over it, drags over a line and types over the
// selection, and drags a selected word further down; the saved file must show all three, every
// word still standing apart.

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "tests/support/ProgramEnvironment.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/XvfbProgram.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWords = 600;

// Each step waits past the double-click time, so no click counts as the third of three.
constexpr char kScript[] = R"sh(sleep 2
xdotool mousemove --window "$window" 500 330 click 1
sleep 1
# A double click selects a word; typing replaces it.
xdotool mousemove --window "$window" 500 330 click --repeat 2 --delay 60 1
sleep 1
xdotool type "X"
sleep 1
# A drag over a line selects its words; typing replaces them.
xdotool mousemove --window "$window" 300 420 mousedown 1
sleep 0.2
xdotool mousemove --window "$window" 330 420
sleep 0.2
xdotool mousemove --window "$window" 700 420
sleep 0.2
xdotool mouseup 1
sleep 1
xdotool type "Y"
sleep 1
# A selected word dragged further down moves there.
xdotool mousemove --window "$window" 500 510 click --repeat 2 --delay 60 1
sleep 1
# Away and back: a loaded program may take the press within its double-click time of the
# double click, as a third click; leaving the place ends that chance in any timing.
xdotool mousemove --window "$window" 500 560
sleep 0.2
xdotool mousemove --window "$window" 500 510
sleep 0.2
# Slower steps: under a loaded machine the drag's press and moves may reach the program late.
xdotool mousedown 1
sleep 0.5
xdotool mousemove --window "$window" 505 520
sleep 0.5
xdotool mousemove --window "$window" 400 600
sleep 1
xdotool mouseup 1
# Keys reaching the program before a late drop ends the drag are the drag's own: Ctrl+S is
# pressed until the file has been written.
before=$(stat -c %y "$DOC")
for attempt in $(seq 30); do
  sleep 1
  xdotool key ctrl+s
  wait_for 2 sh -c '[ "$(stat -c %y "$DOC")" != "$0" ]' "$before" && break
done
kill -TERM $program
wait_for 60 program_ended $program || kill -KILL $program
wait $program
exit 0
)sh";

std::string Word(int n) {
  std::ostringstream word;
  word << 'w' << (1000 + n);
  return word.str();
}

TEST(MouseXvfb, ADoubleClickADragSelectionAndATextDragReachTheSavedFile) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  const fs::path root = testsupport::TempDir() / "mouse-xvfb";
  fs::remove_all(root);
  QProcessEnvironment env = testsupport::IsolatedProgramEnvironment(root);
  const fs::path document = root / "words.rtf";
  {
    std::ofstream rtf(document);
    rtf << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 ";
    for (int i = 0; i < kWords; ++i) rtf << Word(i) << (i + 1 < kWords ? " " : "");
    rtf << "\\par}";
  }
  const fs::path script = root / "mouse.sh";
  testsupport::WriteXvfbScript(script, testsupport::QelStartScript("\"$DOC\"") + kScript);

  env.insert(QStringLiteral("DOC"), QString::fromStdString(document.string()));
  env.insert(QStringLiteral("QEL"), QStringLiteral(CORVANTA_QEL));
  const testsupport::TXvfbRun run = testsupport::RunUnderXvfb(script, env);
  ASSERT_TRUE(run.finished) << "xvfb-run did not finish";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  const testsupport::TSavedDocument saved(document);
  ASSERT_TRUE(saved.loaded);
  std::u16string text16;
  for (int32_t p = 0; p < saved->ParCount(); ++p) {
    TTextRange par;
    SetRangeInPar(par, p, 0, saved->Par(p).CharCount() - 1);
    text16 += GetFragmentText(*saved, par, rtPlain) + u" ";
  }

  const std::string text(text16.begin(), text16.end());
  std::istringstream tokens(text);
  std::vector<std::string> words;
  for (std::string token; tokens >> token;) words.push_back(token);
  // Smart spacing keeps the dropped word apart from its new neighbours and leaves no doubled
  // space where it was: every word stands alone.
  std::vector<std::string> numbered;
  const std::regex numberedWord("w[0-9]{4}");
  for (const std::string& word : words) {
    if (std::regex_match(word, numberedWord)) numbered.push_back(word);
    else EXPECT_TRUE(word == "X" || word == "Y") << "a joined word: " << word << " in " << text;
  }
  EXPECT_EQ(text.find("  "), std::string::npos) << "a doubled space: " << text;
  // The double-clicked word became "X", the dragged-over words one "Y".
  EXPECT_EQ(std::count(words.begin(), words.end(), "X"), 1) << text;
  ASSERT_EQ(std::count(words.begin(), words.end(), "Y"), 1) << text;
  std::vector<int> numbers;
  for (const std::string& word : numbered) numbers.push_back(std::stoi(word.substr(1)) - 1000);
  EXPECT_EQ(std::set<int>(numbers.begin(), numbers.end()).size(), numbers.size()) << "no word twice";
  EXPECT_LE(numbers.size() + 1 + 3, static_cast<size_t>(kWords)) << "the drag took several words";
  // One word left its place for a later one: the numbers are no longer in order.
  EXPECT_FALSE(std::is_sorted(numbers.begin(), numbers.end())) << text;
}

}  // namespace
