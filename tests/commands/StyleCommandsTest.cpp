// Applying a style by name: an existing style without a question, a new one made from the
// selection after a confirmation, the blank name, mixed styles and the Format Brush.

#include "commands/StyleCommands.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/MessageBox.h"
#include "base/StyleSheet.h"
#include "commands/MouseModes.h"
#include "document/model/CollapsedHeadings.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// Runs the apply-style-by-name and outline-level commands on small documents and checks what they
// leave in the style list, the paragraphs, the Format Brush and the undo history. A test selects
// text, queues answers for the questions it expects, executes the command and compares a dump
// taken before with the document afterwards or after one undo. The style and formatting operations
// are installed in SetUp, ahead of the commands that run on them. The mouse mode and the brush are
// state shared beyond one document, so whether a style reaches the text or the brush depends on
// what was set there first.
constexpr int kNormal = 0;
// Both constants are indexes into the document's style list and also the values kept in ppStyle,
// so a paragraph's style can be compared with them directly.
constexpr int kHeading1 = 1;

class StyleCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallStyleOperationMethods();
    InstallFormattingOperationMethods();
    InstallStyleCommands();
    // The answers live outside the document and outlast a test, so they are zeroed to give every
    // test the same start.
    OptionalMessageAnswers().fill(0);
    // "Title" italic in Heading 1, "Body" in Normal.
    FillParagraphs(doc(), {{TContentBuilder().Token(cpItalic, 1).Text(u"Title").Mark(), TStory::Main, false, kHeading1},
                           {TContentBuilder().Text(u"Body").Mark(), TStory::Main, false, kNormal}});
    hooks.active = &doc();
  }
  void TearDown() override {
    // The brush is shared by all tests; without this reset the style name loaded by one of them
    // would still be there in the next.
    FormatBrush() = TFormatBrush();
    CommandTest::TearDown();
  }
  TDoc& doc() { return *shown.doc; }
  void Select(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    doc().Selection().SetRange(startPar, startChar, endPar, endChar);
  }
  int32_t StyleOf(int32_t par) { return GetParProp(doc().Par(par).Format(), ppStyle); }
  // The command receives a pointer to the caller's string, which has to live until
  // ExecuteVarCommand returns; a temporary passed to Apply does.
  static void Apply(const std::u16string& name) { ExecuteVarCommand(kCommandApplyStyleByName, &name); }

  TShownDocument shown;
  platform::TScriptedPrompts prompts;
};

TEST_F(StyleCommandsTest, ExistingStyleAppliesWithoutAQuestion) {
  Select(1, 0, 1, 2);
  const std::string before = DumpDocument(doc());
  const int styles = doc().Styles().Count();
  Apply(u"Heading 1");
  EXPECT_EQ(StyleOf(1), kHeading1);
  EXPECT_EQ(doc().Styles().Count(), styles);
  EXPECT_TRUE(prompts.Asked().empty());
  // A single undo has to bring back the whole dump, so the command may not split its change over
  // several steps.
  doc().History().Undo();
  EXPECT_EQ(DumpDocument(doc()), before);
}

TEST_F(StyleCommandsTest, NewNameIsAddedOnYesBasedOnTheSelectionsStyle) {
  Select(0, 0, 0, 5);
  const std::string before = DumpDocument(doc());
  const int styles = doc().Styles().Count();
  // The same name is applied twice, first refused and then accepted. The refusal must leave both
  // the style count and the dump as they were, which also keeps the later count of styles + 1
  // exact.
  prompts.PushChoice("No");
  Apply(u"Letterhead");
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Style with name \"Letterhead\" is absent from the document style list.\nAdd as new style to the document "
            "style list using the formatting of the selected text?");
  EXPECT_EQ(doc().Styles().Count(), styles);
  EXPECT_EQ(DumpDocument(doc()), before);

  prompts.PushChoice("Yes");
  Apply(u"Letterhead");
  ASSERT_EQ(doc().Styles().Count(), styles + 1);
  const int added = doc().Styles().IndexOfName(u"Letterhead");
  // A name that is not in the list gives a negative index, so the test stops here before using it
  // as a subscript.
  ASSERT_GE(added, 0);
  const TStyle& style = doc().Styles()[added];
  // The whole selection lies in paragraph 0, which has one style, so that style becomes the base
  // and also supplies the next style.
  EXPECT_EQ(style.BaseIndex, kHeading1);
  EXPECT_EQ(style.NextIndex, doc().Styles()[kHeading1].NextIndex);
  EXPECT_EQ(style.CharProps[cpItalic], 1) << "the selection's own formatting";
  EXPECT_EQ(style.CharProps[cpBold], kUnsetProp) << "what the base gives stays the base's";
  EXPECT_EQ(StyleOf(0), added);
  EXPECT_EQ(StyleOf(1), kNormal);

  // Adding the style and assigning it to the paragraph form one step: one undo removes the style
  // from the list and restores the old paragraph style.
  doc().History().Undo();
  EXPECT_EQ(doc().Styles().Count(), styles);
  EXPECT_EQ(DumpDocument(doc()), before);
}

TEST_F(StyleCommandsTest, EmptyNameAndMixedStyles) {
  const std::string before = DumpDocument(doc());
  Select(1, 0, 1, 2);
  Apply(u"");
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "This value cannot be blank.");

  // Both paragraphs: mixed styles, nothing happens and nothing is said.
  Select(0, 0, 1, 2);
  Apply(u"");
  // The log of questions keeps growing during a test, so a count that is still 1 means the second
  // blank name added no message.
  EXPECT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(DumpDocument(doc()), before);

  // A new name over mixed styles is based on none.
  prompts.PushChoice("Yes");
  Apply(u"Plain");
  const int added = doc().Styles().IndexOfName(u"Plain");
  ASSERT_GE(added, 0);
  // With paragraphs 0 and 1 in different styles there is no common base, and -1 stands for none.
  // Both paragraphs still receive the new style.
  EXPECT_EQ(doc().Styles()[added].BaseIndex, -1);
  EXPECT_EQ(StyleOf(0), added);
  EXPECT_EQ(StyleOf(1), added);
}

TEST_F(StyleCommandsTest, FormatBrushIsLoadedInstead) {
  MouseTool().mode = TMouseMode::FormatBrush;
  // Starting from all-unset properties makes bold the only character property on the brush, so the
  // later emptiness checks show that it was really cleared.
  TCharProps bold = AllUnsetCharProps();
  bold[cpBold] = 1;
  StoreFormatBrushChars(bold);
  SetParProp(FormatBrush().par, ppAlignment, 1);
  Select(1, 0, 1, 2);
  const std::string before = DumpDocument(doc());

  Apply(u"Heading 1");
  EXPECT_EQ(FormatBrush().styleName, u"Heading 1");
  // Loading a style drops the direct formatting held so far: the brush's characters, the mouse
  // tool's own copy of them and the paragraph alignment set above.
  EXPECT_TRUE(IsCharPropsEmpty(FormatBrush().chars));
  EXPECT_TRUE(IsCharPropsEmpty(*MouseTool().brushFormat));
  EXPECT_TRUE(IsParPropsEmpty(FormatBrush().par));
  EXPECT_EQ(DumpDocument(doc()), before);
  EXPECT_TRUE(prompts.Asked().empty());

  // The empty name takes the style off the brush without a message.
  Apply(u"");
  EXPECT_EQ(FormatBrush().styleName, u"");
  EXPECT_TRUE(prompts.Asked().empty());

  // A new name, once confirmed, enters the style list and the brush; the selection keeps its style.
  prompts.PushChoice("Yes");
  Apply(u"Quote");
  EXPECT_GE(doc().Styles().IndexOfName(u"Quote"), 0);
  EXPECT_EQ(FormatBrush().styleName, u"Quote");
  EXPECT_EQ(StyleOf(1), kNormal);
}

TEST_F(StyleCommandsTest, OutlineLevelSetsRunsOfParagraphsAsOneStep) {
  struct TCase {
    const char* what;
    TTextRange selection;  // an empty one is a caret
    int32_t level;
    std::vector<int32_t> levels;  // empty: nothing changes and nothing is recorded
    std::vector<std::u16string> styles;
    bool brush = false;
  };
  const TCase cases[] = {
      {"two headings move to their sibling style", RangeOf(0, 0, 1, 3), 2, {2, 2, 9, 9},
       {u"Heading 3", u"Heading 3", u"Normal", u"Normal"}},
      {"body text at the caret becomes a heading directly", RangeOf(2, 1, 2, 1), 0, {0, 0, 0, 9},
       {u"Heading 1", u"Heading 1", u"Normal", u"Normal"}},
      {"headings and body text to body text", RangeOf(0, 0, 3, 4), kBodyTextLevel, {9, 9, 9, 9},
       {u"Normal", u"Normal", u"Normal", u"Normal"}},
      {"body text already", RangeOf(2, 0, 3, 4), kBodyTextLevel, {}, {}},
      {"a level beyond body text", RangeOf(0, 0, 3, 4), 10, {}, {}},
      {"the Format Brush mode refuses it", RangeOf(2, 0, 3, 4), 0, {}, {}, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    FillParagraphs(doc(), {{TContentBuilder().Text(u"One").Mark(), TStory::Main, false, kHeading1},
                           {TContentBuilder().Text(u"Two").Mark(), TStory::Main, false, kHeading1},
                           {TContentBuilder().Text(u"Body").Mark(), TStory::Main, false, kNormal},
                           {TContentBuilder().Text(u"More").Mark(), TStory::Main, false, kNormal}});
    // A heading paragraph carries its style's level.
    for (const int32_t heading : {0, 1}) SetParProp(doc().Par(heading).Format(), ppOutlineLevel, 0);
    // Building the paragraphs must not count as a step, so the history is emptied just before the
    // command under test.
    doc().History().ClearUndoHistory();
    Select(c.selection.start.paragraph, c.selection.start.character, c.selection.end.paragraph,
           c.selection.end.character);
    // The caret is placed separately from the selection, because a case with an empty range acts
    // on the caret's paragraph.
    SetTextPos(doc().caret, c.selection.end.paragraph, c.selection.end.character);
    MouseTool().mode = c.brush ? TMouseMode::FormatBrush : TMouseMode::Normal;
    const std::string before = DumpDocument(doc());
    ExecuteVarCommand(kCommandOutlineLevel, &c.level);
    // The mode goes back to normal before the checks, so the continue below cannot carry the brush
    // mode into the next case.
    MouseTool().mode = TMouseMode::Normal;
    if (c.levels.empty()) {
      EXPECT_EQ(DumpDocument(doc()), before);
      EXPECT_FALSE(doc().History().CanUndo()) << "nothing recorded";
      continue;
    }
    // In the first case level 2 turns paragraphs 0 and 1 into "Heading 3", one more than the
    // level, while the others stay at 9. In the second case paragraph 2 gets level 0 but keeps
    // "Normal", so there the level is direct formatting.
    for (int32_t par = 0; par < 4; ++par) {
      EXPECT_EQ(OutlineLevelOf(doc(), par), c.levels[static_cast<size_t>(par)]) << par;
      EXPECT_EQ(doc().Styles()[StyleOf(par)].Name, c.styles[static_cast<size_t>(par)]) << par;
    }
    // The cursor is the index of the latest step, so 0 right after clearing means that exactly one
    // was recorded, even when several separate runs of paragraphs changed.
    EXPECT_EQ(doc().History().Cursor(), 0) << "one step";
    EXPECT_EQ(UndoName(doc().History().At(0).nameIndex), "format paragraph");
    doc().History().Undo();
    EXPECT_EQ(DumpDocument(doc()), before);
  }
}

}  // namespace
