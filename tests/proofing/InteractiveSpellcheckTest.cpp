// The interactive spell check with its dialog scripted through the prompt seam, over a spell
// checker of a small word list: what each button does to the document, Change All, the ranges of
// a selection after a replacement, user dictionaries made on the way and the closing message.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>

#include "base/MessageBox.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/SelectionFragments.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/SpellcheckDialogModel.h"
#include "proofing/SpellcheckHooks.h"
#include "proofing/SpellcheckManager.h"
#include "proofing/SpellcheckOptions.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"
#include "tests/support/TextDocument.h"

namespace {

constexpr int kEnglishUs = 1033;
constexpr int kNoProofing = 1024;

// BuildText ends with the paragraph mark, which is dropped here. Each UTF-16 unit is narrowed to
// one char, so the result is right for ASCII text, which is what these tests use.
std::string Utf8Text(TDoc& doc, int32_t par) {
  std::u16string text;
  doc.Par(par).BuildText(text);
  if (!text.empty()) text.pop_back();
  return std::string(text.begin(), text.end());
}

// Scripts a press of the dialog's button, typing the replacement first when there is one.
void PressButton(platform::TScriptedPrompts& prompts, const char* button, std::string replacement = {}) {
  // The scripted answer needs the button's index, so the caption, with its ampersand, is looked up
  // among the model's captions. Tests then fail with a clear message if a caption changes.
  for (int b = 0; b < kSpellcheckButtonCount; ++b) {
    if (std::string_view(TSpellcheckDialogModel::ButtonCaption(static_cast<TSpellcheckButton>(b))) != button) continue;
    prompts.Push({b, false, std::move(replacement)});
    return;
  }
  // FAIL returns from this helper only; the calling test goes on with one answer fewer in its
  // script.
  FAIL() << "no button " << button;
}

// The words the dialog reported, in order.
std::vector<std::string> ReportedWords(const platform::TScriptedPrompts& prompts) {
  std::vector<std::string> words;
  // Questions and the closing message pass through the same prompts, so the caption's prefix tells
  // the spelling dialogs apart from them.
  for (const platform::TPrompt& prompt : prompts.Asked())
    if (prompt.caption.starts_with("Spellcheck - ")) words.push_back(prompt.text);
  return words;
}

// Gives each test its own dictionary folder, a manager over it and one open document. Tests fill
// the document, queue the answers, then call Run, which returns the number of changes.
// Process-wide hooks and options are replaced meanwhile and put back afterwards.
class InteractiveSpellcheckTest : public testing::Test {
 protected:
  void SetUp() override {
    folder = testsupport::TempDir() / "interactive-spellcheck";
    // Dictionaries created by an earlier test would otherwise still be found, and the one created
    // on the way would not be the first.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "words.tlx", std::ios::binary)
        << "a\r\nand\r\ncat\r\ndog\r\nend\r\nhere\r\none\r\nsaw\r\nthe\r\ntwo\r\nwords\r\n";
    // Ties the word list to language 1033 as its single fixed lexicon, so any word outside those
    // eleven is reported.
    std::ofstream(folder / "us.csc", std::ios::binary)
        << "[General]\nLanguage=1033\n[Fixed Lexicons]\nCount=1\nLexicon1=words.tlx\n";
    manager = std::make_unique<TSpellcheckManager>(folder, std::filesystem::path());
    // The manager learns of the open document through this callback; the document belongs to the
    // fixture and is declared before the manager, so it outlives it.
    manager->SetOpenDocuments([this] { return std::vector<TDoc*>{&doc()}; });
    hooks = std::make_unique<TSpellcheckHooks>(*manager);
    // The previous hooks are kept because the setting is shared by the whole process.
    previousHooks = SetProofingHooks(hooks.get());
    options->spellCheckFlags = 0x1F0 | spellcheck_flags::kCaseMustFit;
    // Change All teaches AutoCorrect only where a test asks for it.
    autocorrect->flags = static_cast<int32_t>(static_cast<uint32_t>(autocorrect->flags) & ~acoChangeAllAddsReplacement);
    OptionalMessageAnswers().fill(0);
  }
  // Runs before the members are destroyed, so the process never keeps a pointer to hooks that are
  // gone.
  void TearDown() override { SetProofingHooks(previousHooks); }

  TDoc& doc() { return text.doc(); }
  // Each paragraph starts with a language token, which decides the dictionary it is checked
  // against.
  void Fill(const std::vector<std::u16string>& paragraphs, int language = kEnglishUs) {
    std::vector<TParDescription> pars;
    for (const std::u16string& paragraph : paragraphs)
      pars.push_back({TContentBuilder().Token(cpLanguage, language).Text(paragraph).Mark()});
    FillParagraphs(doc(), pars);
    // An empty selection at the start makes the next run begin with the first word, with no
    // selected ranges to limit it.
    SelectRange(doc(), At(0, 0), At(0, 0), sfReplace);
  }
  int Run() { return manager->CheckDocument(doc(), TCheckMode::Interactive); }
  void Press(const char* button, std::string replacement = {}) { PressButton(prompts, button, std::move(replacement)); }
  std::vector<std::string> Reported() const { return ReportedWords(prompts); }

  std::filesystem::path folder;
  TTextDoc text{{{Text(u"")}}};
  // The hooks refer to the manager, so the manager is declared first and destroyed after them.
  std::unique_ptr<TSpellcheckManager> manager;
  std::unique_ptr<TSpellcheckHooks> hooks;
  TProofingHooks* previousHooks = nullptr;
  // Changes made through these wrappers last as long as the fixture, so tests may set flags
  // without undoing them.
  testsupport::TScopedOptions<TGeneralOptions> options{OptionRecords().Get<TGeneralOptions>()};
  testsupport::TScopedOptions<TAutocorrectSectionOptions> autocorrect{AutocorrectSectionOptions()};
  platform::TScriptedPrompts prompts;
};

TEST_F(InteractiveSpellcheckTest, EachButtonActsOnTheReportedWord) {
  // The columns are the button, what is typed, the text afterwards, the changes counted and the
  // words reported. "teh" occurs twice: Change stops at both and counts 1, while Change All stops
  // once and counts 2.
  const struct {
    const char* name;
    const char* button;
    const char* replacement;
    const char* result;
    int changes;
    std::vector<std::string> reported;
  } cases[] = {
      {"Change puts the replacement in", "&Change", "the", "the cat saw teh dog", 1, {"teh", "teh"}},
      {"Change All replaces later occurrences without stopping", "C&hange All", "the", "the cat saw the dog", 2, {"teh"}},
      {"Ignore leaves this occurrence alone", "&Ignore", "", "teh cat saw teh dog", 0, {"teh", "teh"}},
      {"Ignore All leaves every occurrence alone", "Ignore A&ll", "", "teh cat saw teh dog", 0, {"teh"}},
  };
  // Ignore All comes last: the spell checker keeps ignoring the word.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Fill({u"teh cat saw teh dog"});
    // This inner script takes the prompts in place of the fixture's own while it lives, so each
    // case starts with an empty record.
    platform::TScriptedPrompts answers;
    PressButton(answers, c.button, c.replacement);
    PressButton(answers, "&Ignore");  // the second "teh", when it is reported
    answers.PushChoice("OK");         // the closing message
    EXPECT_EQ(Run(), c.changes);
    EXPECT_EQ(Utf8Text(doc(), 0), c.result);
    EXPECT_EQ(ReportedWords(answers), c.reported);
    ASSERT_FALSE(answers.Asked().empty());
    // The count in the message must agree with the value returned by Run.
    EXPECT_EQ(answers.Asked().back().text, "Spellchecking complete.\n" + std::to_string(c.changes) + " change(s) made.");
  }
}

TEST_F(InteractiveSpellcheckTest, TheDialogShowsTheWordItsSuggestionsAndLanguage) {
  Fill({u"one tow"});
  // Escape acts as Close.
  prompts.PushEscape();
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(prompts.Asked().size(), 1u) << "Close ends the run without the closing message";
  EXPECT_EQ(prompts.Asked()[0].caption, "Spellcheck - English (United States)");
  EXPECT_EQ(prompts.Asked()[0].text, "tow");
  // The best suggestion is already filled in as the replacement when the dialog opens.
  EXPECT_EQ(prompts.Asked()[0].value, "two");
}

TEST_F(InteractiveSpellcheckTest, CloseKeepsWhatWasReplacedEachAsItsOwnUndoStep) {
  Fill({u"teh cat saw teh dog"});
  Press("&Change", "the");
  Press("Close");
  EXPECT_EQ(Run(), 1);
  EXPECT_EQ(Utf8Text(doc(), 0), "the cat saw teh dog");
  // Two spelling dialogs, one for each "teh", and no closing message.
  EXPECT_EQ(prompts.Asked().size(), 2u);
  TUndoHistory& history = doc().History();
  ASSERT_GT(history.Count(), 0);
  // The newest entry carries the spell check's name, and undoing that one step brings back the
  // whole word.
  EXPECT_EQ(history.At(history.Count() - 1).nameIndex, unSpellcheck);
  history.Undo();
  EXPECT_EQ(Utf8Text(doc(), 0), "teh cat saw teh dog");
}

TEST_F(InteractiveSpellcheckTest, AReplacementShiftsTheLaterSelectedRanges) {
  Fill({u"xyzzy one wrds two"});
  // The ranges cover "xyzzy" at 0 to 5 and "wrds" at 10 to 14. Replacing the first by "a" shortens
  // the text by 4, so the second must move to 6 to 10 before it is checked, and becomes 6 to 11
  // once "words" is in.
  TCompoundFragment& selection = doc().Selection();
  selection.SetCount(2);
  SetRangeInPar(selection.GetRange(0), 0, 0, 5);
  SetRangeInPar(selection.GetRange(1), 0, 10, 14);
  Press("&Change", "a");
  Press("&Change", "words");
  prompts.PushChoice("No");  // the rest of the document
  prompts.PushChoice("OK");
  EXPECT_EQ(Run(), 2);
  EXPECT_EQ(Utf8Text(doc(), 0), "a one words two");
  EXPECT_EQ(Reported(), (std::vector<std::string>{"xyzzy", "wrds"}));
  // Two words, the question about the rest and the closing message. "No" to the question keeps the
  // check within the selection.
  ASSERT_EQ(prompts.Asked().size(), 4u);
  EXPECT_EQ(prompts.Asked()[2].text,
            "Corvanta has finished checking the current selection. Would you like to spellcheck the remainder of this "
            "document?");
  // The selection comes back over the replaced words.
  ASSERT_EQ(doc().Selection().GetCount(), 2);
  EXPECT_EQ(doc().Selection().GetRange(0).end.character, 1);
  EXPECT_EQ(doc().Selection().GetRange(1).start.character, 6);
  EXPECT_EQ(doc().Selection().GetRange(1).end.character, 11);
}

TEST_F(InteractiveSpellcheckTest, FromTheCaretToTheEndThenFromTheStart) {
  Fill({u"wrds one", u"two xyzzy"});
  // Set after Fill, which moves the caret to the start. The check takes the second paragraph first
  // and then wraps round, so "xyzzy" is reported before "wrds".
  doc().caret = At(1, 0);
  Press("&Ignore");
  Press("&Ignore");
  prompts.PushChoice("OK");
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(Reported(), (std::vector<std::string>{"xyzzy", "wrds"}));
}

TEST_F(InteractiveSpellcheckTest, AddingAWordWithoutADictionaryCreatesOneAndAsksForItsCapitals) {
  Fill({u"one QELX two"});
  Press("&Add Document Word to Dictionary");
  prompts.PushChoice("Yes");  // create a dictionary
  prompts.PushChoice("OK");   // the capitals
  prompts.PushChoice("OK");   // the closing message
  // Adding a word to a dictionary leaves the text alone and does not count as a change.
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(prompts.Asked().size(), 4u);
  EXPECT_EQ(prompts.Asked()[1].text,
            "No custom dictionary is currently available for this language (English (United States)). Would you like "
            "to create one?");
  EXPECT_EQ(prompts.Asked()[2].caption, "Add Word To Dictionary");
  EXPECT_EQ(prompts.Asked()[2].value, "3") << "a word in capitals proposes capitals";
  // This is the manager's checker for the language, so it must already know the dictionary made
  // during the run.
  TSpellchecker* checker = manager->GetSpellchecker(kEnglishUs, true);
  ASSERT_NE(checker, nullptr);
  EXPECT_EQ(checker->EditableLexiconFiles(), std::vector<std::filesystem::path>{folder / "My Dictionary 1.tlx"});
  EXPECT_EQ(checker->CheckWord("QELX", false, nullptr, kEnglishUs), TWordVerdict::Correct);
}

TEST_F(InteractiveSpellcheckTest, TheDialogModelWithoutSuggestionsOrDictionary) {
  TSpellchecker* checker = manager->GetSpellchecker(kEnglishUs, true);
  ASSERT_NE(checker, nullptr);
  // The braces hold the word, its suggestions, whether it is a doubled word, and its language. The
  // last argument is true for a check of a single word.
  TSpellcheckDialogModel model(*manager, *checker, {"qelx", {}, false, kEnglishUs}, false);
  EXPECT_EQ(model.WordLabel(), std::string_view("&Missing from the dictionary:"));
  EXPECT_FALSE(model.SuggestionsEnabled());
  EXPECT_EQ(model.Replacement(), u"");
  EXPECT_FALSE(model.DictionaryEnabled());
  EXPECT_FALSE(model.Enabled(TSpellcheckButton::EditDictionary));
  EXPECT_EQ(model.Hint(TSpellcheckButton::AddWord), u"") << "no user dictionary, no hint";
  EXPECT_EQ(model.Hint(TSpellcheckButton::Ignore), u"Ignore current document occurrence of \"qelx\"");
  prompts.PushChoice("OK");
  // With an empty replacement there is nothing to add: a message appears and false keeps the
  // dialog open.
  EXPECT_FALSE(model.Press(TSpellcheckButton::AddReplacement));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Please specify the word you want added to the dictionary.");

  TSpellcheckDialogModel doubled(*manager, *checker, {"the the", {"the"}, true, kEnglishUs}, true);
  EXPECT_EQ(doubled.WordLabel(), std::string_view("&Doubled words:"));
  EXPECT_EQ(doubled.Replacement(), u"the");
  EXPECT_EQ(doubled.SelectedSuggestion(), 0);
  EXPECT_FALSE(doubled.Enabled(TSpellcheckButton::AddReplacement)) << "the replacement is a suggestion";
  EXPECT_FALSE(doubled.Enabled(TSpellcheckButton::Ignore)) << "a single-word check";
  EXPECT_EQ(doubled.Hint(TSpellcheckButton::Change), u"Replace current document occurrence of \"the the\" with \"the\"");
  // "thee" is not among the suggestions, so it can be added to the dictionary, unlike "the" before
  // it.
  doubled.SetReplacement(u"thee");
  EXPECT_TRUE(doubled.Enabled(TSpellcheckButton::AddReplacement));
  // Change All in a single-word check offers the whole document instead.
  prompts.PushChoice("Yes");
  // The press ends this run, and the flag tells the caller to start one over the whole document.
  EXPECT_TRUE(doubled.Press(TSpellcheckButton::ChangeAll));
  EXPECT_TRUE(doubled.WholeDocumentRequested());
  EXPECT_EQ(doubled.Answer(), TSpellcheckAnswer::EndRun);
}

TEST_F(InteractiveSpellcheckTest, TextWithoutLanguageIsSkippedWithACaution) {
  // Both words of the second paragraph are missing from the list, so they would be reported if the
  // paragraph were not skipped. The single prompt is the closing message.
  FillParagraphs(doc(), {{TContentBuilder().Token(cpLanguage, kEnglishUs).Text(u"one two").Mark()},
                         {TContentBuilder().Token(cpLanguage, kNoProofing).Text(u"wrds qelx").Mark()}});
  SelectRange(doc(), At(0, 0), At(0, 0), sfReplace);
  prompts.PushChoice("OK");
  EXPECT_EQ(Run(), 0);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_TRUE(prompts.Asked()[0].text.starts_with("Spellchecking complete.\n0 change(s) made.\n\nCaution! All text"));
}

TEST_F(InteractiveSpellcheckTest, ChangeAllTeachesAutoCorrectWhenItsOptionIsOn) {
  // Turns on what SetUp turned off. The bits are changed as unsigned, since the stored field is
  // signed.
  autocorrect->flags = static_cast<int32_t>(static_cast<uint32_t>(autocorrect->flags) | acoChangeAllAddsReplacement);
  Fill({u"one qelxw two qelxw"});
  Press("C&hange All", "quell");
  prompts.PushChoice("OK");
  EXPECT_EQ(Run(), 2);
  TAutocorrectLangOptions& english = AutocorrectManager().GetLangOptions(kEnglishUs);
  // A negative index means that there is no such entry, so it is checked before being used.
  const int index = english.FindReplacement(u"qelxw");
  ASSERT_GE(index, 0);
  EXPECT_EQ(english.GetReplacement(index).replacement, u"quell");
  // The AutoCorrect list belongs to the process and not to the fixture, so the taught entry is
  // taken out again.
  english.RemoveReplacement(u"qelxw");
}

}  // namespace
