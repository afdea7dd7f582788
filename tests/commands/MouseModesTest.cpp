// The mouse modes: a mode's command again turns it off, the checked states follow the mode, the
// Format Brush drops its highlight or font colour instead of leaving its mode, and Highlight or
// Font color with a selection applies at once and leaves the mode normal.

#include "commands/MouseModes.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "commands/FileCommands.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/UndoNames.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TextDocument.h"

namespace {

class MouseModesTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallFileCommands();
    hooks.active = &t.doc();
  }
  void TearDown() override {
    SetCommandRange(TCommandRangeKind::File, &Range(TCommandRangeKind::File));
    CommandTest::TearDown();
  }
  int Mode() const { return static_cast<int>(MouseTool().mode); }

  TTextDoc t{std::vector<TParDescription>{{Text(u"").Token(cpHighlight, 7).Token(cpColor, 3).Text(u"abcdef").Mark()}}};
  testsupport::TScopedOptions<TViewOptions> view{ViewOptions()};
  testsupport::TScopedOptions<TPreviewOptions> preview{PreviewOptions()};
};

TEST_F(MouseModesTest, EachModesCommandTurnsItOnAndAgainOffWithTheCheckedStateFollowing) {
  for (int32_t id : {701, 702, 703, 704, 705, 706}) {
    SCOPED_TRACE(id);
    ExecuteCommand(id);
    EXPECT_EQ(Mode(), id - 700);
    EXPECT_EQ(ViewOptions().controls.mouseMode, id - 700);
    for (int32_t other = 700; other <= 706; ++other) EXPECT_EQ(CommandManager().GetCheckState(other), other == id ? 1 : 0);
    ExecuteCommand(id);
    EXPECT_EQ(Mode(), 0);
    EXPECT_EQ(CommandManager().GetCheckState(700), 1);
  }
  ExecuteCommand(703);
  ExecuteCommand(700);
  EXPECT_EQ(Mode(), 0);
  ExecuteCommand(700);  // 700 never turns a mode on
  EXPECT_EQ(Mode(), 0);

  // In Print Preview the mode goes into the preview's view settings.
  t.doc().View().SetPrintPreview(true);
  ExecuteCommand(701);
  EXPECT_EQ(PreviewOptions().controls.mouseMode, 1);
  EXPECT_EQ(ViewOptions().controls.mouseMode, 0);
}

TEST_F(MouseModesTest, FormatBrushThenHighlightKeepsTheBrushWithoutItsHighlight) {
  t.doc().Selection().SetRange(0, 1, 0, 3);
  ExecuteCommand(702);
  ASSERT_EQ(MouseTool().mode, TMouseMode::FormatBrush);
  ASSERT_TRUE(MouseTool().brushFormat);
  EXPECT_EQ((*MouseTool().brushFormat)[cpHighlight], 7);
  EXPECT_EQ(FormatBrush().chars[cpColor], 3);
  // A selection inside one paragraph takes no paragraph format.
  EXPECT_EQ(FormatBrush().par, AllUnsetParFormat());

  EXPECT_FALSE(CommandManager().IsEnabled(706));
  EXPECT_EQ(CommandManager().GetDisabledReason(), "the Format Brush mode is on");

  ExecuteCommand(704);
  EXPECT_EQ(MouseTool().mode, TMouseMode::FormatBrush);
  EXPECT_EQ((*MouseTool().brushFormat)[cpHighlight], kUnsetProp);
  EXPECT_EQ(FormatBrush().chars[cpHighlight], kUnsetProp);
  EXPECT_EQ((*MouseTool().brushFormat)[cpColor], 3);
  ExecuteCommand(705);
  EXPECT_EQ((*MouseTool().brushFormat)[cpColor], kUnsetProp);
  EXPECT_TRUE(Range(TCommandRangeKind::Font).executed.empty());
}

TEST_F(MouseModesTest, HighlightOrFontColorWithASelectionAppliesAtOnceAndStaysNormal) {
  struct TCase {
    int32_t id;
    int32_t applied;
    uint8_t undoName;
  };
  for (const TCase c : {TCase{704, kCommandApplyHighlight, unHighlight}, TCase{705, kCommandApplyFontColor, unFontColor}}) {
    SCOPED_TRACE(c.id);
    Range(TCommandRangeKind::Font).executed.clear();
    t.doc().Selection().SetRange(0, 1, 0, 3);
    ExecuteCommand(c.id);
    EXPECT_EQ(Mode(), 0);
    EXPECT_EQ(Range(TCommandRangeKind::Font).executed, std::vector<int32_t>{c.applied});
    EXPECT_EQ(t.doc().nameOverride, c.undoName);

    t.doc().Selection().Clear();
    ExecuteCommand(c.id);
    EXPECT_EQ(Mode(), c.id - 700);
    EXPECT_EQ(Range(TCommandRangeKind::Font).executed.size(), 1u);
    ExecuteCommand(700);
  }
}

}  // namespace
