// The wrong-language check of timer 9 over Debian's en_US and fr_FR dictionaries with an
// injected clock: when it becomes due, the question it asks once, and what Yes changes.

#include "shell/WrongLanguageCheck.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Paragraph.h"
#include "document/ops/UndoHistory.h"
#include "platform/ProcessMemory.h"
#include "platform/TickClock.h"
#include "platform/UserPrompt.h"
#include "proofing/DocumentSpellcheck.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "shell/BackgroundSpellcheck.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kFrench = 1036;
constexpr int kNoProofing = 1024;
constexpr const char* kHunspellFolder = "/usr/share/hunspell";

// Correct English of 35 words. Marked French in three paragraphs, it gives at least the ten
// misspellings the check needs; marked English it has to give none, which the last test relies on.
const std::u16string kEnglish =
    u"The weather was warm and the children played in the garden until the evening came. Their mother called them "
    u"inside for dinner, and after they had eaten they read books together before going to sleep.";

class WrongLanguageCheckTest : public testing::Test {
 protected:
  // A skip leaves SetUp before hooks is made. TearDown still runs then, and takes the null pointer
  // as the sign that nothing was replaced and nothing has to be put back.
  void SetUp() override {
    for (const char* dictionary : {"en_US", "fr_FR"})
      if (!std::filesystem::exists(std::filesystem::path(kHunspellFolder) / (std::string(dictionary) + ".dic")))
        GTEST_SKIP() << dictionary << " is not installed (hunspell-en-us and hunspell-fr; hunspell-fr is a test peer)";
    // Only the two languages, so that opening every spell checker stays quick.
    const std::filesystem::path folder = testsupport::TempDir() / "wrong-language";
    // A symlink cannot be created where one already exists, so whatever an earlier run left has to
    // go first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder / "system");
    for (const char* file : {"en_US.aff", "en_US.dic", "fr_FR.aff", "fr_FR.dic"})
      std::filesystem::create_symlink(std::filesystem::path(kHunspellFolder) / file, folder / "system" / file);
    manager = std::make_unique<TSpellcheckManager>(folder / "user", folder / "system");
    manager->SetOpenDocuments([this] { return std::vector<TDoc*>{&doc()}; });
    hooks = std::make_unique<TSpellcheckHooks>(*manager);
    previousHooks = SetProofingHooks(hooks.get());
    options->spellCheckFlags = 0x1F0 | spellcheck_flags::kCaseMustFit;
    // A remembered answer keeps the check from becoming due, so each test starts with none.
    OptionalMessageAnswers().fill(0);
    // Each read moves the clock on by tickStep before returning it: with now at 1000 the first
    // read gives 4000 and the second 7000, so waiting times pass without sleeping. The lambda
    // captures the fixture and must be uninstalled before the fixture goes.
    previousTicks = platform::SetTickSource([this] { return now += tickStep; });
    // The test process, sanitizers and all, may have grown past the step's memory limit.
    platform::OverrideProcessMemoryBytes(0);
  }
  void TearDown() override {
    if (!hooks) return;
    platform::SetTickSource(previousTicks);
    SetProofingHooks(previousHooks);
    platform::OverrideProcessMemoryBytes(std::nullopt);
  }

  TDoc& doc() { return text.doc(); }
  // English paragraphs marked French, and one of no language.
  void FillMarkedFrench() {
    // The fourth paragraph is the control for Yes: its marking has to survive the change. The
    // document's default language is set to French as well, so that both its change and its
    // undoing can be seen. The restart comes last because the pass has to cover the new
    // paragraphs.
    std::vector<TParDescription> pars;
    for (int i = 0; i < 3; ++i) pars.push_back({TContentBuilder().Token(cpLanguage, kFrench).Text(kEnglish).Mark()});
    pars.push_back({TContentBuilder().Token(cpLanguage, kNoProofing).Text(u"qwzx vbnm").Mark()});
    FillParagraphs(doc(), pars);
    doc().defaultLanguage = kFrench;
    RestartSpellcheck(doc());
  }
  void Step() { RunBackgroundSpellcheckStep(*manager, &doc(), true); }
  void RunPass() {
    // The limit turns a pass that does not finish into a failed expectation on the state instead
    // of a hanging test.
    for (int steps = 0; doc().spellState.state == TSpellState::Running && steps < 100000; ++steps) Step();
  }
  // Steps until the question was asked (or for long enough that it never will be).
  int RunCheck() {
    // Returns 0 without a step when the question was asked before; a result of 20000 means the
    // steps ran out.
    int steps = 0;
    for (; !doc().spellState.wrongLanguageAsked && steps < 20000; ++steps) Step();
    return steps;
  }

  TTextDoc text{{{Text(u"")}}};
  std::unique_ptr<TSpellcheckManager> manager;
  // Declared after the manager it is built on, so it is destroyed first.
  std::unique_ptr<TSpellcheckHooks> hooks;
  TProofingHooks* previousHooks = nullptr;
  testsupport::TScopedOptions<TGeneralOptions> options{OptionRecords().Get<TGeneralOptions>()};
  platform::TTickSource previousTicks;
  uint32_t now = 1000;
  uint32_t tickStep = 3000;
  platform::TScriptedPrompts prompts;
};

TEST_F(WrongLanguageCheckTest, EnglishMarkedFrenchAsksOnceAndYesMarksItEnglishInOneUndoStep) {
  FillMarkedFrench();
  // The French spell checker alone would not make the check due, so the English one is loaded
  // before the pass ends.
  ASSERT_NE(manager->GetSpellchecker(kEnglishUs, true), nullptr);
  RunPass();
  ASSERT_EQ(doc().spellState.state, TSpellState::Misspelt);
  EXPECT_TRUE(doc().spellState.wrongLanguageDue);
  // Queued before the steps, since the question comes up inside one of them.
  prompts.PushChoice("Yes");
  RunCheck();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("belonging exclusively to the following language/dialect:\n\nEnglish (United States)"),
            std::string::npos)
      << prompts.Asked()[0].text;
  for (int32_t p = 0; p < 3; ++p) EXPECT_EQ(LanguageAt(doc(), p, 1), kEnglishUs) << p;
  EXPECT_EQ(LanguageAt(doc(), 3, 1), kNoProofing) << "text without proofing keeps its marking";
  EXPECT_EQ(doc().defaultLanguage, kEnglishUs);

  doc().History().Undo();
  EXPECT_EQ(LanguageAt(doc(), 0, 1), kFrench) << "one Undo takes the whole change back";
  EXPECT_EQ(doc().defaultLanguage, kFrench);
  // Never asked again for this document.
  RunPass();
  RunCheck();
  EXPECT_EQ(prompts.Asked().size(), 1u);
}

TEST_F(WrongLanguageCheckTest, BecomesDueOnlyWithEnoughMisspellingsAndSpellCheckers) {
  FillMarkedFrench();
  RunPass();
  ASSERT_EQ(doc().spellState.state, TSpellState::Misspelt);
  EXPECT_FALSE(doc().spellState.wrongLanguageDue) << "misspellings with one spell checker loaded";
  ASSERT_NE(manager->GetSpellchecker(kEnglishUs, true), nullptr);

  const struct {
    const char* name;
    std::function<void()> arrange;
    bool due;
  } cases[] = {
      {"ten misspellings and two spell checkers", [] {}, true},
      {"the question was asked", [this] { doc().spellState.wrongLanguageAsked = true; }, false},
      {"its answer is remembered", [] { OptionalMessageAnswers()[41] = 0x80 | 7; }, false},
      {"nine misspellings", [this] {
         // Keeps the top two bits of countWord and replaces the count below them: 0x80000023
         // becomes 0x80000009 in the first paragraph and 0x80000000 in the others. The document's
         // total is then 9, one short of the ten that suffice. Paragraphs without spell data are
         // passed over.
         for (int32_t p = 0; p < doc().ParCount(); ++p)
           if (TParSpellData* spell = doc().Par(p).SpellData()) spell->countWord = (spell->countWord & 0xC0000000u) | (p == 0 ? 9 : 0);
       }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The text is filled in and checked anew, so the counts come from a complete pass before
    // arrange changes anything.
    FillMarkedFrench();
    RunPass();
    // With two spell checkers loaded the pass itself can set the flag; it is cleared so that the
    // expectation sees what the direct call does.
    doc().spellState.wrongLanguageDue = false;
    c.arrange();
    MakeWrongLanguageCheckDue(*manager, doc());
    EXPECT_EQ(doc().spellState.wrongLanguageDue, c.due);
    // The remembered answer of one case would otherwise keep the later ones from becoming due.
    OptionalMessageAnswers().fill(0);
  }
}

TEST_F(WrongLanguageCheckTest, TextOfTheRightLanguageIsNeverQuestioned) {
  std::vector<TParDescription> pars;
  for (int i = 0; i < 3; ++i) pars.push_back({TContentBuilder().Token(cpLanguage, kEnglishUs).Text(kEnglish).Mark()});
  FillParagraphs(doc(), pars);
  RestartSpellcheck(doc());
  // With a second spell checker loaded, the lack of misspellings is what keeps the check from
  // becoming due.
  ASSERT_NE(manager->GetSpellchecker(kFrench, true), nullptr);
  RunPass();
  EXPECT_EQ(doc().spellState.state, TSpellState::Clean);
  EXPECT_FALSE(doc().spellState.wrongLanguageDue);
  EXPECT_TRUE(prompts.Asked().empty());
}

}  // namespace
