// The composition root leaves no required hook at its default: every slot and required function
// a lower layer declares is filled once the main window is connected, as in the running program.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "platform/HookRegistry.h"
#include "platform/OpenFileDialog.h"
#include "platform/SaveFileDialog.h"
#include "tests/program/ProgramFixture.h"

namespace {

using testsupport::TProgramFixture;

// Puts each name on an indented line of its own, starting with a line break so that the list
// stands below the failure message.
std::string Joined(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += "\n  " + name;
  return text;
}

TEST_F(TProgramFixture, NoRequiredHookIsLeftAtItsDefault) {
  const std::vector<std::string> left = hooks::RequiredHooksLeftAtDefault();
  EXPECT_TRUE(left.empty()) << "left at their defaults by the program's wiring:" << Joined(left);
}

TEST_F(TProgramFixture, TheProgramsOwnFileDialogsAreInstalled) {
  // Without them every open and save dialog would be Qt's bare one: no preview, no folder history.
  const platform::TOpenDialogRunner open = platform::SetOpenDialogRunner({});
  // Setting a runner returns the one before, so installing an empty runner is how the test reads
  // what the wiring installed.
  const platform::TSaveDialogRunner save = platform::SetSaveDialogRunner({});
  EXPECT_TRUE(open) << "the open dialogs";
  EXPECT_TRUE(save) << "the save dialogs";
  // The runners belong to the whole process, so they must be put back for later tests. The checks
  // above are EXPECT and not ASSERT so that a failure still reaches these lines.
  platform::SetOpenDialogRunner(open);
  platform::SetSaveDialogRunner(save);
}

TEST(HookRegistry, NamesAnEmptyRequiredFunctionUntilItIsFilledAndForgetsItWhenItEnds) {
  // Asks the registry afresh at each call, so the same question can be put before and after a hook
  // changes.
  const auto named = [](const std::string& name) {
    const std::vector<std::string> left = hooks::RequiredHooksLeftAtDefault();
    return std::find(left.begin(), left.end(), name) != left.end();
  };
  {
    // The inner block ends the life of the hook and its copy before the last check, which expects
    // the name to be gone.
    TRequiredHook<int(int)> twice{"TTestHooks.twice"};
    EXPECT_TRUE(named("TTestHooks.twice"));
    EXPECT_EQ(twice(4), 0) << "an empty required hook answers the neutral value";
    twice = [](int value) { return 2 * value; };
    EXPECT_FALSE(named("TTestHooks.twice"));
    EXPECT_EQ(twice(4), 8);
    // The copy starts out filled, as twice is. Emptying it brings the name back although twice
    // itself still has its function, so the registry must be tracking the two objects separately.
    TRequiredHook<int(int)> copy = twice;
    copy = nullptr;
    EXPECT_TRUE(named("TTestHooks.twice")) << "a copy registers on its own";
  }
  EXPECT_FALSE(named("TTestHooks.twice"));
}

TEST(HookRegistry, ACopySavedToPutBackLaterIsNoHookOfItsOwn) {
  const auto named = [](const std::string& name) {
    const std::vector<std::string> left = hooks::RequiredHooksLeftAtDefault();
    return std::find(left.begin(), left.end(), name) != left.end();
  };
  // Made outside the scope below, so this hook is registered in the usual way, while the copy made
  // inside the scope is not.
  TRequiredHook<int(int)> live{"TTestHooks.live"};
  std::optional<TRequiredHook<int(int)>> saved;
  {
    const hooks::TSavedCopiesScope saving;
    saved.emplace(live);
  }
  live = [](int value) { return value + 1; };
  EXPECT_FALSE(named("TTestHooks.live")) << "the empty saved copy is not named";
  // Assignment changes the function but not the registration: live stays known to the registry and
  // is named again once empty. Its answer for 1 falls from 2 back to the neutral 0.
  live = *saved;
  EXPECT_TRUE(named("TTestHooks.live")) << "putting the saved copy back empties the live hook again";
  EXPECT_EQ(live(1), 0);
}

}  // namespace
