/*
 * Checks that AskUser takes its answers from a live TScriptedPrompts, and runs the interactive
 * callback when there is none.
 */
#include "platform/UserPrompt.h"

#include <gtest/gtest.h>

using namespace platform;

TEST(UserPrompt, ScriptAnswersInOrderByCaptionOrIndexThenEscape) {
  TPrompt prompt;
  prompt.text = "Save?";
  prompt.choices = {"Yes", "No", "Cancel"};
  bool interactiveRan = false;
  const auto interactive = [&] {
    interactiveRan = true;
    return TPromptAnswer{};
  };
  TScriptedPrompts script;
  script.PushChoice("No", true);
  script.Push(TPromptAnswer{2, false, "x"});
  // No choice has this caption, so the third question gets the escape answer. The entry is used up
  // all the same.
  script.PushChoice("Maybe");
  const TPromptAnswer first = AskUser(prompt, interactive);
  EXPECT_EQ(first.choice, 1);
  EXPECT_TRUE(first.optionChecked);
  EXPECT_EQ(AskUser(prompt, interactive).choice, 2);
  EXPECT_EQ(AskUser(prompt, interactive).choice, kPromptEscape);  // no such button
  EXPECT_EQ(AskUser(prompt, interactive).choice, kPromptEscape);  // script used up
  EXPECT_FALSE(interactiveRan);
  ASSERT_EQ(script.Asked().size(), 4u);
  EXPECT_EQ(script.Asked()[0].text, "Save?");
}

TEST(UserPrompt, WithoutAScriptTheDialogRuns) {
  {
    // The script ends with this block, before AskUser is called, so it must not answer any more.
    TScriptedPrompts script;
  }
  bool interactiveRan = false;
  AskUser(TPrompt{}, [&] {
    interactiveRan = true;
    return TPromptAnswer{0, false, {}};
  });
  EXPECT_TRUE(interactiveRan);
}
