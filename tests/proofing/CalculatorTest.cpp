/*
 * Runs the calculator command on documents and checks where its outcome goes: to the clipboard,
 * over the selection, or into an error message with the faulty place selected. Without a selection
 * the command first offers to look for an expression near the caret. The fixture replaces the
 * shell services and the prompts and puts a known text on the clipboard, so an outcome that should
 * not have been copied shows up. The last tests call the search for an expression directly,
 * without a document.
 */
#include "proofing/Calculator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "base/MessageBox.h"
#include "base/ShellServices.h"
#include "document/model/SelectionFragments.h"
#include "platform/Clipboard.h"
#include "platform/ClipboardText.h"
#include "platform/UserPrompt.h"
#include "proofing/ExpressionDetection.h"
#include "tests/support/TextDocument.h"

namespace {

// Installs itself as the program's shell services for its lifetime and leaves none behind. Events
// are recorded in order, and "flags" is what the command reads through FlagsDOff, so a test must
// set it before calculating.
class TCalculatorShell : public TNullShellServices {
 public:
  TCalculatorShell() { SetShellServices(this); }
  ~TCalculatorShell() override { SetShellServices(nullptr); }
  void FireEvent(int eventId) override { events.push_back(eventId); }
  uint32_t FlagsDOff() const override { return flags; }
  std::vector<int> events;
  uint32_t flags = 0;
};

// "word" stays at -1 when the clipboard carries no program word, which tells a plain text copy
// from one made by the command.
struct TClipboardContent {
  std::string text;
  int word = -1;
};

// A message's text as the dialog shows it.
std::string Shown(std::string text) {
  std::ranges::replace(text, '\r', '\n');
  return text;
}

TClipboardContent ReadClipboard() {
  platform::TClipboardSource& clipboard = platform::ClipboardSource();
  EXPECT_TRUE(clipboard.Open(1000));
  // The text and the word are taken while the clipboard is open. Each UTF-16 unit is cut to one
  // char, which is enough for the plain ASCII results compared here.
  const std::u16string text = clipboard.Text();
  TClipboardContent content{std::string(text.begin(), text.end()), clipboard.ProgramWord().value_or(-1)};
  clipboard.Close();
  return content;
}

class Calculator : public testing::Test {
 protected:
  void SetUp() override {
    // The answers to optional messages are shared by the program; clearing them keeps one test's
    // answer from deciding a question in the next. The text "before" marks a clipboard that the
    // command has not touched.
    OptionalMessageAnswers().fill(0);
    platform::SetClipboardText("before");
  }
  void Select(TTextDoc& d, TTextPos start, TTextPos end) { SelectRange(d.doc(), start, end, sfReplace); }
  // The selected range, or the caret where nothing is selected.
  std::string Selected(TTextDoc& d) {
    const TTextRange range =
        HasSelection(d.doc()) ? d.doc().Selection().GetRange(0) : TTextRange{d.doc().caret, d.doc().caret};
    // The form is "paragraph.character-paragraph.character"; two equal halves, as in "0.3-0.3",
    // mean a bare caret.
    return std::to_string(range.start.paragraph) + "." + std::to_string(range.start.character) + "-" +
           std::to_string(range.end.paragraph) + "." + std::to_string(range.end.character);
  }
  TCalculatorShell shell;
  platform::TScriptedPrompts prompts;
};

}  // namespace

TEST_F(Calculator, CopiesTheSumOfEveryLineWithTheProgramWord) {
  TTextDoc d({{Text(u"10").Mark()}, {Text(u"20").Mark()}, {Text(u"x 30").Mark()}});
  // Two ranges: the first two lines whole, and the third without its "x ".
  d.doc().Selection().SetCount(2);
  // "20" has two characters, so an end at 3 takes in the paragraph mark as well. The second range
  // starts at 2, behind "x ", and the lines add up to 10 + 20 + 30 = 60.
  d.doc().Selection().GetRange(0) = TTextRange{At(0, 0), At(1, 3)};
  d.doc().Selection().GetRange(1) = TTextRange{At(2, 2), At(2, 4)};
  CalculateExpression(d.doc());
  const TClipboardContent clipboard = ReadClipboard();
  EXPECT_EQ(clipboard.text, "60");
  EXPECT_EQ(clipboard.word, 4);
  EXPECT_EQ(shell.events, std::vector<int>{kCalculationDoneEvent});
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(Calculator, TypesTheSumOverTheSelectionAsOneUndoableOperation) {
  shell.flags = kFlagsDOffTypeCalculationResult;
  TTextDoc d({{Text(u"a 12.50 + 2.5 usd b").Mark()}});
  // Characters 2 to 17 are "12.50 + 2.5 usd". The sum keeps the two decimals of 12.50 and puts the
  // currency in front, giving "USD15.00" between the untouched "a " and " b".
  Select(d, At(0, 2), At(0, 17));
  const std::string before = DumpDocumentState(d.doc());
  CalculateExpression(d.doc());
  const std::string after = DumpDocumentState(d.doc());
  EXPECT_EQ(DumpDocument(d.doc()), "0|a USD15.00 b<mark>\n");
  // A single Undo must bring back the whole former state, and Redo the later one, so deleting and
  // typing have to form one operation.
  d.doc().History().Undo();
  EXPECT_EQ(DumpDocumentState(d.doc()), before);
  d.doc().History().Redo();
  EXPECT_EQ(DumpDocumentState(d.doc()), after);
  EXPECT_EQ(ReadClipboard().text, "before");
  EXPECT_EQ(shell.events, std::vector<int>{kCalculationDoneEvent});
}

TEST_F(Calculator, ShowsTheFirstErrorWithItsPlaceSelectedAndOutputsNothing) {
  struct TCase {
    std::vector<std::u16string> lines;
    std::string message;
    std::string selected;
  };
  // A missing part is reported as a caret where it was expected: "2 * (1 + 2" is ten characters
  // long, hence 1.10. A wrong part is selected whole: "apples" fills 6 to 12. For 110 nested
  // brackets the selection starts behind the first 100 and covers the 21 characters left inside
  // them: 10 opening brackets, the "1" and 10 closing ones.
  const TCase cases[] = {
      {{u"1/0"}, "Calculation error: division by zero.", "0.3-0.3"},
      {{u"5", u"2 * (1 + 2"}, "Calculation error: closing bracket \")\" expected.", "1.10-1.10"},
      {{u"7", u"3 + 4 apples"}, "Calculation error: invalid number \"apples\".", "1.6-1.12"},
      {{std::u16string(110, u'(') + u"1" + std::u16string(110, u')')}, "Calculation error: overflow.", "0.100-0.121"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.message);
    std::vector<TParDescription> pars;
    for (const std::u16string& line : c.lines) pars.push_back({Text(line).Mark()});
    TTextDoc d(pars);
    const int32_t last = static_cast<int32_t>(c.lines.size()) - 1;
    Select(d, At(0, 0), At(last, static_cast<int32_t>(c.lines.back().size())));
    const std::string before = DumpDocument(d.doc());
    // Created for each case, so the count of messages starts at zero each time.
    platform::TScriptedPrompts errors;
    CalculateExpression(d.doc());
    ASSERT_EQ(errors.Asked().size(), 1u);
    EXPECT_EQ(errors.Asked()[0].text, c.message);  // no line break in any
    EXPECT_EQ(Selected(d), c.selected);
    EXPECT_EQ(DumpDocument(d.doc()), before);
    EXPECT_EQ(ReadClipboard().text, "before");
  }
  // Counting this one event lets other events pass; an error must not be announced as a finished
  // calculation.
  EXPECT_EQ(std::ranges::count(shell.events, kCalculationDoneEvent), 0);
}

TEST_F(Calculator, DetectsAndSelectsAnExpressionAfterYes) {
  TTextDoc d({{Text(u"pay 12 + 30 now").Mark()}});
  // The caret stands inside "12 + 30", which fills characters 4 to 11.
  d.doc().caret = At(0, 6);
  prompts.PushChoice("Yes");
  CalculateExpression(d.doc());
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, Shown(OptionalMessages[kOptMsgDetectExpression].text));
  EXPECT_EQ(Selected(d), "0.4-0.11");
  EXPECT_EQ(ReadClipboard().text, "before");  // the sum waits for the next command

  TTextDoc nothing({{Text(u"no numbers here").Mark()}});
  nothing.doc().caret = At(0, 3);
  prompts.PushChoice("Yes");
  CalculateExpression(nothing.doc());
  // The log goes on from the first document: its question, then the question for this one and the
  // message that nothing was found.
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[2].text, Shown(kMsgNoExpressionDetected));
  EXPECT_FALSE(HasSelection(nothing.doc()));

  prompts.PushChoice("No");
  CalculateExpression(nothing.doc());
  // "No" adds its question and nothing more: no search and no message follow.
  EXPECT_EQ(prompts.Asked().size(), 4u);
  EXPECT_FALSE(HasSelection(nothing.doc()));
}

TEST(ExpressionDetection, SearchesSixtyFourCharactersAroundTheCaret) {
  struct TCase {
    std::string line;
    int32_t caret;
    int32_t first;  // -1: nothing found
    int32_t length;
  };
  const std::string spaces(40, ' ');
  // The found span has no operator hanging at its front: in " / 8 * 2 " it starts at the 8. With
  // 40 spaces the far part is 41 characters away, beyond half of 64, but the caret's short side
  // passes its unused room on, so all 1 + 40 + 2 = 43 characters are found. With 80 spaces the far
  // part is out of reach even so, and a single digit is left.
  const TCase cases[] = {
      {"pay 12 + 30 now", 6, 4, 7},
      {" / 8 * 2 ", 5, 3, 5},
      {": 7", 0, 2, 1},
      // A side shorter than half the window leaves its rest to the other.
      {"1" + spaces + "*2 ab", 1, 0, 43},
      {"ab 2*" + spaces + "3", 46, 3, 43},
      {"1" + spaces + spaces + "*2", 1, 0, 1},
      {"2*" + spaces + spaces + "3", 83, 82, 1},
      {"abc", 1, -1, 0},
      {"", 0, -1, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.line);
    const std::optional<TExpressionSpan> found = FindExpressionAround(c.line, c.caret);
    if (c.first < 0) {
      EXPECT_FALSE(found);
      continue;
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(found->first, c.first);
    EXPECT_EQ(found->length, c.length);
  }
}

TEST(ExpressionDetection, FindsNothingInALineOfJunk) {
  // The bracket row is far longer than the window, with the caret in its middle; the second text
  // mixes operators with bytes above 0x7F.
  EXPECT_FALSE(FindExpressionAround(std::string(2000, '('), 1000));
  EXPECT_FALSE(FindExpressionAround("x(]}%%)(e+-*/:,.$\x80\xFF", 8));
}
