#include "commands/CommandBarBinding.h"

#include <gtest/gtest.h>

#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "controls/CommandBarHooks.h"
#include "document/model/CaretAttributes.h"
#include "tests/commands/CommandFixture.h"

namespace {

class CommandBarBindingTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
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

  MouseTool().mode = TMouseMode::FormatBrush;
  EXPECT_TRUE(Bars().FormatBrushMode());
  EXPECT_EQ(Bars().ButtonColor(704), kButtonColorUnset) << "a brush that carries nothing";
  TCharProps carried = AllUnsetCharProps();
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

}  // namespace
