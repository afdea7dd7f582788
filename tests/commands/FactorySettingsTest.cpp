// Factory settings: the switch only asks to close other copies while they run, and a confirmed
// switch from the window queues the restart.

#include "commands/FactorySettings.h"

#include <gtest/gtest.h>

#include "platform/UserPrompt.h"

namespace {

TEST(FactorySettings, TheSwitchWithAnotherCopyRunningOnlyAsksToCloseIt) {
  platform::TScriptedPrompts prompts;
  EXPECT_FALSE(ConfirmFactorySettingsSwitch(2));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Please close other running instances of Corvanta.");

  prompts.PushChoice("Yes");
  EXPECT_TRUE(ConfirmFactorySettingsSwitch(1));
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, "Are you sure that you want to switch to factory settings of Corvanta?");
  prompts.PushChoice("No");
  EXPECT_FALSE(ConfirmFactorySettingsSwitch(1));
}

}  // namespace
