/*
 * Checks which commands are enabled, the texts that explain a refusal, the check states of format
 * commands and the choice of documents that may be deleted. Tests set up the active document, the
 * mouse mode or a fake command range, ask the command manager, and compare its answer.
 * GetDisabledReason reports on the latest IsEnabled call, so the two must be called in that order
 * with no other test between them. The CommandState fixture supplies a two-paragraph document and
 * makes it the active one.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "base/FormatProps.h"
#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/DisabledReasons.h"
#include "commands/FormatCommands.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

// A document with a bold word, a plain word and two paragraphs aligned differently.
class CommandState : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // The bold run covers characters 0 to 4 of paragraph 0, the range later tests select to get
    // purely bold text.
    FillParagraphs(doc, {{TContentBuilder().Token(cpBold, 1).Text(u"bold").Token(cpBold, 0).Text(u" plain").Mark()},
                         {TContentBuilder().Text(u"second").Mark()}});
    SetParProp(doc.Par(0).Format(), ppAlignment, 1);
    SetParProp(doc.Par(1).Format(), ppAlignment, 2);
    hooks.active = &doc;
  }
  void TearDown() override {
    // The paragraph format clipboard is process-wide. Without this, a brush format set by one test
    // would still count in the next.
    ParFormatClipboard().valid = false;
    CommandTest::TearDown();
  }

  TDoc doc;
};

}  // namespace

TEST_F(CommandState, ReasonsOfTheSharedTests) {
  TCommandManager& manager = CommandManager();
  hooks.active = nullptr;
  Range(TCommandRangeKind::File).enabled = false;
  EXPECT_FALSE(manager.IsEnabled(180));
  EXPECT_EQ(manager.GetDisabledReason(), "there is no active document");
  EXPECT_FALSE(manager.IsEnabled(212100));
  EXPECT_EQ(manager.GetDisabledReason(), "there is no active document");

  hooks.active = &doc;
  TShape picture;
  // The list holds a plain pointer to a local shape while the document belongs to the fixture, so
  // the list must be emptied before this test returns.
  doc.selectedShapes.push_back(&picture);
  EXPECT_FALSE(manager.IsEnabled(212100));
  EXPECT_EQ(manager.GetDisabledReason(), "it is inapplicable to the selected objects");
  EXPECT_FALSE(manager.IsEnabled(203000));
  EXPECT_TRUE(manager.IsEnabled(206100));  // view commands only need a document
  doc.selectedShapes.clear();

  // Two commands of neighbouring numbers are compared: the mode blocks 209150 and leaves 209050
  // alone. Going back to Normal then shows that the mode was the sole obstacle.
  MouseTool().mode = TMouseMode::FormatBrush;
  EXPECT_FALSE(manager.IsEnabled(209150));
  EXPECT_EQ(manager.GetDisabledReason(), "the Format Brush mode is on");
  EXPECT_TRUE(manager.IsEnabled(209050));
  MouseTool().mode = TMouseMode::Normal;
  EXPECT_TRUE(manager.IsEnabled(209150));
  EXPECT_TRUE(manager.IsEnabled(201000));  // parameterised file commands need nothing
}

TEST_F(CommandState, OnlyRowEndMarksDisableTheFormatParameterCommands) {
  TDoc table;
  TTableBuilder(table).Grid("a|b");
  hooks.active = &table;
  // The row's end mark is searched for instead of assuming its paragraph number. The loop has no
  // upper bound and relies on the grid having such a mark.
  int32_t rowEnd = 0;
  while (!IsRowEnd(table, rowEnd)) ++rowEnd;
  // With nothing selected, the caret's paragraph is what the command looks at. Moving the caret
  // into the first cell is enough to enable the same command.
  table.caret = PosAt(rowEnd, 0);
  EXPECT_FALSE(CommandManager().IsEnabled(212200));
  EXPECT_EQ(CommandManager().GetDisabledReason(),
            "the selected fragment in the active document contains only \"end of row\" characters");
  table.caret = PosAt(0, 0);
  EXPECT_TRUE(CommandManager().IsEnabled(212200));
  EXPECT_TRUE(CommandManager().IsEnabled(215000));  // table parameter commands do not ask
}

TEST_F(CommandState, ANestedTestLeavesTheOuterReason) {
  TRecordingRange& view = Range(TCommandRangeKind::View);
  view.reasons[6075] = static_cast<TWhyDisabled>(25);
  view.reasons[6071] = static_cast<TWhyDisabled>(24);
  // Testing 6075 now also tests 6071, which is refused for a reason of its own. The reported text
  // must be that of code 25, set for the outer command, and not that of code 24 from the inner
  // one.
  view.asksAbout[6075] = 6071;
  EXPECT_FALSE(CommandManager().IsEnabled(6075));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "this window element is disabled under the Full Screen mode");
}

TEST_F(CommandState, ReasonTextsFillTheMapLevelsAndTheChosenStyle) {
  struct TCase {
    uint8_t code;
    std::string expected;
  };
  testsupport::TScopedOptions view(ViewOptions());
  // The texts show one more than the stored value: 3 here becomes "Heading 4" in code 57 and
  // "level 4" in code 59.
  view->documentMapLevels = 3;
  hooks.chosenStyle = "Quote";
  const TCase cases[] = {
      {0, "there is no active document"},
      {57, "the document contains no paragraphs associated with the \"Heading 1\"..\"Heading 4\" style"},
      {59, "some of the selected headings are of level 4, and can't be demoted even further"},
      {65, "no paragraphs are formatted with the \"Quote\" style, or such paragraphs are part of currently unavailable "
           "portions of the document"},
      {66, "the \"Quote\" style is the default style and cannot be deleted"},
      {109, "no documents selected that can be deleted"},
  };
  TRecordingRange& file = Range(TCommandRangeKind::File);
  for (const TCase& c : cases) {
    // The same command is used for every code; its reason is overwritten on each pass, so the text
    // depends on the code alone.
    file.reasons[640] = static_cast<TWhyDisabled>(c.code);
    EXPECT_FALSE(CommandManager().IsEnabled(640));
    EXPECT_EQ(CommandManager().GetDisabledReason(), c.expected) << int(c.code);
  }
  // Each code below the count must have a text, and the first one past it must give an empty
  // string. The counter is a uint8_t, so the count has to stay at 255 or below or the loop would
  // not end.
  for (uint8_t code = 0; code < kDisabledReasonCount; ++code) EXPECT_FALSE(DisabledReasonText(code).empty()) << int(code);
  EXPECT_TRUE(DisabledReasonText(kDisabledReasonCount).empty());
}

// A check state is 0 for off, 1 for on and 2 for mixed or undetermined. A command that is not a
// format command, such as 6000 here, reports 0.
TEST_F(CommandState, FormatCommandsCheckAgainstTheSelectionOrTheBrush) {
  struct TCase {
    const char* what;
    int32_t id;
    uint8_t expected;
  };
  TCommandManager& manager = CommandManager();
  doc.Selection().SetRange(0, 0, 0, 4);  // the bold word of the centred paragraph
  const TCase boldWord[] = {{"bold", 12120, 1}, {"italic", 12140, 0}, {"centred", 9081, 1}, {"left", 9080, 0},
                            {"no case names it", 6000, 0}};
  for (const TCase& c : boldWord) EXPECT_EQ(manager.GetCheckState(c.id), c.expected) << c.what;

  doc.Selection().SetRange(0, 0, 1, 2);  // bold and plain text, two alignments
  EXPECT_EQ(manager.GetCheckState(12120), 2);
  // Neither paragraph has the alignment of 9083, as theirs are 1 and 2. The state is still 2,
  // because differing alignments make the whole group undetermined.
  EXPECT_EQ(manager.GetCheckState(9083), 2);

  hooks.active = nullptr;
  EXPECT_EQ(manager.GetCheckState(12120), 0);

  // The brush's formats count, with or without a document, for the commands of its set only.
  MouseTool().mode = TMouseMode::FormatBrush;
  TCharProps brush;
  // Starting from unset values makes the underline the brush's one known property. Bold then
  // reports 2 and not 0, since the brush says nothing about it.
  brush.fill(kUnsetProp);
  brush[cpUnderline] = UnderlineStyleOfCommand(12162);
  MouseTool().brushFormat = brush;
  ParFormatClipboard().valid = true;
  ParFormatClipboard().format = TParFormat();
  SetParProp(ParFormatClipboard().format, ppAlignment, 3);
  const TCase brushCases[] = {{"double underline", 12162, 1}, {"single underline", 12160, 0},
                              {"bold unset in the brush", 12120, 2}, {"justified", 9083, 1},
                              {"centred", 9081, 0}};
  for (const TCase& c : brushCases) EXPECT_EQ(manager.GetCheckState(c.id), c.expected) << c.what;
  hooks.active = &doc;
  // This selection gave bold a state of 1 earlier in the test, so a 2 now can come only from the
  // brush.
  doc.Selection().SetRange(0, 0, 0, 4);
  EXPECT_EQ(manager.GetCheckState(12120), 2) << "the brush, not the bold selection";
}

TEST(FormatCommands, UnderlineStyleOfEachCommand) {
  // Entry i belongs to command 12160 + i, so 12162 gives 3. Ids just outside the range, 12159 and
  // 12169, fall back to 27 like any unrelated id.
  const int32_t styles[] = {1, 2, 3, 4, 7, 9, 11, 39, 43};
  for (int32_t i = 0; i < 9; ++i) EXPECT_EQ(UnderlineStyleOfCommand(12160 + i), styles[i]) << 12160 + i;
  for (const int32_t id : {12169, 12159, 0, 212400}) EXPECT_EQ(UnderlineStyleOfCommand(id), 27) << id;
}

TEST(FormatCommands, TheFormatBrushSetHoldsItsFortyFourCommands) {
  int count = 0;
  // Scanning the whole id range catches a command added by mistake as well as one that was lost,
  // which a check of the known ids would miss.
  for (int32_t id = 0; id < 220000; ++id) count += IsFormatBrushCommand(id) ? 1 : 0;
  EXPECT_EQ(count, 44);
  EXPECT_TRUE(IsFormatBrushCommand(212500));
  EXPECT_FALSE(IsFormatBrushCommand(9320));
}

// Every document but the last carries exactly one mark, so a wrongly accepted one points to the
// rule that failed. The lambdas capture nothing, which lets them convert to plain function
// pointers.
TEST_F(CommandState, DeletableDocumentsLeaveOutEveryProtectedKind) {
  struct TCase {
    const char* what;
    void (*mark)(TDoc&);
  };
  const TCase excluded[] = {
      {"no open file", [](TDoc& d) { d.fileHandle.Close(); }},
      {"read-only", [](TDoc& d) { d.Flags().Set(TDocFlag::OpenedReadOnly); }},
      {"a copy of a file in use", [](TDoc& d) { d.Flags().Set(TDocFlag::WorkingOnCopy); }},
      {"restored from a safe copy", [](TDoc& d) { d.Flags().Set(TDocFlag::RestoredFromSafeCopy); }},
      {"not its own file", [](TDoc& d) { d.Flags().Set(TDocFlag::NotOwnFile); }},
      {"the Zorida Vuro", [](TDoc& d) { d.fileSettings.isZoridaVuro = true; }},
  };
  std::vector<std::unique_ptr<TDoc>> docs;
  // Runs one step past the table on purpose: the extra document gets no mark and is the one
  // expected to be deletable.
  for (size_t i = 0; i <= std::size(excluded); ++i) {
    auto opened = std::make_unique<TDoc>();
    const std::filesystem::path file = testsupport::TempDir() / ("deletable" + std::to_string(i) + ".rtf");
    // The stream is a temporary, so the file is written and closed at the end of this statement,
    // before it is opened again below.
    std::ofstream(file) << "{\\rtf1 }";
    opened->fileHandle = platform::TFileHandle::Open(file, platform::TFileAccess::ReadWrite);
    // Marks are applied after the file is opened, because the first one works by closing the
    // handle.
    if (i < std::size(excluded)) excluded[i].mark(*opened);
    // The address is taken before the pointer is moved into docs. Moving a unique_ptr does not
    // move the document, so it stays valid.
    hooks.barSelection.push_back(opened.get());
    docs.push_back(std::move(opened));
  }
  EXPECT_EQ(DeletableDocuments(TDeletableFrom::BarSelection), std::vector<TDoc*>{docs.back().get()});
  for (size_t i = 0; i < std::size(excluded); ++i) {
    // The same rules are tried through the other source, which takes the active document instead
    // of the bar's selection.
    hooks.active = docs[i].get();
    EXPECT_TRUE(DeletableDocuments(TDeletableFrom::Target).empty()) << excluded[i].what;
  }
  hooks.active = docs.back().get();
  EXPECT_EQ(DeletableDocuments(TDeletableFrom::Target).size(), 1u);
}
