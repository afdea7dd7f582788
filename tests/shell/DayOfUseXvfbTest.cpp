// End to end on a real X server, a day of use in one run of the real program on copies of small
// documents: it starts without files, the start document is typed in, three documents are opened
// with Ctrl+O and the File menu, the window list switches between them, text is typed, deleted,
// selected with the keyboard, a drag, a double and a triple click, copied and pasted from one
// document into another, Ctrl+N makes a new one, every document is closed (the close question
// answered Save, No and Cancel), and a second start hands a file over.
//
// The same day runs in-process in a twin of the main window at the same place: after each step
// the document area on the screen must show what the twin's active document paints off screen
// (the test answers each screenshot while the run goes on, so the run waits for what a step
// brings about instead of for a fixed time), and the saved files must hold exactly the typed
// text, read back by our loader and by LibreOffice. Where clicks and drags go comes from the
// twin's layout.

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QMainWindow>
#include <QMouseEvent>
#include <QTest>
#include <QWindow>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "commands/OptionsApply.h"
#include "document/model/CaretState.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TextRange.h"
#include "editor/DocForm.h"
#include "platform/ProcessStart.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/TextConversion.h"
#include "shell/DocDispatcher.h"
#include "shell/InterfaceRefresh.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/MainWindowFixture.h"
#include "tests/shell/PlacedMainWindow.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/GoldenImage.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/PeerText.h"
#include "tests/support/SavedDocument.h"
#include "tests/support/WindowPixels.h"
#include "tests/support/XvfbProgram.h"

namespace fs = std::filesystem;

namespace {

// The documents of the day, each a paragraph or two of Liberation Serif.
const std::vector<std::pair<std::string, std::string>> kFixtures = {
    {"morning.rtf", "Morning notes for the team.\\par"},
    {"agenda.rtf", "Agenda: budget review and lunch plans.\\par"},
    {"letter.rtf", "Dear reader,\\par thank you for the kind words.\\par"},
    {"handed.rtf", "Handed over by a second start.\\par"},
};

// The script's side of the day, besides the steps:
//   shown N          photographs the screen until the test finds step N shown (the test writes
//                    its verdict; a picture that never matches ends the wait after 40 s), then
//                    notes the visible windows
//   alive STEP       ends the run when the program is gone
//   answer TITLE KEY waits for the window of that title, focuses it and presses the key
//   menu KEY ITEM    opens a menu of the menu bar and picks the item by its key
constexpr char kDayFunctions[] = R"sh(DAY=$(dirname "$SHOT")
shown() {
  shown_until=$(($(date +%s) + 40))  # wait_for has a deadline of its own in until_time
  while :; do
    wait_idle $pid
    "$GRAB" "$DAY/shot-$1.png"
    : > "$DAY/ready-$1"
    wait_for 30 test -e "$DAY/verdict-$1" || { echo "no verdict on step $1" >&2; exit 5; }
    verdict=$(cat "$DAY/verdict-$1")
    rm -f "$DAY/verdict-$1"
    [ "$verdict" = shown ] && break
    [ "$(date +%s)" -lt $shown_until ] || break
    sleep 0.2
  done
  for w in $(xdotool search --onlyvisible --maxdepth 1 --name "" 2>/dev/null); do
    echo "$1 $(xdotool getwindowname "$w" 2>/dev/null)" >> "$DAY/windows"
  done
}
alive() {
  program_ended $pid && { echo "the program ended during $1" >&2; exit 3; }
  return 0
}
answer() {
  box=""
  for i in $(seq 1 100); do
    box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | head -n 1)
    [ -n "$box" ] && break
    sleep 0.2
  done
  [ -n "$box" ] || { echo "no window $1" >&2; exit 4; }
  xdotool windowfocus --sync "$box"
  xdotool key "$2"
  wait_for 20 gone "$1"
}
gone() {
  ! xdotool search --onlyvisible --name "^$1\$" >/dev/null 2>&1
}
menu_closed() {
  ! menu_open
}
menu() {
  for attempt in 1 2 3 4 5 6; do
    xdotool windowfocus --sync "$wid"
    xdotool key --window "$wid" "$1"
    wait_for 5 menu_open && break
  done
  xdotool key "$2"
  wait_for 10 menu_closed
}
xdotool mousemove 1020 760
xdotool windowfocus --sync "$wid"
)sh";

// What one step leaves on the screen: the twin's painting of the document area and where that
// area lies on the screen.
struct TExpectedShot {
  std::string name;
  platform::TBitmap painted;
  QRect area;
};

// A key chord as xdotool names it and as the twin presses it.
struct TChord {
  const char* xdotool;
  Qt::Key key;
  Qt::KeyboardModifiers modifiers = Qt::NoModifier;
};

// The caret may be on in the screenshot: a thin bar of the line's height is all that may differ.
constexpr double kCaretPixels = 60;

class DayOfUseXvfbTest : public testsupport::TMainWindowFixture {
 protected:
  void SetUp() override {
    TMainWindowFixture::SetUp();
    // Typing runs through the program's text conversion and AutoCorrect, as in the program.
    InstallTextConversionMethods();
    InstallAutoCorrectMethods();
    // The twin window shows the pages with the options the program applied (its settings hold
    // only the defaults).
    ApplyOptionRecords();
    form->Window()->setGeometry(testsupport::kPlacedWindow);
    ASSERT_TRUE(uitest::ShowAndWait(form->Window()));
    form->AfterStart();
    root = folder / "run";
    for (const fs::path& where : {root / "docs", folder / "twin"}) {
      fs::create_directories(where);
      for (const auto& [name, body] : kFixtures)
        std::ofstream(where / name) << "{\\rtf1\\ansi{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs24 " << body << "}";
    }
  }

  // ---- The steps, each done by the twin and written into the script.

  void Type(const std::string& text) {
    script += "xdotool type --delay 40 '" + text + "'\n";
    for (const char c : text) QTest::keyClick(form->Window()->windowHandle(), c);
    Settle();
  }
  void Press(std::initializer_list<TChord> chords) {
    script += "xdotool key --delay 80";
    for (const TChord& chord : chords) {
      script += std::string(" ") + chord.xdotool;
      QTest::keyClick(form->Window()->windowHandle(), chord.key, chord.modifiers);
    }
    script += "\n";
    Settle();
  }
  // Ctrl+O (or File, Open) and the path typed into the file dialog.
  void Open(const std::string& name, bool fromFileMenu) {
    script += fromFileMenu ? "menu alt+f o\n" : "xdotool key ctrl+o\n";
    script += testsupport::AnswerFileDialogScript("Open Document", (root / "docs" / name).string());
    ASSERT_TRUE(dispatcher->OpenDocumentFile(folder / "twin" / name, TDocFormat::Detect, 0));
    Settle();
  }
  // The window list at the foot of the View menu.
  void SwitchTo(const std::string& name) {
    const std::vector<TDoc*>& docs = DispatchedDocuments();
    for (size_t i = 0; i < docs.size(); ++i)
      if (docs[i]->fileName.filename() == name) {
        script += "menu alt+v " + std::to_string(i + 1) + "\n";
        dispatcher->ActivateDocument(*docs[i]);
        Settle();
        return;
      }
    FAIL() << name << " is not open";
  }
  // Ctrl+W and the answer to the close question ("Yes", "No", "Cancel"; empty: none is asked).
  void Close(const std::string& answer) {
    script += "xdotool key ctrl+w\n";
    if (answer == "Yes") {
      prompts.PushChoice("Yes");
      script += "answer Confirm Return\n";
    } else if (answer == "No") {
      prompts.PushChoice("No");
      script += "answer Confirm alt+n\n";
    } else if (answer == "Cancel") {
      prompts.PushEscape();
      script += "answer Confirm Escape\n";
    }
    QTest::keyClick(form->Window()->windowHandle(), Qt::Key_W, Qt::ControlModifier);
    Settle();
    EXPECT_EQ(prompts.Remaining(), 0u) << "the twin was not asked";
  }
  // A second start of the program with the file: it hands the file over and ends.
  void HandOver(const std::string& name) {
    script += "\"$QEL\" '" + (root / "docs" / name).string() +
              "' &\nsecond=$!\nwait_for 60 program_ended $second || { echo 'the second start did not end' >&2; exit 6; }\n";
    ASSERT_TRUE(dispatcher->OpenDocumentFile(folder / "twin" / name, TDocFormat::Detect, 0));
    Settle();
  }

  // Mouse steps at text positions of the active document, placed by the twin's layout. Each
  // starts after the double-click time, so it never counts as a further click of the one before.
  void Click(int32_t paragraph, int32_t character, int clicks) {
    const QPoint at = PointOf(paragraph, character);
    script += "sleep 0.6\nxdotool mousemove --window \"$wid\" " + std::to_string(at.x()) + " " + std::to_string(at.y()) +
              " click --repeat " + std::to_string(clicks) + " --delay 60 1\nxdotool mousemove 1020 760\n";
    QWidget* window = DocFormOf(*ActiveDocument())->Widget();
    const QPoint local = window->mapFrom(form->Window(), at);
    for (int click = 0; click < clicks; ++click) {
      Mouse(window, QEvent::MouseButtonPress, local, Qt::LeftButton);
      if (click == 1) Mouse(window, QEvent::MouseButtonDblClick, local, Qt::LeftButton);
      Mouse(window, QEvent::MouseButtonRelease, local, Qt::NoButton);
    }
    Settle();
  }
  // A drag that stays in the window's edge band scrolls it as long as the button is held, which
  // the twin cannot do: the drag runs on a line away from the edges.
  void Drag(int32_t paragraph, int32_t from, int32_t to) {
    const QPoint start = PointOf(paragraph, from);
    const QPoint end = PointOf(paragraph, to);
    const QPoint early = start + QPoint(12, 0);
    const auto move = [](const QPoint& p) { return "xdotool mousemove --window \"$wid\" " + std::to_string(p.x()) + " " + std::to_string(p.y()) + "\n"; };
    script += "sleep 0.6\n" + move(start) + "xdotool mousedown 1\nsleep 0.2\n" + move(early) + "sleep 0.2\n" + move(end) +
              "sleep 0.2\nxdotool mouseup 1\nxdotool mousemove 1020 760\n";
    QWidget* window = DocFormOf(*ActiveDocument())->Widget();
    Mouse(window, QEvent::MouseButtonPress, window->mapFrom(form->Window(), start), Qt::LeftButton);
    Mouse(window, QEvent::MouseMove, window->mapFrom(form->Window(), early), Qt::LeftButton);
    Mouse(window, QEvent::MouseMove, window->mapFrom(form->Window(), end), Qt::LeftButton);
    Mouse(window, QEvent::MouseButtonRelease, window->mapFrom(form->Window(), end), Qt::NoButton);
    Settle();
  }

  // The screen must show the twin's active document as it is now.
  void Shown(const std::string& name) {
    TDoc* doc = ActiveDocument();
    ASSERT_NE(doc, nullptr) << name;
    TDocForm& docForm = *DocFormOf(*doc);
    const QPoint origin = docForm.Widget()->mapTo(form->Window(), QPoint(docForm.DocArea.left, docForm.DocArea.top)) +
                          testsupport::kPlacedWindow.topLeft();
    TExpectedShot shot{name, testsupport::PaintedDocumentArea(docForm), {}};
    shot.area = QRect(origin, QSize(shot.painted.Width(), shot.painted.Height()));
    script += "shown " + std::to_string(shots.size()) + "\nalive '" + name + "'\n";
    shots.push_back(std::move(shot));
  }

  // ---- The run.

  // Answers every screenshot the script has taken since the last call.
  void AnswerShots() {
    for (size_t i = 0; i < shots.size(); ++i) {
      const fs::path ready = root / ("ready-" + std::to_string(i));
      if (!fs::exists(ready)) continue;
      fs::remove(ready);
      const bool shown = ShowsStep(i, false);
      const fs::path verdict = root / ("verdict-" + std::to_string(i));
      std::ofstream(fs::path(verdict).concat(".part")) << (shown ? "shown" : "again");
      fs::rename(fs::path(verdict).concat(".part"), verdict);
    }
  }
  // Whether the last screenshot of the step shows the twin's painting; with report, a failure
  // keeps both pictures.
  testing::AssertionResult ShowsStep(size_t index, bool report) {
    const TExpectedShot& shot = shots[index];
    const QImage screen(QString::fromStdString((root / ("shot-" + std::to_string(index) + ".png")).string()));
    if (screen.isNull()) return testing::AssertionFailure() << "no screenshot of " << shot.name;
    const platform::TBitmap shown = testsupport::CropToBitmap(screen, shot.area);
    const testsupport::TImageTolerance tolerance{.channel = 40,
                                                 .differingShare = kCaretPixels / (shot.painted.Width() * shot.painted.Height())};
    if (report) return testsupport::MatchesImage(shown, shot.painted, "day-of-use-" + std::to_string(index) + "-" + shot.name, tolerance);
    return testsupport::AlikeWithin(shown, shot.painted, tolerance) ? testing::AssertionSuccess() : testing::AssertionFailure();
  }
  fs::path root;
  std::string script = kDayFunctions;
  std::vector<TExpectedShot> shots;

 private:
  void Settle() {
    uitest::RunEventLoop(40);
    UpdateUserInterface();
    uitest::RunEventLoop(20);
  }
  // The window point (main window pixels) of the text position in the active document.
  QPoint PointOf(int32_t paragraph, int32_t character) {
    TDoc& doc = *ActiveDocument();
    TDocForm& docForm = *DocFormOf(doc);
    TTextPos pos = TextPosAt(paragraph, character);
    doc.Layout().SetCaretPos(doc, pos, 0);
    const TCaretState& caret = doc.caretState;
    const platform::TPoint client =
        docForm.DocumentToWindow({caret.x + caret.metrics.xOffset, caret.y + caret.metrics.height / 2});
    return docForm.Widget()->mapTo(form->Window(), QPoint(client.x, client.y));
  }
  static void Mouse(QWidget* window, QEvent::Type type, const QPoint& at, Qt::MouseButtons buttons) {
    QMouseEvent event(type, at, window->mapToGlobal(at), Qt::LeftButton, buttons, Qt::NoModifier);
    QApplication::sendEvent(window, &event);
  }
};

// The paragraphs of a saved file as our loader reads them.
std::vector<std::string> LoadedParagraphs(const fs::path& file) {
  const testsupport::TSavedDocument saved(file);
  if (!saved.loaded) return {"(not loaded)"};
  return testsupport::ParagraphTexts(*saved, TStory::Main);
}

TEST_F(DayOfUseXvfbTest, ADayOfTypingOpeningSwitchingCopyingAndClosingShowsEveryStepAndSavesTheText) {
  if (const std::string missing = testsupport::MissingXvfbTools(); !missing.empty()) GTEST_SKIP() << missing;
  dispatcher->StartUp();
  uitest::RunEventLoop(50);
  Shown("start-document");
  Type("Start of the day");
  Shown("typed-into-the-start-document");
  Open("morning.rtf", false);
  Shown("opened-with-ctrl-o");
  Open("agenda.rtf", true);
  Shown("opened-from-the-file-menu");
  Open("letter.rtf", false);
  Shown("third-opened");

  SwitchTo("morning.rtf");
  Shown("switched-to-morning");
  Press({{"ctrl+End", Qt::Key_End, Qt::ControlModifier}});
  Type(" Typed here");
  Shown("typed");
  Press({{"BackSpace", Qt::Key_Backspace}, {"BackSpace", Qt::Key_Backspace}, {"BackSpace", Qt::Key_Backspace},
         {"BackSpace", Qt::Key_Backspace}, {"BackSpace", Qt::Key_Backspace}, {"Home", Qt::Key_Home}, {"Delete", Qt::Key_Delete}});
  Shown("deleted");
  Type("M");
  Press({{"Home", Qt::Key_Home}});
  for (int i = 0; i < 7; ++i) Press({{"shift+Right", Qt::Key_Right, Qt::ShiftModifier}});
  Shown("selected-with-the-keyboard");
  Press({{"ctrl+c", Qt::Key_C, Qt::ControlModifier}});

  SwitchTo("agenda.rtf");
  Click(0, 10, 2);
  Shown("double-clicked-word");
  Press({{"ctrl+v", Qt::Key_V, Qt::ControlModifier}});
  Shown("pasted-over-the-word");

  SwitchTo("letter.rtf");
  Click(1, 6, 3);
  Shown("triple-clicked-paragraph");
  Press({{"ctrl+c", Qt::Key_C, Qt::ControlModifier}});
  SwitchTo("morning.rtf");
  Press({{"ctrl+End", Qt::Key_End, Qt::ControlModifier}, {"Return", Qt::Key_Return}, {"ctrl+v", Qt::Key_V, Qt::ControlModifier}});
  Shown("pasted-paragraph");

  SwitchTo("letter.rtf");
  // The caret leaves the paragraph the triple click selected: a press on a selection would drag it.
  Press({{"ctrl+Home", Qt::Key_Home, Qt::ControlModifier}});
  Drag(1, 0, 9);
  Shown("dragged-selection");
  Press({{"ctrl+c", Qt::Key_C, Qt::ControlModifier}});
  SwitchTo("agenda.rtf");
  Press({{"ctrl+End", Qt::Key_End, Qt::ControlModifier}});
  Type(" ");
  Press({{"ctrl+v", Qt::Key_V, Qt::ControlModifier}});
  Shown("pasted-dragged-words");

  Press({{"ctrl+n", Qt::Key_N, Qt::ControlModifier}});
  Type("Fresh page");
  Shown("new-document");
  Close("No");
  Shown("new-document-closed-unsaved");
  SwitchTo("agenda.rtf");
  Close("Cancel");
  Shown("close-cancelled");
  Close("Yes");
  Shown("agenda-saved-and-closed");
  SwitchTo("morning.rtf");
  Close("Yes");
  Shown("morning-saved-and-closed");
  SwitchTo("letter.rtf");
  Close("");
  Shown("letter-closed");

  HandOver("handed.rtf");
  Shown("handed-over");
  Press({{"ctrl+End", Qt::Key_End, Qt::ControlModifier}});
  Type(" Typed after.");
  Press({{"ctrl+s", Qt::Key_S, Qt::ControlModifier}});
  Shown("handed-over-typed-and-saved");
  Close("");
  Shown("start-document-again");
  Close("No");
  ASSERT_TRUE(DispatchedDocuments().empty());

  fs::create_directories(root);
  const testsupport::TXvfbRun run =
      testsupport::RunPlacedMainWindow(root, {}, script, 600000, [this] { AnswerShots(); });
  for (const char* file : {"screen.png", "windows"})
    if (fs::exists(root / file)) fs::copy_file(root / file, testsupport::ArtifactDir() / (std::string("day-of-use-") + file), fs::copy_options::overwrite_existing);
  ASSERT_TRUE(run.finished) << "the program did not close";
  ASSERT_EQ(run.exitCode, 0) << run.errors;

  for (size_t i = 0; i < shots.size(); ++i) EXPECT_TRUE(ShowsStep(i, true)) << "step " << i << ": " << shots[i].name;

  // No window but the main window was left on the screen after any step. A window without a
  // title (the toolkit keeps one shown for itself) is nothing the user sees.
  std::ifstream windows(root / "windows");
  for (std::string line; std::getline(windows, line);) {
    const std::string title = line.substr(line.find(' ') + 1);
    if (title.find_first_not_of(" \t\r") == std::string::npos) continue;
    EXPECT_TRUE(title.starts_with("Corvanta Word Zozavadiz")) << "a stray window after step " << line;
  }

  // What was saved, read by our loader and by LibreOffice.
  const std::vector<std::pair<std::string, std::vector<std::string>>> expected = {
      {"morning.rtf", {"Morning notes for the team. Typed", "thank you for the kind words."}},
      {"agenda.rtf", {"Agenda: Morning review and lunch plans. thank you"}},
      {"letter.rtf", {"Dear reader,", "thank you for the kind words."}},
      {"handed.rtf", {"Handed over by a second start. Typed after."}},
  };
  for (const auto& [name, paragraphs] : expected) EXPECT_EQ(LoadedParagraphs(root / "docs" / name), paragraphs) << name;
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) {
    std::cout << "LibreOffice (soffice) is not installed: the saved files are not read by it\n";
    return;
  }
  std::string command = testsupport::Quoted(soffice) + " -env:UserInstallation=file://" + (root / "profile").string() +
                        " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir " + testsupport::Quoted(root / "txt");
  for (const auto& [name, paragraphs] : expected) command += " " + testsupport::Quoted(root / "docs" / name);
  ASSERT_TRUE(testsupport::RunQuietly(command));
  for (const auto& [name, paragraphs] : expected)
    EXPECT_EQ(testsupport::NonEmptyLines(testsupport::ReadText(root / "txt" / fs::path(name).replace_extension(".txt"))), paragraphs)
        << "LibreOffice: " << name;
}

}  // namespace
