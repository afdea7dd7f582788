/*
 * Runs AutoCorrect over small documents while a scripted prompt handler plays the user.
 * RunAutoCorrect asks its questions through the platform's prompt handler, which TScriptedRun
 * replaces; the script supplies the answers, and the questions and the final report are logged for
 * the checks. The fixture sets which rules are on through the shared section options and puts the
 * old flags back afterwards. Replacements must be added for the language of the document's text
 * before the run starts.
 */
#include "proofing/AutocorrectRun.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "document/model/CaretAttributes.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TemporaryShow.h"
#include "platform/UserPrompt.h"
#include "proofing/AutoCorrectTyping.h"
#include "proofing/AutocorrectManager.h"
#include "proofing/AutocorrectPrompt.h"
#include "tests/support/TextDocument.h"

namespace {

// Answers the suggestion window's questions from a script (Esc once it is used up) and notes
// what was asked and whether the special symbols were on view meanwhile.
class TScriptedRun : public platform::TPromptHandler {
 public:
  // The former handler is kept and put back on destruction, so these objects nest like a stack:
  // the newest one gets the prompts, and they must be destroyed in reverse order of creation.
  TScriptedRun() { m_previous = platform::SetPromptHandler(this); }
  ~TScriptedRun() override { platform::SetPromptHandler(m_previous); }

  void Answer(std::initializer_list<TAutocorrectAnswer> answers) { m_script.insert(m_script.end(), answers); }

  platform::TPromptAnswer Answer(const platform::TPrompt& prompt, const std::function<platform::TPromptAnswer()>&) override {
    std::string text = prompt.text;
    // Each carriage return or line feed turns into one "|", which keeps the expected texts on a
    // single line.
    std::ranges::replace(text, '\r', '|');
    std::ranges::replace(text, '\n', '|');
    asked.push_back(text);
    // Noted while the prompt is open, since the symbols may be hidden again by the time the run
    // returns.
    symbolsShown.push_back(SpecialSymbolsShown());
    // The report is logged but takes nothing from the script, so scripts list answers to questions
    // alone.
    if (prompt.kind == platform::TPromptKind::Message) return {0, false, {}};  // the report
    if (m_script.empty()) return {};
    const TAutocorrectAnswer answer = m_script.front();
    m_script.pop_front();
    // The result is one less than the enum value, so an answer numbered 1 comes back as 0.
    // Renumbering TAutocorrectAnswer would change which button the script presses.
    return {static_cast<int>(answer) - 1, false, {}};
  }

  std::vector<std::string> asked;
  std::vector<bool> symbolsShown;

 private:
  std::deque<TAutocorrectAnswer> m_script;
  platform::TPromptHandler* m_previous;
};

std::string Report(int changes) { return "AutoCorrect complete.|" + std::to_string(changes) + " change(s) made."; }

class AutocorrectRun : public testing::Test {
 protected:
  void SetUp() override {
    InstallAutoCorrectMethods();
    // The section options are shared by the whole program, so the flags are saved here and
    // restored in TearDown. Replacing text is the one rule left on, which keeps other rules from
    // asking questions the scripts don't expect.
    m_savedFlags = AutocorrectSectionOptions().flags;
    AutocorrectSectionOptions().flags = static_cast<int32_t>(acoReplaceText);
  }
  void TearDown() override { AutocorrectSectionOptions().flags = m_savedFlags; }

  // The document with the replacements in the language of its text.
  void AddReplacements(TTextDoc& d) {
    // Replacement lists belong to a language, so the entries go to the one found at the start of
    // the first paragraph; in another language's list the run would not see them.
    TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(LanguageAt(d.doc(), 0, 0));
    options.AddReplacement(u"teh", u"the");
    options.AddReplacement(u"adn", u"and");
  }

  // As a member it is installed before the test body runs, so a TScriptedRun created inside a test
  // takes over from it until that one is destroyed.
  TScriptedRun run;

 private:
  int32_t m_savedFlags = 0;
};

}  // namespace

TEST_F(AutocorrectRun, ProcessesTwoSeparateRangesAndOneUndoRevertsThem) {
  TTextDoc d({{Text(u"teh a").Mark()}, {Text(u"teh x").Mark()}, {Text(u"b teh").Mark()}});
  AddReplacements(d);
  // Paragraph 1 lies between the two ranges and also holds "teh"; it must stay as it is, which
  // shows that the run keeps to the selection.
  d.doc().Selection().SetCount(2);
  d.doc().Selection().GetRange(0) = TTextRange{At(0, 0), At(0, 5)};
  d.doc().Selection().GetRange(1) = TTextRange{At(2, 0), At(2, 5)};
  const std::string before = DumpDocument(d.doc());
  run.Answer({TAutocorrectAnswer::Accept, TAutocorrectAnswer::Accept});
  RunAutoCorrect(d.doc());
  EXPECT_EQ(DumpDocument(d.doc()), "0|the a<mark>\n0|teh x<mark>\n0|b the<mark>\n");
  // Two questions and the report make three prompts.
  ASSERT_EQ(run.asked.size(), 3u);
  EXPECT_EQ(run.asked[0], "Replace|\"teh\" with|\"the\"");
  EXPECT_EQ(run.asked[2], Report(2));
  d.doc().History().Undo();
  EXPECT_EQ(DumpDocument(d.doc()), before);
  // The state kept for each rule during a run is all zeros again once the run is over.
  EXPECT_EQ(RunRuleState(), (std::array<uint8_t, kAutoCorrectRuleCount>{}));
}

TEST_F(AutocorrectRun, DecidesLikeChangesByTheAnswersForAll) {
  struct TCase {
    const char* name;
    std::vector<TAutocorrectAnswer> answers;
    std::string result;
    size_t questions;
    int changes;  // -1: cancelled, no report
  };
  using enum TAutocorrectAnswer;
  // In the first case the questions are "teh", "adn" and "adn": three "teh" and one "adn" change,
  // which makes 4. In the second they are "teh" and "adn", and both "adn" change, which makes 2.
  // In the third the run stops at the second "teh", with two changes kept.
  const TCase cases[] = {
      // Accept All applies "teh" silently from then on but still asks about "adn".
      {"accept all", {AcceptAll, Accept, Reject}, "0|the and the adn the<mark>\n", 3, 4},
      // Reject All leaves "teh" alone for the run; AutoCorrect All takes the rest unasked.
      {"reject all", {RejectAll, AutoCorrectAll}, "0|teh and teh and teh<mark>\n", 2, 2},
      // Cancel keeps what was accepted and shows no report.
      {"cancel", {Accept, Accept, Cancel}, "0|the and teh adn teh<mark>\n", 3, -1},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new handler for each case starts with an empty log, and it leaves at the end of the loop
    // body, before the next one is installed.
    TScriptedRun script;
    for (const TAutocorrectAnswer answer : c.answers) script.Answer({answer});
    TTextDoc d({{Text(u"teh adn teh adn teh").Mark()}});
    AddReplacements(d);
    RunAutoCorrect(d.doc());
    EXPECT_EQ(DumpDocument(d.doc()), c.result);
    const size_t reports = c.changes < 0 ? 0 : 1;
    ASSERT_EQ(script.asked.size(), c.questions + reports);
    if (c.changes >= 0) {
      EXPECT_EQ(script.asked.back(), Report(c.changes));
    }
  }
  // The next run asks again.
  TScriptedRun again;
  TTextDoc d({{Text(u"teh").Mark()}});
  AddReplacements(d);
  again.Answer({TAutocorrectAnswer::Reject});
  RunAutoCorrect(d.doc());
  // One question and one report: the answers for all given in earlier runs no longer count.
  EXPECT_EQ(again.asked.size(), 2u);
}

TEST_F(AutocorrectRun, ShowsHiddenSymbolsDuringTheRunOnly) {
  TTextDoc d({{Text(u"x teh").Mark()}});
  AddReplacements(d);
  ASSERT_FALSE(SpecialSymbolsShown());
  run.Answer({TAutocorrectAnswer::Accept});
  RunAutoCorrect(d.doc());
  // The prompts are the question and the report; the symbols are checked for the question, and
  // again after the run has returned.
  ASSERT_EQ(run.symbolsShown.size(), 2u);
  EXPECT_TRUE(run.symbolsShown[0]);
  EXPECT_FALSE(SpecialSymbolsShown());
}

TEST_F(AutocorrectRun, AsksAgainForSentenceCapitalsOnlyAfterTheRunThatRejectedThemForAll) {
  AutocorrectSectionOptions().flags = static_cast<int32_t>(acoSentenceCapitals);
  TTextDoc d({{Text(u"one. two. three. four.").Mark()}});
  run.Answer({TAutocorrectAnswer::RejectAll});
  RunAutoCorrect(d.doc());
  // The text is unchanged, so the second run below meets the same first candidate.
  EXPECT_EQ(DumpDocument(d.doc()), "0|one. two. three. four.<mark>\n");
  ASSERT_FALSE(run.asked.empty());
  EXPECT_EQ(run.asked.front(), "Capitalize first letter of sentence");
  EXPECT_EQ(run.asked.back(), Report(0));
  // One question and the report: the later sentences were passed over without asking.
  EXPECT_EQ(run.asked.size(), 2u);

  // The script holds a single answer, and any later question gets Esc. Just the first question is
  // checked, as it alone shows that the rejection has ended.
  TScriptedRun next;
  next.Answer({TAutocorrectAnswer::Accept});
  RunAutoCorrect(d.doc());
  EXPECT_EQ(next.asked.front(), "Capitalize first letter of sentence");
}
