// The timer-9 job over Debian's en_US dictionary with an injected clock: what a whole pass ends
// in, how much one step does, when it does nothing, and the word being typed.

#include "shell/BackgroundSpellcheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/Paragraph.h"
#include "document/model/ParagraphQueries.h"
#include "document/ops/OperationArgs.h"
#include "platform/ProcessMemory.h"
#include "platform/TickClock.h"
#include "proofing/DocumentSpellcheck.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kNoProofing = 1024;
constexpr uint32_t kMisspelt = 255;
// The fixture puts these flags back before each test, so a test changes options by adding or
// clearing bits from this value.
constexpr int32_t kDefaultFlags = 0x1F0 | spellcheck_flags::kCaseMustFit;

struct TMarkSpan {
  uint32_t first;
  uint32_t end;
  bool operator==(const TMarkSpan&) const = default;
};

// Wires a real manager and its hooks to one document and replaces the program's tick clock, so a
// test decides how much time a step sees. What it replaces globally is put back in TearDown.
class BackgroundSpellcheckTest : public testing::Test {
 protected:
  void SetUp() override {
    // The skip leaves SetUp before anything global is replaced, so hooks stays null and TearDown
    // has nothing to undo.
    if (!std::filesystem::exists("/usr/share/hunspell/en_US.dic")) GTEST_SKIP() << "hunspell-en-us is not installed";
    const std::filesystem::path folder = testsupport::TempDir() / "background-spellcheck";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    manager = std::make_unique<TSpellcheckManager>(folder, "/usr/share/hunspell");
    manager->SetOpenDocuments([this] { return std::vector<TDoc*>{&doc()}; });
    hooks = std::make_unique<TSpellcheckHooks>(*manager);
    previousHooks = SetProofingHooks(hooks.get());
    options->spellCheckFlags = kDefaultFlags;
    // The clock moves before it answers: with a tickStep of 4 the first reading is 1004 and each
    // further one is 4 ms later. With 0 it stands still until a test sets now.
    previousTicks = platform::SetTickSource([this] { return now += tickStep; });
  }
  void TearDown() override {
    if (!hooks) return;
    platform::SetTickSource(previousTicks);
    SetProofingHooks(previousHooks);
    // The memory test leaves an override behind; without this reset later tests in the process
    // would see that figure.
    platform::OverrideProcessMemoryBytes(std::nullopt);
  }

  TDoc& doc() { return text.doc(); }
  // Gives each paragraph its own language token, as the language decides whether the text is
  // checked at all, then restarts the pass so the state is Running when the test begins to step.
  void Fill(const std::vector<std::u16string>& paragraphs, int language = kEnglishUs) {
    std::vector<TParDescription> pars;
    for (const std::u16string& paragraph : paragraphs)
      pars.push_back({TContentBuilder().Token(cpLanguage, language).Text(paragraph).Mark()});
    FillParagraphs(doc(), pars);
    RestartSpellcheck(doc());
  }
  void Step(bool mainWindowEnabled = true) { RunBackgroundSpellcheckStep(*manager, &doc(), mainWindowEnabled); }
  // Steps until the pass ended; the number of steps.
  int RunPass() {
    int steps = 0;
    // The bound makes a pass that never ends fail in the caller's state check instead of hanging
    // the test.
    while (doc().spellState.state == TSpellState::Running && steps < 100000) {
      Step();
      ++steps;
    }
    return steps;
  }
  // The paragraph's current marks (stale ones are dropped on reading).
  std::vector<TMarkSpan> Marks(int32_t par) {
    ResetSpellMarksIfCheckersChanged(doc().Par(par));
    std::vector<TMarkSpan> marks;
    // Only marks with the misspelt value count; a mark with another value is left out of the
    // comparison.
    for (const TSpellMark& mark : doc().Par(par).Spell().marks)
      if (mark.value == kMisspelt) marks.push_back({mark.key, mark.key2});
    return marks;
  }

  TTextDoc text{{{Text(u"")}}};
  std::unique_ptr<TSpellcheckManager> manager;
  // Declared after the manager it refers to, so it is destroyed first.
  std::unique_ptr<TSpellcheckHooks> hooks;
  TProofingHooks* previousHooks = nullptr;
  testsupport::TScopedOptions<TGeneralOptions> options{OptionRecords().Get<TGeneralOptions>()};
  platform::TTickSource previousTicks;
  uint32_t now = 1000;
  uint32_t tickStep = 0;  // a frozen clock lets one step run to the end
};

TEST_F(BackgroundSpellcheckTest, APassEndsInTheStateOfWhatItFound) {
  const struct {
    const char* name;
    std::vector<std::u16string> text;
    int language;
    TSpellState state;
    std::vector<TMarkSpan> lastParMarks;
  } cases[] = {
      {"clean", {u"The cat sat on the mat.", u"It was a sunny day."}, kEnglishUs, TSpellState::Clean, {}},
      {"misspelt", {u"The cat sat on the mat.", u"I saw teh dog."}, kEnglishUs, TSpellState::Misspelt, {{6, 9}}},
      {"no language", {u"The cat sat on the mat."}, kNoProofing, TSpellState::Unchecked, {}},
  };
  for (const auto& c : cases) {
    Fill(c.text, c.language);
    // Filling alone must start the pass; otherwise RunPass would return at once without a step.
    EXPECT_EQ(doc().spellState.state, TSpellState::Running) << c.name;
    RunPass();
    EXPECT_EQ(doc().spellState.state, c.state) << c.name;
    EXPECT_EQ(ShownSpellcheckState(doc()), static_cast<int32_t>(c.state)) << c.name;
    EXPECT_EQ(Marks(doc().ParCount() - 1), c.lastParMarks) << c.name;
  }
}

TEST_F(BackgroundSpellcheckTest, AStepPassesOverCheckedParagraphsElseChecksSlicesForTenMilliseconds) {
  Fill(std::vector<std::u16string>(2000, u"The cat sat."));
  RunPass();
  ASSERT_EQ(doc().spellState.state, TSpellState::Clean);
  // The restart sends the position back to the beginning but the paragraphs keep their results, so
  // this pass only has to walk over them.
  RestartSpellcheck(doc());
  Step();
  // The clock is frozen, so only the paragraph limit can end this step. The second step finishes
  // the 2000 paragraphs, so the limit must be below 2000 but large enough for two steps.
  EXPECT_EQ(doc().spellState.position.paragraph, kParagraphsPassedPerStep);
  EXPECT_EQ(doc().spellState.state, TSpellState::Running);
  Step();
  EXPECT_EQ(doc().spellState.state, TSpellState::Clean);

  // A slice is 32 characters; slices follow each other while less than 10 ms passed.
  std::u16string longText;
  // 40 times 5 characters make 200, well beyond the 96 that three slices cover, so the step is
  // stopped by time and not by the end of the text.
  for (int i = 0; i < 40; ++i) longText += u"word ";
  Fill({longText});
  tickStep = 4;
  Step();
  EXPECT_EQ(doc().spellState.position.paragraph, 0);
  EXPECT_EQ(doc().spellState.position.character, 3 * 32) << "at 0, 4 and 8 ms a slice starts; at 12 none";
}

TEST_F(BackgroundSpellcheckTest, NothingRunsUnderADialogWhilePausedOrWithTooMuchMemory) {
  Fill({u"I saw teh dog."});
  Step(false);
  EXPECT_EQ(doc().spellState.position.character, 0) << "a modal dialog is open";
  // The pause reports whether the job was running, and that answer goes back to the resume call.
  const bool wasRunning = PauseBackgroundSpellcheck();
  Step();
  EXPECT_EQ(doc().spellState.position.character, 0) << "a message box is open";
  ResumeBackgroundSpellcheck(wasRunning);
  // The limit itself already counts as too much; one byte less, further down, lets the job run.
  platform::OverrideProcessMemoryBytes(kBackgroundSpellcheckMemoryLimit);
  Step();
  EXPECT_EQ(doc().spellState.position.character, 0) << "from the limit on";
  platform::OverrideProcessMemoryBytes(kBackgroundSpellcheckMemoryLimit - 1);
  Step();
  // One step is enough for the whole text because the frozen clock never uses up its time.
  EXPECT_EQ(doc().spellState.state, TSpellState::Misspelt);
  options->spellCheckFlags = kDefaultFlags & ~static_cast<int32_t>(spellcheck_flags::kCheckAsYouType);
  // The document still holds its Misspelt result; only the state shown to the user becomes 0.
  EXPECT_EQ(ShownSpellcheckState(doc()), 0) << "automatic checking off";
}

TEST_F(BackgroundSpellcheckTest, AnEditOrADictionaryChangeRestartsAndMarksAgain) {
  Fill({u"I saw teh dog."});
  RunPass();
  ASSERT_EQ(Marks(0), (std::vector<TMarkSpan>{{6, 9}}));
  // Inserting at the very start moves the misspelt word by the 5 characters of "Then ", from {6,
  // 9} to {11, 14}.
  SetTextPos(doc().caret, 0, 0);
  ASSERT_TRUE(PerformOperation(doc(), TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"Then "}));
  EXPECT_EQ(doc().spellState.state, TSpellState::Running);
  EXPECT_TRUE(Marks(0).empty()) << "marks of the old text are stale";
  RunPass();
  EXPECT_EQ(Marks(0), (std::vector<TMarkSpan>{{11, 14}}));

  // The text stays the same here, so the restart and the dropped marks come from the reset alone,
  // and the new pass must find the same range again.
  manager->ResetResults();
  EXPECT_EQ(doc().spellState.state, TSpellState::Running);
  EXPECT_TRUE(Marks(0).empty());
  RunPass();
  EXPECT_EQ(doc().spellState.state, TSpellState::Misspelt);
  EXPECT_EQ(Marks(0), (std::vector<TMarkSpan>{{11, 14}}));
}

TEST_F(BackgroundSpellcheckTest, TheWordBeingTypedWaitsUntilTheKeysRestedFiveSeconds) {
  Fill({u"I saw teh"});
  // Position 9 is the end of the text, directly behind "teh", which makes that the word in
  // progress.
  SetTextPos(doc().caret, 0, 9);
  MarkWordInProgress(*manager, doc(), false);
  ASSERT_TRUE(doc().spellState.wordInProgress);
  // The waiting time is counted from the tick recorded here, so the times below are set relative
  // to it.
  const uint32_t typed = doc().spellState.lastTypingTick;
  Step();
  EXPECT_TRUE(Marks(0).empty());
  EXPECT_EQ(doc().spellState.state, TSpellState::Running) << "no pass ends while a word is pending";
  // A rest of exactly kPendingWordRestMs is still too short; the word is checked only once the
  // elapsed time exceeds it.
  now = typed + kPendingWordRestMs;
  Step();
  EXPECT_TRUE(Marks(0).empty()) << "4,999 ms after the last key";
  now = typed + kPendingWordRestMs + 1;
  Step();
  EXPECT_EQ(Marks(0), (std::vector<TMarkSpan>{{6, 9}})) << "5 s after the last key";
  RunPass();
  EXPECT_EQ(doc().spellState.state, TSpellState::Misspelt);
}

TEST_F(BackgroundSpellcheckTest, ADoubledWordIsOneMarkWithItsOption) {
  for (const bool doubled : {false, true}) {
    options->spellCheckFlags = doubled ? kDefaultFlags | spellcheck_flags::kReportDoubledWords
                                       : kDefaultFlags & ~static_cast<int32_t>(spellcheck_flags::kReportDoubledWords);
    // Drops the results reached under the other setting before the same text is filled in again.
    manager->ResetResults();
    Fill({u"I saw the the dog."});
    RunPass();
    // The single mark covers both words and the blank between them: 6 + 3 + 1 + 3 = 13.
    EXPECT_EQ(Marks(0), doubled ? (std::vector<TMarkSpan>{{6, 13}}) : std::vector<TMarkSpan>{}) << doubled;
  }
}

}  // namespace
