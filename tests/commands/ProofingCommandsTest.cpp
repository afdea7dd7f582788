// The spell-check commands over a spell checker of a small word list, the spelling dialog and
// the questions scripted: the interactive check, the word under test ignored, added to a user
// dictionary made on the way, and checked alone in the dialog.

#include "commands/ProofingCommands.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/SelectionFragments.h"
#include "platform/UserPrompt.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kChange = 0;
constexpr int kChangeAll = 1;
constexpr int kIgnore = 2;

// Placing the caret with cfClearSelection drops the selection, as the document's layout does.
class TSelectionClearingLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  void SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags) override {
    if ((flags & cfClearSelection) && HasSelection(doc)) ClearSelection(doc, 0);
    TFakeLayout::SetCaretPos(doc, pos, flags);
  }
};

// A shown document (so that replacements commit) whose caret placement drops the selection.
struct TShownTextDoc {
  TShownTextDoc() { InstallTextOperationMethods(); }
  TCallLog log;
  TSelectionClearingLayout layout{log};
  TFakeWindowFactory factory{log};
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
};

class ProofingCommandsTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = testsupport::TempDir() / "proofing-commands";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "words.tlx", std::ios::binary) << "cat\r\none\r\nthe\r\ntwo\r\n";
    std::ofstream(folder / "us.csc", std::ios::binary)
        << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n";
    manager = std::make_unique<TSpellcheckManager>(folder, std::filesystem::path());
    manager->SetOpenDocuments([this] { return std::vector<TDoc*>{&doc()}; });
    hooks = std::make_unique<TSpellcheckHooks>(*manager);
    previousHooks = SetProofingHooks(hooks.get());
    options->spellCheckFlags = 0x1F0 | spellcheck_flags::kCaseMustFit;
    OptionalMessageAnswers().fill(0);
  }
  void TearDown() override { SetProofingHooks(previousHooks); }

  TDoc& doc() { return *text.doc; }
  void Fill(std::u16string paragraph, int32_t caret) {
    FillParagraphs(doc(), {{TContentBuilder().Token(cpLanguage, kEnglishUs).Text(paragraph).Mark()}});
    SelectRange(doc(), At(0, 0), At(0, 0), sfReplace);
    PlaceCaretAt(doc(), At(0, caret), TPlaceMode::Place);
  }
  std::string Paragraph() {
    std::u16string content;
    doc().Par(0).BuildText(content);
    content.pop_back();
    return {content.begin(), content.end()};
  }
  void Run(int32_t id) { ExecuteProofingCommand(*manager, id, doc()); }

  std::filesystem::path folder;
  TShownTextDoc text;
  std::unique_ptr<TSpellcheckManager> manager;
  std::unique_ptr<TSpellcheckHooks> hooks;
  TProofingHooks* previousHooks = nullptr;
  testsupport::TScopedOptions<TGeneralOptions> options{OptionRecords().Get<TGeneralOptions>()};
  platform::TScriptedPrompts prompts;
};

TEST_F(ProofingCommandsTest, SpellcheckRunsTheDialogFromTheCaret) {
  Fill(u"one teh two", 0);
  prompts.Push({kChange, false, "the"});
  prompts.PushChoice("OK");
  Run(kCommandSpellcheck);
  EXPECT_EQ(Paragraph(), "one the two");
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "teh");
}

TEST_F(ProofingCommandsTest, AddToDictionaryWithoutOneAsksAndYesMakesMyDictionary1) {
  Fill(u"one qelx", 6);
  ASSERT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  prompts.PushChoice("Yes");
  Run(kCommandAddToDictionary);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "No custom dictionary is currently available for this language (English (United States)). Would you like "
            "to create one?");
  EXPECT_TRUE(std::filesystem::exists(folder / "My Dictionary 1.tlx"));
  EXPECT_FALSE(FindMisspeltWordUnderTest(*manager, doc()));
}

TEST_F(ProofingCommandsTest, IgnoreAllAndClearIgnoredWords) {
  Fill(u"one qelx", 6);
  ASSERT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  Run(kCommandIgnoreAll);
  EXPECT_FALSE(FindMisspeltWordUnderTest(*manager, doc()));
  Run(kCommandClearIgnoredWords);
  EXPECT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(ProofingCommandsTest, ASelectionIsTheWordUnderTestOnlyWhenItIsTheMisspeltWord) {
  Fill(u"one qelx", 0);
  SelectRange(doc(), At(0, 4), At(0, 8), sfReplace);
  EXPECT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  SelectRange(doc(), At(0, 0), At(0, 8), sfReplace);
  EXPECT_FALSE(FindMisspeltWordUnderTest(*manager, doc()));
}

TEST_F(ProofingCommandsTest, TheDialogFromAMisspeltWordChecksThatWordAloneUnlessChangeAllAsksForMore) {
  Fill(u"teh one teh", 9);
  ASSERT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  prompts.Push({kIgnore, false, ""});  // disabled in a single-word check: nothing happens
  prompts.Push({kChangeAll, false, "the"});
  prompts.PushChoice("Yes");  // check the whole document
  prompts.Push({kChange, false, "the"});
  prompts.Push({kChange, false, "the"});
  prompts.PushChoice("OK");
  Run(kCommandSpellcheckDialog);
  EXPECT_EQ(Paragraph(), "the one the");
  ASSERT_GE(prompts.Asked().size(), 4u);
  EXPECT_EQ(prompts.Asked()[2].text,
            "This function requires spellchecking of the entire document.\n\nDo you want Corvanta to start "
            "spellchecking the whole document?");
  EXPECT_EQ(prompts.Remaining(), 0u);
}

}  // namespace
