/*
 * Checks what the command bars are told through CommandBarHooks() once InstallCommandBarBinding()
 * has run: button colours, brush mode, band hiding, and the contents of the style and font boxes.
 * The fixture puts the binding in place on top of the command fixture and afterwards gives back
 * the earlier bar hooks and both option records. Each test changes global state, such as the
 * options, the mouse tool or the active document, and reads the effect back through Bars().
 */
#include "commands/CommandBarBinding.h"

#include <gtest/gtest.h>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "controls/CommandBarHooks.h"
#include "document/model/CaretAttributes.h"
#include "document/ops/FormattingOperations.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/TextDocument.h"

namespace {

class CommandBarBindingTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    // Taken before the install, because afterwards CommandBarHooks() no longer leads to the hooks
    // that TearDown has to put back.
    m_previousBars = &CommandBarHooks();
    InstallCommandBarBinding();
    m_options = GeneralOptions();
    m_view = ViewOptions();
  }
  void TearDown() override {
    GeneralOptions() = m_options;
    ViewOptions() = m_view;
    SetCommandBarHooks(m_previousBars);
    CommandTest::TearDown();
  }
  static TCommandBarHooks& Bars() { return CommandBarHooks(); }

 private:
  TCommandBarHooks* m_previousBars = nullptr;
  TGeneralOptions m_options;
  TViewOptions m_view;
};

TEST_F(CommandBarBindingTest, TheColourButtonsShowTheCurrentColoursOrWhatTheBrushCarries) {
  GeneralOptions().highlightColor = 0x00FFFF;
  GeneralOptions().fontColor = 0x0000FF;
  EXPECT_FALSE(Bars().FormatBrushMode());
  EXPECT_EQ(Bars().ButtonColor(704), 0x00FFFFu);
  EXPECT_EQ(Bars().ButtonColor(705), 0x0000FFu);

  // From here the same two buttons answer from brushFormat and no longer from the options set
  // above.
  MouseTool().mode = TMouseMode::FormatBrush;
  EXPECT_TRUE(Bars().FormatBrushMode());
  EXPECT_EQ(Bars().ButtonColor(704), kButtonColorUnset) << "a brush that carries nothing";
  TCharProps carried = AllUnsetCharProps();
  // Only cpColor is filled in, so 705 answers automatic while 704 still has nothing to show.
  carried[cpColor] = static_cast<int32_t>(kButtonColorAutomatic);
  MouseTool().brushFormat = carried;
  EXPECT_EQ(Bars().ButtonColor(705), kButtonColorAutomatic);
  EXPECT_EQ(Bars().ButtonColor(704), kButtonColorUnset);
  EXPECT_TRUE(Bars().IsFormatBrushCommand(705));
  EXPECT_TRUE(Bars().IsFormatBrushCommand(212100));
  EXPECT_FALSE(Bars().IsFormatBrushCommand(3700));
}

TEST_F(CommandBarBindingTest, TheBandsHideThemselvesByTheToolbarMode) {
  for (const auto& [mode, hiding] : {std::pair{0, false}, std::pair{1, false}, std::pair{2, true}}) {
    ViewOptions().toolbars[0] = static_cast<uint8_t>(mode);
    EXPECT_EQ(Bars().BandsAutoHiding(), hiding) << "mode " << mode;
  }
  EXPECT_FALSE(Bars().FrameOffScreen()) << "not in full screen";
}

TEST_F(CommandBarBindingTest, TheStyleAndFontBoxesShowTheSelectionsAndTheStyleListItsDocuments) {
  TTextDoc text({{::Text(u"Heading text").Mark()}, {::Text(u"body").Mark()}});
  TDoc& doc = text.doc();
  hooks.active = &doc;
  const int32_t heading = doc.Styles().IndexOfDisplayName(u"Heading 1");
  ASSERT_GE(heading, 0);
  // Only paragraph 0 gets the style; paragraph 1 keeps its own, which the mixed selection further
  // down relies on.
  SetParProp(doc.Par(0).Format(), ppStyle, heading);
  const THandle font = FontManager().FindOrAddFont(u"DejaVu Serif", kDefaultCharset).Handle;
  InstallFormattingOperationMethods();
  TCharProps serif = AllUnsetCharProps();
  serif[cpFont] = static_cast<int32_t>(font);
  doc.Selection().SetRange(0, 0, 0, 7);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::FormatCharacters, TFormatCharactersArgs{{&doc.Selection(), nullptr}, &serif}));
  // Set again so that the boxes are read for the same seven characters, "Heading", whatever the
  // operation left selected.
  doc.Selection().SetRange(0, 0, 0, 7);
  EXPECT_EQ(Bars().CurrentStyle(), "Heading 1");
  EXPECT_EQ(Bars().CurrentFont(), "DejaVu Serif");

  // The style list: every style of the document, by its index.
  const std::vector<TComboItem> items = Bars().StyleItems();
  EXPECT_EQ(static_cast<int32_t>(items.size()), doc.Styles().Count());
  EXPECT_NE(std::ranges::find(items, TComboItem{"Heading 1", heading}), items.end());
  // Taking the change also clears it, so the second call answers false until something changes
  // again.
  EXPECT_TRUE(TakeStyleListChange());
  EXPECT_FALSE(TakeStyleListChange()) << "nothing changed since";

  // Two paragraphs of different styles, or two ranges: nothing shown.
  doc.Selection().SetRange(0, 0, 1, 2);
  EXPECT_EQ(Bars().CurrentStyle(), "");
  doc.Selection().SetRange(0, 0, 0, 2);
  // Characters 4 to 6 lie in the same paragraph and inside the serif text, just like 0 to 2, so
  // the empty answers come from there being two ranges and not from mixed formatting.
  doc.Selection().InsertRange(1, TTextRange{TTextPos{.paragraph = 0, .character = 4}, TTextPos{.paragraph = 0, .character = 6}});
  EXPECT_EQ(Bars().CurrentStyle(), "");
  EXPECT_EQ(Bars().CurrentFont(), "");

  // No document: no styles; back to it: the list changed again.
  hooks.active = nullptr;
  EXPECT_TRUE(Bars().StyleItems().empty());
  EXPECT_TRUE(TakeStyleListChange());
  hooks.active = &doc;
  EXPECT_TRUE(TakeStyleListChange());
}

}  // namespace
