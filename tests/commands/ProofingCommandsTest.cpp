// The proofing commands over a spell checker of a small word list, with the dialogs and
// questions scripted: the interactive check, the word under test ignored, added to a user
// dictionary made on the way, checked alone in the dialog or deleted as a doubled word;
// Spellcheck-As-You-Type with Davaz Uvez; the show-next-misspelling request; Davaz Uvez's word
// list; and the thesaurus.

#include "commands/OptionsDialogHooks.h"
#include "commands/ProofingCommands.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QMenu>
#include <QTest>
#include <filesystem>
#include <fstream>
#include <optional>

#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretPlacement.h"
#include "document/model/CaretState.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/Utf.h"
#include "platform/UserPrompt.h"
#include "commands/BrowseCommands.h"
#include "proofing/OverusedWordsWindowModel.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "proofing/ThesData.h"
#include "proofing/ThesaurusDialog.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

// The same number stands in the test dictionary's Language entry and in the language token of the
// text, so the words are checked against the small word list.
constexpr int kEnglishUs = 1033;
// The first field of a scripted dialog answer is the button pressed, and these are its values; the
// third field is the replacement text.
constexpr int kChange = 0;
constexpr int kChangeAll = 1;
constexpr int kIgnore = 2;

// Placing the caret with cfClearSelection drops the selection, as the document's layout does.
class TSelectionClearingLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  // The selection is dropped before the caret is placed, and only if the flag asks for it and
  // there is one. Without the flag the call behaves like the plain fake layout.
  void SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags) override {
    if ((flags & cfClearSelection) && HasSelection(doc)) ClearSelection(doc, 0);
    TFakeLayout::SetCaretPos(doc, pos, flags);
  }
};

// A shown document (so that replacements commit) whose caret placement drops the selection.
struct TShownTextDoc {
  // The body runs after the members are built, so the document already exists here; the text
  // operations are installed before a test makes its first edit.
  TShownTextDoc() { InstallTextOperationMethods(); }
  TCallLog log;
  TSelectionClearingLayout layout{log};
  TFakeWindowFactory factory{log};
  // Declared last and so destroyed first, while the layout it was given, and the log that the
  // layout writes to, are still alive.
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
};

class ProofingCommandsTest : public testing::Test {
 protected:
  // Builds a complete proofing setup on disk and in the program's global state. The two dictionary
  // files must be written before the manager is created on their folder.
  void SetUp() override {
    folder = testsupport::TempDir() / "proofing-commands";
    // Files left by an earlier run are removed first. A user dictionary still lying there would
    // keep the test of a missing dictionary from being asked its question.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    // The stream is a temporary, so the file is flushed and closed at the end of the statement.
    // The correctly spelled words in these tests, such as one, two and the, come from this list.
    std::ofstream(folder / "words.tlx", std::ios::binary) << "cat\r\none\r\nthe\r\ntwo\r\n";
    std::ofstream(folder / "us.csc", std::ios::binary)
        << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n";
    manager = std::make_unique<TSpellcheckManager>(folder, std::filesystem::path());
    manager->SetOpenDocuments([this] { return std::vector<TDoc*>{&doc()}; });
    hooks = std::make_unique<TSpellcheckHooks>(*manager);
    // The previous hooks are kept because the setting is global and TearDown has to put them back.
    previousHooks = SetProofingHooks(hooks.get());
    options->spellCheckFlags = 0x1F0 | spellcheck_flags::kCaseMustFit;
    // Clears answers remembered for optional questions, so that an answer kept from elsewhere
    // cannot replace a prompt that a test expects.
    OptionalMessageAnswers().fill(0);
  }
  // Runs before the fixture's members are destroyed, so the global pointer no longer refers to the
  // hooks when they go.
  void TearDown() override { SetProofingHooks(previousHooks); }

  TDoc& doc() { return *text.doc; }
  // Replaces the document's content with one US English paragraph. The selection is collapsed to
  // the start before the caret is placed, so one left by an earlier call cannot count as the word
  // under test.
  void Fill(std::u16string paragraph, int32_t caret) {
    FillParagraphs(doc(), {{TContentBuilder().Token(cpLanguage, kEnglishUs).Text(paragraph).Mark()}});
    SelectRange(doc(), At(0, 0), At(0, 0), sfReplace);
    PlaceCaretAt(doc(), At(0, caret), TPlaceMode::Place);
  }
  // Removes the closing paragraph mark and narrows each UTF-16 unit to a char, so it suits plain
  // ASCII text only. The thesaurus test, which has typographic apostrophes, reads its paragraph
  // itself.
  std::string Paragraph() {
    std::u16string content;
    doc().Par(0).BuildText(content);
    content.pop_back();
    return {content.begin(), content.end()};
  }
  void Run(int32_t id) { ExecuteProofingCommand(*manager, id, &doc()); }
  TSpellchecker& Checker() { return *manager->GetSpellchecker(kEnglishUs, true); }
  std::vector<std::string> TypedWords() {
    std::vector<std::string> words;
    for (const TCountedWord& entry : Checker().WordCompletion().TypedWords().Entries()) words.push_back(entry.text);
    return words;
  }
  // A negative cursor means that there is no step to undo, and gives an empty name instead of an
  // access outside the history.
  std::string LastUndoName() {
    const TUndoHistory& history = doc().History();
    return history.Cursor() < 0 ? "" : std::string(UndoName(history.At(history.Cursor()).nameIndex));
  }

  std::filesystem::path folder;
  TShownTextDoc text;
  // The manager reaches the document through its callback, and the hooks refer to the manager.
  // With the members in this order the hooks are destroyed first, then the manager, then the
  // document.
  std::unique_ptr<TSpellcheckManager> manager;
  std::unique_ptr<TSpellcheckHooks> hooks;
  TProofingHooks* previousHooks = nullptr;
  // The option records are shared by the whole program; these two guards put the general and the
  // edit options back when the test ends.
  testsupport::TScopedOptions<TGeneralOptions> options{OptionRecords().Get<TGeneralOptions>()};
  testsupport::TScopedOptions<TEditOptions> edit{OptionRecords().Get<TEditOptions>()};
  platform::TScriptedPrompts prompts;
};

TEST_F(ProofingCommandsTest, SpellcheckRunsTheDialogFromTheCaret) {
  Fill(u"one teh two", 0);
  prompts.Push({kChange, false, "the"});
  prompts.PushChoice("OK");
  Run(kCommandSpellcheck);
  EXPECT_EQ(Paragraph(), "one the two");
  // One prompt is the dialog for teh, the only word not in the list, and the other is the closing
  // message answered with OK.
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "teh");
}

TEST_F(ProofingCommandsTest, AddToDictionaryWithoutOneAsksAndYesMakesMyDictionary1) {
  // The word qelx covers positions 4 to 8, so a caret at 6 stands inside it.
  Fill(u"one qelx", 6);
  ASSERT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  prompts.PushChoice("Yes");
  Run(kCommandAddToDictionary);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "No custom dictionary is currently available for this language (English (United States)). Would you like "
            "to create one?");
  EXPECT_TRUE(std::filesystem::exists(folder / "My Dictionary 1.tlx"));
  // The word is no longer misspelt, which shows that the new dictionary was not only created but
  // also received the word and is in use.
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
  // Positions 4 to 8 are exactly qelx. The selection from 0 to 8 further down contains the same
  // misspelt word but also more, and is therefore refused.
  SelectRange(doc(), At(0, 4), At(0, 8), sfReplace);
  EXPECT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  SelectRange(doc(), At(0, 0), At(0, 8), sfReplace);
  EXPECT_FALSE(FindMisspeltWordUnderTest(*manager, doc()));
}

TEST_F(ProofingCommandsTest, TheDialogFromAMisspeltWordChecksThatWordAloneUnlessChangeAllAsksForMore) {
  // The caret at 9 is in the second teh, which covers 8 to 11. The first one lets the test tell a
  // check of one word from a check of the document.
  Fill(u"teh one teh", 9);
  ASSERT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  prompts.Push({kIgnore, false, ""});  // disabled in a single-word check: nothing happens
  prompts.Push({kChangeAll, false, "the"});
  prompts.PushChoice("Yes");  // check the whole document
  // Change All replaced nothing before the question was answered, so the full check meets both
  // misspelt words and needs a Change for each.
  prompts.Push({kChange, false, "the"});
  prompts.Push({kChange, false, "the"});
  prompts.PushChoice("OK");
  Run(kCommandSpellcheckDialog);
  EXPECT_EQ(Paragraph(), "the one the");
  ASSERT_GE(prompts.Asked().size(), 4u);
  EXPECT_EQ(prompts.Asked()[2].text,
            "This function requires spellchecking of the entire document.\n\nDo you want Corvanta to start "
            "spellchecking the whole document?");
  // With no answer left over, each scripted step was really reached, including the final OK.
  EXPECT_EQ(prompts.Remaining(), 0u);
}

TEST_F(ProofingCommandsTest, SpellcheckAsYouTypeOffWithDavazUvezOnAsksAndOnAgainOffersItBack) {
  const uint32_t scayt = spellcheck_flags::kCheckAsYouType;
  options->spellCheckFlags |= scayt;
  edit->flags |= kEditFlagWordCompletion;
  // No has to cancel the whole command: both features stay on, not just the one the question is
  // about.
  prompts.PushChoice("No");
  Run(kCommandSpellcheckAsYouType);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("Disabling Spellcheck-As-You-Type will also disable Davaz Uvez."),
            std::string::npos);
  EXPECT_TRUE(options->spellCheckFlags & scayt);
  EXPECT_TRUE(edit->flags & kEditFlagWordCompletion);

  prompts.PushChoice("Yes");
  Run(kCommandSpellcheckAsYouType);
  EXPECT_FALSE(options->spellCheckFlags & scayt);
  EXPECT_FALSE(edit->flags & kEditFlagWordCompletion);
  // This flag records that word completion went off together with the spelling check. Only with it
  // does switching the check on again offer the feature back.
  EXPECT_TRUE(edit->flags & kEditFlagWordCompletionOffWithSpellcheck);

  prompts.PushChoice("Yes");
  Run(kCommandSpellcheckAsYouType);
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[2].text,
            "Spellcheck-As-You-Type is now enabled. Would you like to also enable the Corvanta Davaz Uvez feature "
            "(Tools | Davaz Uvez)?");
  EXPECT_TRUE(options->spellCheckFlags & scayt);
  EXPECT_TRUE(edit->flags & kEditFlagWordCompletion);
  EXPECT_FALSE(edit->flags & kEditFlagWordCompletionOffWithSpellcheck);

  // Without the record, switching on again offers nothing.
  edit->flags &= ~kEditFlagWordCompletion;
  // The first run switches the check off and the second switches it on. Word completion is already
  // off and there is no record, so neither asks and the count stays at 3.
  Run(kCommandSpellcheckAsYouType);
  Run(kCommandSpellcheckAsYouType);
  EXPECT_EQ(prompts.Asked().size(), 3u);
}

TEST_F(ProofingCommandsTest, DeleteDoubledWordRemovesTheSecondOfThePair) {
  // The caret at 9 is in the second the, at 8 to 11. Both are spelled correctly, so the word is
  // found only because it is doubled.
  Fill(u"one the the cat", 9);
  ASSERT_TRUE(FindMisspeltWordUnderTest(*manager, doc()));
  ASSERT_TRUE(manager->WordAtCaret().doubled);
  Run(kCommandDeleteDoubledWord);
  // One space goes with the deleted word; otherwise two would be left before cat.
  EXPECT_EQ(Paragraph(), "one the cat");
}

TEST_F(ProofingCommandsTest, ShowNextMisspellingClosesMenusAndLeavesOneRequest) {
  // The request is global and may still be set from elsewhere, in which case the first press would
  // do nothing.
  SetShowNextMisspellingRequest(false);
  QMenu menu;
  menu.addAction(QStringLiteral("item"));
  menu.popup({0, 0});
  // The popup becomes active through the event loop, so the test waits for it; otherwise the
  // command might run before there is a menu to close.
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
  Run(kCommandShowNextMisspelling);
  EXPECT_TRUE(ShowNextMisspellingRequested());
  EXPECT_FALSE(menu.isVisible());

  // A second press while the first waits does nothing at all, not even close a menu.
  menu.popup({0, 0});
  ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activePopupWidget() == &menu; }));
  Run(kCommandShowNextMisspelling);
  EXPECT_TRUE(menu.isVisible());
  EXPECT_TRUE(ShowNextMisspellingRequested());
  menu.close();

  // The idle pass takes the one request and moves to the next misspelt word.
  Fill(u"one qelx two", 0);
  // The text has 12 characters, so the range covers the whole paragraph. Checking it here means
  // the move below does not depend on a background check having run.
  const TTextRange whole{At(0, 0), At(0, 12)};
  (void)manager->CheckDocument(doc(), TCheckMode::Range, &whole);
  SetShowNextMisspellingRequest(false);
  ASSERT_TRUE(ContinueShowNextMisspelling(*manager, doc()));
  EXPECT_FALSE(ShowNextMisspellingRequested());
  ASSERT_TRUE(HasSelection(doc()));
  EXPECT_TRUE(SamePos(doc().Selection().GetRange(0).start, At(0, 4)));
  EXPECT_TRUE(SamePos(doc().Selection().GetRange(0).end, At(0, 8)));
  EXPECT_EQ(manager->WordAtCaret().word, "qelx");
}

TEST_F(ProofingCommandsTest, AddToDavazUvezTakes63CharactersAndRefuses64) {
  struct TCase {
    std::u16string text;
    std::vector<std::string> stored;
    std::string message;
  };
  const std::u16string long63(63, u'a');
  // Each case gives the selected text, the words the list must hold afterwards and the message
  // expected, where an empty message means that no prompt appears.
  const std::vector<TCase> cases = {
      {long63, {std::string(63, 'a')}, ""},
      {long63 + u"a", {}, "The string that you want to add to Davaz Uvez is overlong. The maximum allowed is 63 characters."},
      {u"The", {"the"}, ""},  // a common word that starts a sentence goes in lower case
      {u"Qelx", {"Qelx"}, ""},  // no word in lower case: kept as selected
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.text));
    // Empties the list before each case, so that the comparison sees only the word just added.
    Checker().WordCompletion().AssignTypedWords({});
    // Prompts add up over the cases, so each case compares with the count at its own start.
    const size_t asked = prompts.Asked().size();
    Fill(c.text, 0);
    SelectRange(doc(), At(0, 0), At(0, static_cast<int32_t>(c.text.size())), sfReplace);
    Run(kCommandAddToWordCompletion);
    EXPECT_EQ(TypedWords(), c.stored);
    EXPECT_EQ(prompts.Asked().size(), asked + (c.message.empty() ? 0 : 1));
    // The second condition keeps a missing prompt from being read as the message of an earlier
    // case, or from an empty list.
    if (!c.message.empty() && prompts.Asked().size() > asked) {
      EXPECT_EQ(prompts.Asked().back().text, c.message);
    }
  }
  // Added again with fewer capitals, the stored form takes them and the count grows.
  Checker().WordCompletion().AssignTypedWords({{"QELX", 1}});
  Fill(u"Qelx", 0);
  SelectRange(doc(), At(0, 0), At(0, 4), sfReplace);
  Run(kCommandAddToWordCompletion);
  // The starting count of 1 and this addition make 2, found under the form with fewer capitals.
  EXPECT_EQ(Checker().WordCompletion().TypedWords().CountOf("Qelx"), 2u);
}

TEST_F(ProofingCommandsTest, DavazUvezListEditedOkKeepsCountsAndClearsTheSwitchedOffRecord) {
  Checker().WordCompletion().AssignTypedWords({{"one two", 5}, {"gone", 1}});
  edit->flags |= kEditFlagWordCompletionOffWithSpellcheck;
  Fill(u"one", 0);
  // The dialog's text holds one entry per line. Leaving out gone removes it, three four is new,
  // and one two keeps its count of 5 because it was in the list before.
  prompts.Push({0, false, "one two\nthree four\n"});
  Run(kCommandWordCompletionList);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Davaz Uvez - English (United States)");
  EXPECT_EQ(TypedWords(), (std::vector<std::string>{"one two", "three four"}));
  EXPECT_EQ(Checker().WordCompletion().TypedWords().CountOf("one two"), 5u);
  EXPECT_FALSE(edit->flags & kEditFlagWordCompletionOffWithSpellcheck);

  edit->flags |= kEditFlagWordCompletionOffWithSpellcheck;
  // Escape must leave everything alone: the record set again just above stays, and the list still
  // has its two entries.
  prompts.PushEscape();
  Run(kCommandWordCompletionList);
  EXPECT_TRUE(edit->flags & kEditFlagWordCompletionOffWithSpellcheck);
  EXPECT_EQ(TypedWords().size(), 2u);
}

TEST_F(ProofingCommandsTest, ThesaurusLooksUpWithAStraightApostropheAndKeepsTheTypographicOne) {
  // The entry for one lets the form callback check that the data it receives was read from this
  // file.
  std::ofstream(folder / "English (American).thes", std::ios::binary) << "\xEF\xBB\xBFone|1\n(adj)|single\n";
  struct TCase {
    std::u16string text;
    std::u16string lookedUp;
    std::u16string chosen;
    std::u16string result;
  };
  const std::vector<TCase> cases = {
      {u"Don\u2019t go", u"Don't", u"won't", u"Won\u2019t go"},
      {u"don\u2019t go", u"don't", u"won't", u"won\u2019t go"},
      {u"DON'T go", u"DON'T", u"won't", u"WON'T go"},
      {u"one go", u"one", u" single ", u"single go"},
  };
  std::vector<std::u16string> asked;
  std::optional<std::u16string> answer;
  // Stands in for the dialog: it notes the word it was given and returns the current answer, where
  // an empty optional means that the dialog was closed without a choice.
  SetThesaurusForm([&](const TThesData& data, const std::u16string& word, int) {
    EXPECT_TRUE(data.Find(u"one"));
    asked.push_back(word);
    return answer;
  });
  for (const TCase& c : cases) {
    SCOPED_TRACE(platform::Utf16ToUtf8(c.lookedUp));
    // A caret at 1 lies inside the first word of each case, so the word is looked up without being
    // selected.
    Fill(c.text, 1);
    answer = c.chosen;
    Run(kCommandThesaurus);
    ASSERT_FALSE(asked.empty());
    EXPECT_EQ(asked.back(), c.lookedUp);
    std::u16string content;
    doc().Par(0).BuildText(content);
    content.pop_back();
    EXPECT_EQ(content, c.result);
    EXPECT_EQ(LastUndoName(), "thesaurus");
  }
  // Closed, nothing changes.
  Fill(u"one go", 1);
  answer.reset();
  Run(kCommandThesaurus);
  EXPECT_EQ(Paragraph(), "one go");
  // The callback refers to local variables of this test, so it has to be removed before they go
  // out of scope.
  SetThesaurusForm({});
  EXPECT_TRUE(OpensUnbuiltProofingWindow(kCommandThesaurus));
}

TEST_F(ProofingCommandsTest, SpellingOptionsOpenTheOptionsDialogOnItsSpellcheckPage) {
  SetOptionsDialogHandler({});
  EXPECT_TRUE(OpensUnbuiltProofingWindow(kCommandSpellingOptions)) << "disabled until the dialog is installed";
  std::vector<int> pages;
  SetOptionsDialogHandler([&pages](int page) { pages.push_back(page); });
  EXPECT_FALSE(OpensUnbuiltProofingWindow(kCommandSpellingOptions));
  Run(kCommandSpellingOptions);
  EXPECT_EQ(pages, std::vector<int>{kOptionsSpellcheckPage});
  // The handler is global and writes to the local list of pages, so it must not outlive the test.
  SetOptionsDialogHandler({});
}

TEST_F(ProofingCommandsTest, OverusedWordsWindowFromTheCommandAndTheBrowseObjects) {
  SetOverusedWordsWindow({});
  EXPECT_TRUE(OpensUnbuiltProofingWindow(kCommandOverusedWords));
  std::vector<TOverusedWordsRequest> shown;
  SetOverusedWordsWindow([&shown](const TOverusedWordsRequest& request) { shown.push_back(request); });
  EXPECT_FALSE(OpensUnbuiltProofingWindow(kCommandOverusedWords));
  Run(kCommandOverusedWords);
  ASSERT_EQ(shown.size(), 1u);
  // The plain command only opens the window: it asks for no page and no button press, unlike the
  // browse steps below, which set both.
  EXPECT_FALSE(shown[0].page || shown[0].press);

  // The loop changes the global choice of what to browse by; this guard restores it at the end of
  // the test.
  testsupport::TScopedOptions<TGeneralOptions> general(GeneralOptions());
  struct TCase {
    TBrowseKind kind;  // chosen with command 4240 or 4241
    TBrowseDirection direction;
    TOverusedPage page;
    TSearchDirection press;
  };
  // The kind of object selects the page of the window, and the direction selects the button
  // pressed there: Forward gives Next and Backward gives Previous.
  const TCase cases[] = {
      {TBrowseKind::Repetition, TBrowseDirection::Forward, TOverusedPage::Repetitions, TSearchDirection::Next},
      {TBrowseKind::Repetition, TBrowseDirection::Backward, TOverusedPage::Repetitions, TSearchDirection::Previous},
      {TBrowseKind::OverlongSentence, TBrowseDirection::Forward, TOverusedPage::Sentences, TSearchDirection::Next},
  };
  for (const TCase& c : cases) {
    // Cleared for each case, so that exactly one request per browse step can be checked at index
    // 0.
    shown.clear();
    GeneralOptions().navigationObjectType = static_cast<int32_t>(c.kind);
    BrowseToObject(doc(), c.direction);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].page, c.page);
    EXPECT_EQ(shown[0].press, c.press);
  }
  SetOverusedWordsWindow({});
}

}  // namespace
