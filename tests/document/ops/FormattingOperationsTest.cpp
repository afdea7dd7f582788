/*
 * Checks how character, paragraph, tab, list and table-row formatting changes small documents
 * built in memory. A test fills a document, sets a selection or caret, passes an argument struct
 * to the operation dispatcher and then compares a text dump, single properties or the undo
 * history. In the dumps, <n:v> gives character property n the value v from that point on, and
 * {n=v} after a paragraph shows a paragraph attribute. The operation methods have to be installed
 * before the first operation runs, and the format brush, which lives outside the document, is
 * reset by the tests that use it.
 */
#include "document/ops/FormattingOperations.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocumentFiles.h"
#include "document/model/DocLayoutState.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/StyleOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

TContentBuilder Text(std::u16string_view text) { return TContentBuilder().Text(text); }

// Fills the whole array with kUnsetProp first, because an operation leaves unset slots alone. A
// slot left at 0 would instead ask for the value 0, for example bold off.
TCharProps Slot(int slot, int32_t value) {
  TCharProps props;
  props.fill(kUnsetProp);
  props[slot] = value;
  return props;
}

// A shown document filled with the given paragraphs, starting with no selection and the caret at
// the very beginning. Tests that need a word, a range or a later paragraph must set the caret or
// selection themselves.
struct TFormatDoc {
  explicit TFormatDoc(const std::vector<TParDescription>& pars) {
    InstallFormattingOperationMethods();
    InstallStyleOperationMethods();
    FillParagraphs(doc(), pars);
    doc().Selection().Clear();
    doc().caret = PosAt(0, 0);
  }
  TDoc& doc() { return *shown.doc; }
  // Puts the caret at the end of the selection, as if it had been dragged forwards, so the two
  // agree for operations that look at either.
  void Select(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
    doc().Selection().SetRange(startPar, startChar, endPar, endChar);
    doc().caret = PosAt(endPar, endChar);
  }
  // Performs the kind, checks that undo restores the document and redo repeats the change, and
  // returns the document after the change.
  std::string PerformUndoRedo(TOperationKind kind, const TOperationArgs& args) {
    return PerformCheckingUndoRedo(doc(), kind, args);
  }
  // The arguments hold pointers, not copies, so range and props must live until the call returns.
  // Temporaries passed by a caller do, since they last to the end of the full expression.
  std::string FormatRange(const TTextRange& range, const TCharProps& props) {
    TFormatCharactersArgs args;
    args.range = &range;
    args.props = &props;
    return PerformUndoRedo(TOperationKind::FormatCharacters, args);
  }
  TShownDocument shown;
};

}  // namespace

// The range covers "bcd", of which only "cd" is bold already. The bold start moves from before c
// to before b, and the existing bold end before e is reused, so the text has no doubled token. The
// whole change is one history step holding one record.
TEST(FormattingOperations, BoldOverAPartlyBoldRangeRecordsOnlyWhatItRemoves) {
  TFormatDoc t({{Text(u"ab").Token(cpBold, 1).Text(u"cd").Token(cpBold, 0).Text(u"ef").Mark()}});
  const TTextRange range = RangeOf(0, 1, 0, 4);
  EXPECT_EQ(t.FormatRange(range, Slot(cpBold, 1)), "0|a<2:1>bcd<2:0>ef<mark>\n");
  ASSERT_EQ(t.doc().History().Count(), 1);
  EXPECT_EQ(t.doc().History().At(0).Count(), 1);
}

// Repeating a character format changes nothing in the dump, yet it succeeds and adds a step of its
// own. The first undo therefore leaves the text italic, and only the second brings back the plain
// text.
TEST(FormattingOperations, TheSameFormatTwiceIsTwoStepsUndoneAlone) {
  TFormatDoc t({{Text(u"abc").Mark()}});
  const std::string before = DumpDocument(t.doc());
  const TTextRange range = RangeOf(0, 0, 0, 2);
  const TCharProps italic = Slot(cpItalic, 1);
  TFormatCharactersArgs args;
  args.range = &range;
  args.props = &italic;
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::FormatCharacters, args));
  const std::string once = DumpDocument(t.doc());
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::FormatCharacters, args));
  EXPECT_EQ(DumpDocument(t.doc()), once);
  ASSERT_EQ(t.doc().History().Count(), 2);
  t.doc().History().Undo();
  EXPECT_EQ(DumpDocument(t.doc()), once);
  t.doc().History().Undo();
  EXPECT_EQ(DumpDocument(t.doc()), before);
}

// Three slots are asked for but only two reach the text, because a later slot switches off an
// earlier one that excludes it. The closing tokens stand before the mark, which lies outside the
// range 0 to 2 and keeps its look.
TEST(FormattingOperations, ExclusiveSlotsLetTheLaterOneWin) {
  TFormatDoc t({{Text(u"ab").Mark()}});
  TCharProps props = Slot(cpStrike, 1);
  props[cpDoubleStrike] = 1;
  props[cpSmallCaps] = 1;
  EXPECT_EQ(t.FormatRange(RangeOf(0, 0, 0, 2), props), "0|<5:1><9:1>ab<5:0><9:0><mark>\n");
}

// Unlike a repeated character format, a paragraph format that changes no attribute is refused: the
// operation returns false, adds no step and leaves the document unmodified.
TEST(FormattingOperations, AParagraphFormatItHasRecordsNothing) {
  TFormatDoc t({{Text(u"ab").Mark()}});
  TParFormat format = AllUnsetParFormat();
  // Reads the value from the paragraph itself, so the test holds whatever the default alignment
  // is.
  SetParProp(format, ppAlignment, GetParProp(t.doc().Par(0).Format(), ppAlignment));
  TFormatParagraphsArgs args;
  const TTextRange range = RangeOf(0, 0, 0, 1);
  args.range = &range;
  args.format = &format;
  EXPECT_FALSE(PerformOperation(t.doc(), TOperationKind::FormatParagraphs, args));
  EXPECT_EQ(t.doc().History().Count(), 0);
  EXPECT_FALSE(t.doc().IsModified());
}

// The first-line indent is relative to the left indent, so the first line starts at their sum,
// here 720 - 360 = 360. Giving only one of the two makes the operation work out the other.
TEST(FormattingOperations, IndentRulesKeepTheLeftmostEdgeOrPutTheFirstLineThere) {
  struct TCase {
    const char* name;
    int32_t first, left;  // given; kUnsetProp: not given
    int32_t wantFirst, wantLeft;
  };
  // The paragraph hangs its first line: left 720, first line -360 (at 360).
  const TCase cases[] = {
      {"first line only: the edge stays at 360", -180, kUnsetProp, -180, 540},
      {"left only: the first line goes there", kUnsetProp, 1000, -360, 1360},
      {"both", 100, 200, 100, 200},
  };
  // With only -180 given, the left indent becomes 360 + 180 = 540, which keeps the first line at
  // 360. With only 1000 given, the hang of -360 stays and the left indent becomes 1000 + 360 =
  // 1360, so the first line starts at 1000. With both given, they are taken as they are.
  for (const TCase& c : cases) {
    // Each case needs a fresh document, since the rules start from the indents the paragraph
    // already has.
    TFormatDoc t({{Text(u"ab").Mark()}});
    SetParProp(t.doc().Par(0).Format(), ppLeftIndent, 720);
    SetParProp(t.doc().Par(0).Format(), ppFirstIndent, -360);
    TParFormat format = AllUnsetParFormat();
    // A case's kUnsetProp can be stored like any other value, because it is what an attribute that
    // is not given holds anyway.
    SetParProp(format, ppFirstIndent, c.first);
    SetParProp(format, ppLeftIndent, c.left);
    TFormatParagraphsArgs args;
    const TTextRange range = RangeOf(0, 0, 0, 0);
    args.range = &range;
    args.format = &format;
    t.PerformUndoRedo(TOperationKind::FormatParagraphs, args);
    EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppFirstIndent), c.wantFirst) << c.name;
    EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppLeftIndent), c.wantLeft) << c.name;
  }
}

// In "x word y" the word takes positions 2 to 6. Carets 3 and 5 lie inside it and format the word,
// while 2 and 6 only touch its edges. There, and with the option off, the format goes into the
// typing attributes for the next typed text and the document stays as it is.
TEST(FormattingOperations, WithoutSelectionTheCaretWordIsFormattedOnlyFromInside) {
  struct TCase {
    int32_t caret;
    bool option;
    std::string dump;
    int32_t typingBold;
  };
  const TCase cases[] = {
      {3, true, "0|x <2:1>word<2:0> y<mark>\n", 0},
      {5, true, "0|x <2:1>word<2:0> y<mark>\n", 0},
      {2, true, "0|x word y<mark>\n", 1},  // at the word's start
      {6, true, "0|x word y<mark>\n", 1},  // at its end
      {3, false, "0|x word y<mark>\n", 1},
  };
  testsupport::TScopedOptions options(DocumentOptions());
  for (const TCase& c : cases) {
    TFormatDoc t({{Text(u"x word y").Mark()}});
    t.doc().caret = PosAt(0, c.caret);
    // Starts from known typing attributes, so a bold value of 1 afterwards can only come from the
    // operation.
    t.doc().typingAttrs = DefaultCharProps();
    options->formatWithoutSelection = c.option;
    const TCharProps bold = Slot(cpBold, 1);
    TFormatCharactersArgs args;
    // The selection is passed although it is empty, and that emptiness is what sends the operation
    // to the caret.
    args.fragments = &t.doc().Selection();
    args.props = &bold;
    PerformOperation(t.doc(), TOperationKind::FormatCharacters, args);
    EXPECT_EQ(DumpDocument(t.doc()), c.dump) << c.caret << " " << c.option;
    EXPECT_EQ(t.doc().typingAttrs[cpBold], c.typingBold) << c.caret << " " << c.option;
  }

  // An empty paragraph's mark takes the format.
  TFormatDoc t({{TContentBuilder().Mark()}});
  // The last case above switched the option off, so it has to be set again here.
  options->formatWithoutSelection = true;
  const TCharProps bold = Slot(cpBold, 1);
  TFormatCharactersArgs args;
  // Neither a range nor fragments are given, so the operation works from the caret, which the
  // constructor put at the start of the paragraph.
  args.props = &bold;
  EXPECT_TRUE(PerformOperation(t.doc(), TOperationKind::FormatCharacters, args));
  EXPECT_EQ(DumpDocument(t.doc()), "0|<2:1><mark>\n");
}

// Small steps are added to the old value and the result is kept within limits: 24 - 1 gives 23, 3
// - 5 stops at 2 and 1990 + 100 stops at 2000.
TEST(FormattingOperations, SteppedValues) {
  struct TCase {
    int property;
    int32_t old, step, value;
  };
  // A step of 2000 or -2000 moves a size to the next listed one instead of adding: 20 goes to 22
  // or 18, 17 goes up to 18, and 16 and 144 stay at the ends. 2150 makes 24 half as large again,
  // 36. Spacing ends on an even number away from zero, so 3 + 2 gives 6 and -3 + 0 gives -4, while
  // a vertical offset may be odd, as -2 - 3 = -5 shows.
  const TCase cases[] = {
      {cpSize, 20, -2000, 18}, {cpSize, 20, 2000, 22},   {cpSize, 17, 2000, 18},  {cpSize, 16, -2000, 16},
      {cpSize, 144, 2000, 144}, {cpSize, 24, -1, 23},    {cpSize, 3, -5, 2},      {cpSize, 24, 2150, 36},
      {cpSize, 1990, 100, 2000}, {cpSpacing, 3, 2, 6},   {cpSpacing, -3, 0, -4},  {cpSpacing, 19999, 10, 20000},
      {cpVerticalOffset, 999, 5, 1000}, {cpVerticalOffset, -2, -3, -5},
  };
  for (const TCase& c : cases)
    EXPECT_EQ(SteppedFontValue(c.property, c.old, c.step), c.value) << c.property << " " << c.old << " " << c.step;
}

// The text starts at the default size 24, so the three runs of 24, 20 and 48 go to 22, 18 and 44,
// each from its own size. The mark lies outside the selection and gets a token that keeps it at
// 48.
TEST(FormattingOperations, ASizeStepOverMixedSizesStepsEachRun) {
  TFormatDoc t({{Text(u"a").Token(cpSize, 20).Text(u"bc").Token(cpSize, 48).Text(u"de").Mark()}});
  t.Select(0, 0, 0, 5);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::StepFontProperty, TStepFontPropertyArgs{cpSize, -2000}),
            "0|<1:22>a<1:18>bc<1:44>de<1:48><mark>\n");
  // One value throughout: one step for the range.
  t.Select(0, 1, 0, 3);
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::StepFontProperty, TStepFontPropertyArgs{cpSize, 2000}),
            "0|<1:22>a<1:20>bc<1:44>de<1:48><mark>\n");
}

namespace {

// Lays the document out on two pages while its first character is 10 points or more.
class TSizeLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  void Paginate(TDoc& doc, int32_t, int32_t) override {
    // Pagination runs again after a change, so the old pages must go first or the count would only
    // grow.
    ClearPages(doc);
    TCharProps props;
    CharPropsAt(doc.Par(0), 0, props);
    // Sizes count half points, so 20 is 10 points and 19 is the first size that fits on one page.
    const int pages = props[cpSize] >= 20 ? 2 : 1;
    for (int i = 0; i < pages; ++i) doc.Pages().push_back(static_cast<TPage*>(NewBox(TBoxKind::Page)));
  }
};

}  // namespace

// Shrinking lowers the sizes until a page is saved, then leaves a single step in the history. If
// that cannot be done, it puts the document back and shows a message.
TEST(FormattingOperations, ShrinkingThePageCount) {
  TCallLog log;
  TSizeLayout layout(log);
  TFakeWindowFactory factory(log);
  // This test builds its documents without TFormatDoc, so it has to install the methods itself.
  InstallFormattingOperationMethods();
  {
    std::unique_ptr<TDoc> doc = CreateDocument(&layout);
    FillParagraphs(*doc, {{Text(u"ab").Token(cpSize, 22).Text(u"c").Mark()}});
    // An empty range at character 1, set to check below that the operation leaves the selection
    // where it was although it works on the whole document.
    doc->Selection().SetRange(0, 1, 0, 1);
    ASSERT_TRUE(PerformOperation(*doc, TOperationKind::ShrinkPageCount));
    // The first character starts at 24 and 19 is the first size below the limit of 20, five half
    // points down. The "c" loses the same five, from 22 to 17, so the runs keep their difference.
    EXPECT_EQ(DumpDocument(*doc), "0|<1:19>ab<1:17>c<mark>\n");
    EXPECT_EQ(doc->Pages().size(), 1u);
    EXPECT_EQ(doc->History().Count(), 1);
    EXPECT_TRUE(SamePos(doc->Selection().GetRange(0).start, PosAt(0, 1)));
    doc->History().Undo();
    EXPECT_EQ(DumpDocument(*doc), "0|ab<1:22>c<mark>\n");
    // The pages were made by the layout, so they are released through it while the document still
    // exists.
    layout.ClearPages(*doc);
  }
  {
    // Text at 1 point cannot shrink: nothing stays recorded and the user is told.
    std::unique_ptr<TDoc> doc = CreateDocument(&layout);
    FillParagraphs(*doc, {{TContentBuilder().Token(cpSize, 2).Text(u"xy").Mark()}});
    const std::string before = DumpDocument(*doc);
    // Has to exist before the operation runs, so that the message is caught here and can be
    // checked.
    platform::TScriptedPrompts prompts;
    EXPECT_FALSE(PerformOperation(*doc, TOperationKind::ShrinkPageCount));
    EXPECT_EQ(DumpDocument(*doc), before);
    EXPECT_EQ(doc->History().Count(), 0);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, "Cannot shrink page count.");
    layout.ClearPages(*doc);
  }
}

// Runs one paragraph step over two paragraphs that are both only partly selected, since a
// paragraph step applies to whole paragraphs.
TEST(FormattingOperations, ParagraphSteps) {
  struct TCase {
    const char* name;
    TParagraphStep action;
    // Used by the indent steps. The spacing steps have a fixed size and pass 0.
    int32_t step;
    std::vector<std::pair<int, int32_t>> before;  // attribute, value
    std::vector<std::pair<int, int32_t>> after;
  };
  // Letter pages: 8.5 x 11 inches with 1-inch margins, a text width of 9360.
  const TCase cases[] = {
      {"indent", TParagraphStep::LeftIndent, 360, {{ppLeftIndent, 0}, {ppFirstIndent, 0}}, {{ppLeftIndent, 360}}},
      {"a hanging first line stays right of the margin", TParagraphStep::LeftIndent, -360,
       {{ppLeftIndent, 360}, {ppFirstIndent, -360}}, {{ppLeftIndent, 360}, {ppFirstIndent, -360}}},
      {"hanging, stepped out", TParagraphStep::LeftIndent, -360, {{ppLeftIndent, 540}, {ppFirstIndent, -360}},
       {{ppLeftIndent, 360}, {ppFirstIndent, -360}}},
      {"at most the text width", TParagraphStep::LeftIndent, 720, {{ppLeftIndent, 9000}}, {{ppLeftIndent, 9360}}},
      {"keeping the first line", TParagraphStep::LeftIndentKeepFirstLine, 360, {{ppLeftIndent, 360}, {ppFirstIndent, 0}},
       {{ppLeftIndent, 720}, {ppFirstIndent, -360}}},
      {"not below 0", TParagraphStep::LeftIndentKeepFirstLine, -720, {{ppLeftIndent, 360}, {ppFirstIndent, 0}},
       {{ppLeftIndent, 0}, {ppFirstIndent, 360}}},
      {"space before down from auto", TParagraphStep::SpaceBeforeDown, 0, {{ppSpaceBefore, -20}}, {{ppSpaceBefore, 0}}},
      {"space before down", TParagraphStep::SpaceBeforeDown, 0, {{ppSpaceBefore, 40}}, {{ppSpaceBefore, 0}}},
      {"space before up from auto", TParagraphStep::SpaceBeforeUp, 0, {{ppSpaceBefore, -20}}, {{ppSpaceBefore, 340}}},
      {"space after up to 40 % of the page", TParagraphStep::SpaceAfterUp, 0, {{ppSpaceAfter, 6300}},
       {{ppSpaceAfter, 6336}}},
      {"space after down", TParagraphStep::SpaceAfterDown, 0, {{ppSpaceAfter, 100}}, {{ppSpaceAfter, 40}}},
  };
  for (const TCase& c : cases) {
    TFormatDoc t({{Text(u"ab").Mark()}, {Text(u"cd").Mark()}});
    for (int32_t p = 0; p < 2; ++p)
      for (const auto& [n, value] : c.before) SetParProp(t.doc().Par(p).Format(), n, value);
    t.Select(0, 1, 1, 1);
    TStepParagraphsArgs args;
    args.fragments = &t.doc().Selection();
    args.action = static_cast<uint8_t>(c.action);
    args.step = c.step;
    // The result is not checked, because in one case the step is expected to change nothing.
    PerformOperation(t.doc(), TOperationKind::StepParagraphs, args);
    for (int32_t p = 0; p < 2; ++p)
      for (const auto& [n, value] : c.after) EXPECT_EQ(GetParProp(t.doc().Par(p).Format(), n), value) << c.name;
  }
}

// The same operation resets either the characters or the paragraph attributes, depending on its
// arguments, and both ways are tried on one selection.
TEST(FormattingOperations, ResetToStyleFormat) {
  TFormatDoc t({{Text(u"a").Token(cpBold, 1).Text(u"b").Mark()}, {Text(u"c").Token(cpItalic, 1).Text(u"d").Mark()}});
  SetParProp(t.doc().Par(0).Format(), ppAlignment, 2);
  t.Select(0, 1, 1, 1);
  TResetToStyleArgs chars;
  chars.fragments = &t.doc().Selection();
  chars.characters = 1;
  // The style's font and size replace the direct formats; what follows the range keeps its own.
  const std::string normalFont = "<0:" + std::to_string(t.doc().Styles()[0].CharProps[cpFont]) + ">";
  // The "d" after the range would take on the style's font and size from the tokens before it, so
  // the operation has to write its earlier font and size again. The expected text spells out both.
  const std::string defaultFont = "<0:" + std::to_string(DefaultCharProps()[cpFont]) + ">";
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::ResetToStyleFormat, chars),
            "0|a" + normalFont + "<1:20>b<mark> {5=2}\n0|" + normalFont + "<1:20>c<3:1>" + defaultFont + "<1:24>d<mark>\n");
  // Without the characters flag the paragraph attributes are reset instead. The alignment of 2,
  // still there as {5=2} after the first reset, now goes back to 0.
  TResetToStyleArgs pars;
  pars.fragments = &t.doc().Selection();
  t.PerformUndoRedo(TOperationKind::ResetToStyleFormat, pars);
  EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppAlignment), 0);
}

// One operation sets the document's default tab width and the tab table of the selected
// paragraphs, and one undo takes back both. A table value of 0x8000 leaves the paragraphs' tables
// alone.
TEST(FormattingOperations, TabsChangeTheDefaultWidthAndTheSelectedParagraphs) {
  TFormatDoc t({{Text(u"a").Mark()}, {Text(u"b").Mark()}});
  t.Select(1, 0, 1, 1);
  t.PerformUndoRedo(TOperationKind::FormatTabs, TFormatTabsArgs{360, 5});
  EXPECT_EQ(t.doc().defaultTabWidth, 360);
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppTabTable), 5);
  EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppTabTable), 0);
  t.doc().History().Undo();
  EXPECT_EQ(t.doc().defaultTabWidth, 720);
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppTabTable), 0);
  // Only the width: the paragraphs stay as they are.
  t.PerformUndoRedo(TOperationKind::FormatTabs, TFormatTabsArgs{1440, 0x8000});
  EXPECT_EQ(t.doc().defaultTabWidth, 1440);
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppTabTable), 0);
}

// A brush holding formats applies its characters and paragraph attributes, while one holding a
// style name applies that style.
TEST(FormattingOperations, TheFormatBrushAppliesAStyleOrItsFormats) {
  TFormatDoc t({{Text(u"ab").Mark()}, {Text(u"cd").Mark()}});
  // The brush is shared by the whole program, so it is cleared before use and again at the end to
  // keep it from reaching other tests.
  TFormatBrush& brush = FormatBrush();
  brush = TFormatBrush();
  brush.chars[cpItalic] = 1;
  SetParProp(brush.par, ppAlignment, 1);
  t.doc().caret = PosAt(1, 1);
  // Nothing is selected and the caret stands inside "cd", so the word around it turns italic and
  // its paragraph takes the alignment. The first paragraph is untouched.
  EXPECT_EQ(t.PerformUndoRedo(TOperationKind::ApplyFormatBrush, {}), "0|ab<mark>\n0|<3:1>cd<mark> {5=1}\n");
  brush = TFormatBrush();
  brush.styleName = t.doc().Styles()[1].DisplayName;
  t.Select(0, 0, 0, 1);
  t.PerformUndoRedo(TOperationKind::ApplyFormatBrush, {});
  EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppStyle), 1);
  brush = TFormatBrush();
}

// Setting the language the document already has is refused without a step or a modified flag. The
// second half needs 1036 to differ from the default language.
TEST(FormattingOperations, TheDefaultLanguageChangesOnlyToAnother) {
  TFormatDoc t({{Text(u"ab").Mark()}});
  const int32_t language = t.doc().defaultLanguage;
  EXPECT_FALSE(PerformOperation(t.doc(), TOperationKind::SetDefaultLanguage, TLanguageArgs{language}));
  EXPECT_EQ(t.doc().History().Count(), 0);
  EXPECT_FALSE(t.doc().IsModified());
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::SetDefaultLanguage, TLanguageArgs{1036}));
  EXPECT_EQ(t.doc().defaultLanguage, 1036);
  t.doc().History().Undo();
  EXPECT_EQ(t.doc().defaultLanguage, language);
}

TEST(FormattingOperations, HyphenationOptionsLayOutEveryLineAgainAndKeepTheSelection) {
  TFormatDoc t({{Text(u"ab").Mark()}, {Text(u"cd").Mark()}});
  TDoc& doc = t.doc();
  t.Select(0, 1, 1, 1);
  // A copy, since the operation changes the settings in the document and the undo check needs the
  // old ones.
  const THyphenationSettings before = doc.layoutState.hyphenation;
  EXPECT_FALSE(PerformOperation(doc, TOperationKind::SetHyphenationOptions, THyphenationArgs{&before}));
  EXPECT_EQ(doc.History().Count(), 0);

  THyphenationSettings options = before;
  options.automatic = !before.automatic;
  options.zone = 360;
  options.consecutiveLimit = 2;
  // Marks the lines valid by hand, so that finding the flag cleared afterwards shows that the
  // operation cleared it.
  for (int32_t i = 0; i < doc.ParCount(); ++i) doc.Par(i).SetFlags(pfLinesValid);
  // Drops the calls made while the document was set up, so a Paginate call found later comes from
  // the operation. Its "0.." shows that layout starts again at the first paragraph.
  t.shown.log.Clear();
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::SetHyphenationOptions, THyphenationArgs{&options}));
  EXPECT_EQ(doc.History().At(0).nameIndex, unHyphenation);
  EXPECT_EQ(doc.layoutState.hyphenation.automatic, options.automatic);
  EXPECT_EQ(doc.layoutState.hyphenation.zone, 360);
  EXPECT_EQ(doc.layoutState.hyphenation.consecutiveLimit, 2);
  for (int32_t i = 0; i < doc.ParCount(); ++i) EXPECT_FALSE(doc.Par(i).HasFlag(pfLinesValid)) << i;
  EXPECT_TRUE(std::any_of(t.shown.log.calls.begin(), t.shown.log.calls.end(),
                          [](const std::string& call) { return call.starts_with("layout.Paginate 0.."); }));
  EXPECT_TRUE(SameRange(doc.Selection().GetRange(0), TTextRange{PosAt(0, 1), PosAt(1, 1)}));
  // The selection stays.

  doc.History().Undo();
  EXPECT_EQ(doc.layoutState.hyphenation.automatic, before.automatic);
  EXPECT_EQ(doc.layoutState.hyphenation.zone, before.zone);
  doc.History().Redo();
  EXPECT_EQ(doc.layoutState.hyphenation.consecutiveLimit, 2);
}

namespace {

// The List Gallery as the reader would give it: one nine-level numbered list.
class TGalleryFiles : public TDocumentFiles {
 public:
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions&) override {
    doc.AutoLists().push_back(CreateAutoList());
    return {};
  }
};

}  // namespace

// Moving a paragraph down a level in a list with only one level first turns the list into a
// multilevel one, with the gallery as the source of the further levels.
TEST(FormattingOperations, ListLevelStepsMakeASingleLevelListMultilevel) {
  TGalleryFiles gallery;
  // The gallery is a local object, so the earlier files object is kept and put back at the end of
  // the test.
  TDocumentFiles* previous = SetDocumentFiles(&gallery);
  TFormatDoc t({{Text(u"a").Mark()}, {Text(u"b").Mark()}});
  // Refers to the list itself and not to its place in the container, so it stays usable when more
  // lists are added.
  TAutoList& list = *t.doc().AutoLists().emplace_back(CreateAutoList());
  list.flags = TAutoList::kSingleLevelFlag;
  // A format set on purpose, to check that level 0 keeps its own look when the other levels are
  // filled in.
  list.levels[0].numberFormat = kListFormatUpperRoman;
  for (int32_t p = 0; p < 2; ++p) {
    SetParProp(t.doc().Par(p).Format(), ppList, static_cast<int32_t>(list.Handle()));
    SetParProp(t.doc().Par(p).Format(), ppListLevel, 0);
    SetParProp(t.doc().Par(p).Format(), ppLeftIndent, 720);
    SetParProp(t.doc().Par(p).Format(), ppFirstIndent, -360);
  }
  t.Select(1, 0, 1, 1);
  TStepParagraphsArgs args;
  args.fragments = &t.doc().Selection();
  args.action = static_cast<uint8_t>(TParagraphStep::ListLevelUp);
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::StepParagraphs, args));
  EXPECT_FALSE(list.IsSingleLevel());
  EXPECT_EQ(list.levels[0].numberFormat, kListFormatUpperRoman);
  // Each further level is indented by 360 more than the one before, counted from the paragraphs'
  // 720, so level 2 gets 1440. The stepped paragraph, at level 1, gets 1080 and keeps its hang of
  // -360.
  EXPECT_EQ(GetParProp(list.levels[2].parFormat, ppLeftIndent), 720 + 2 * 360);
  const TParFormat& stepped = t.doc().Par(1).Format();
  EXPECT_EQ(GetParProp(stepped, ppListLevel), 1);
  EXPECT_EQ(GetParProp(stepped, ppLeftIndent), 1080);
  EXPECT_EQ(GetParProp(stepped, ppFirstIndent), -360);
  EXPECT_EQ(GetParProp(t.doc().Par(0).Format(), ppListLevel), 0);

  // Back down: level 0 with the indents its paragraphs share.
  args.action = static_cast<uint8_t>(TParagraphStep::ListLevelDown);
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::StepParagraphs, args));
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppListLevel), 0);
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppLeftIndent), 720);
  // The second undo takes back the first step, and the change of the list to multilevel belongs to
  // that step, so the list has a single level again.
  t.doc().History().Undo();
  t.doc().History().Undo();
  EXPECT_TRUE(list.IsSingleLevel());
  EXPECT_EQ(GetParProp(t.doc().Par(1).Format(), ppLeftIndent), 720);
  SetDocumentFiles(previous);
}

// The brush holds two rows and the selection covers three, so the third row takes the brush's last
// row again.
TEST(FormattingOperations, TheFormatBrushRepeatsItsLastRowOverFurtherRows) {
  TFormatDoc t({{Text(u"x").Mark()}});
  TTableBuilder(t.doc()).Grid("a|b;c|d;e|f").Text(u"after");
  TFormatBrush& brush = FormatBrush();
  brush = TFormatBrush();
  brush.kind = 2;
  for (uint32_t shading : {0x0000FFu, 0x00FF00u}) {
    TRowFormat row = MakeRowFormat(2);
    for (TCellFormat& cell : row.cells) cell.shading = shading;
    row.alignment = 1;
    brush.rows.push_back(row);
  }
  // Each row takes three paragraphs, two cells and a row end, so the last cell "f" is paragraph 7
  // and row r starts at paragraph r * 3.
  t.Select(0, 0, 7, 1);
  const std::string before = DumpDocument(t.doc());
  ASSERT_TRUE(PerformOperation(t.doc(), TOperationKind::ApplyFormatBrush));
  const uint32_t expected[] = {0x0000FF, 0x00FF00, 0x00FF00};
  for (int r = 0; r < 3; ++r) {
    const TTableRow* row = RowProps(t.doc(), r * 3);
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->format.cells[0].shading, expected[r]) << r;
    EXPECT_EQ(row->format.cells[1].shading, expected[r]) << r;
    EXPECT_EQ(row->format.alignment, 1) << r;
  }
  t.doc().History().Undo();
  for (int r = 0; r < 3; ++r) EXPECT_EQ(RowProps(t.doc(), r * 3)->format.cells[0].shading, kColorAuto) << r;
  EXPECT_EQ(DumpDocument(t.doc()), before);
  brush = TFormatBrush();
}
