// The rules of the style name, keyboard layout and manual hyphenation dialogs.

#include <gtest/gtest.h>

#include "dialogs/KeyLayoutDialog.h"
#include "dialogs/ManualHyphDialog.h"
#include "dialogs/StyleNameDialog.h"
#include "document/model/Document.h"
#include "platform/UserPrompt.h"

namespace {

// Confirm() returns whether the dialog may close. It asks nothing for a listed style or for an
// empty box, and shows one message for an unknown name.
TEST(StyleNameModel, ANameNotInTheDocumentKeepsTheDialogOpenAndAnEmptyOnePasses) {
  auto doc = CreateWindowlessDocument();
  TStyleNameModel model(doc->Styles(), u"Normal");
  ASSERT_FALSE(model.Names().empty());
  EXPECT_TRUE(std::is_sorted(model.Names().begin(), model.Names().end()));
  EXPECT_GE(model.Selected(), 0);
  EXPECT_FALSE(model.Description().empty());
  platform::TScriptedPrompts prompts;
  EXPECT_TRUE(model.Confirm());
  // Text typed by hand moves the selection too: an unknown name gives -1 and no description.
  model.SetText(u"Nonesuch");
  EXPECT_EQ(model.Selected(), -1);
  EXPECT_TRUE(model.Description().empty());
  prompts.PushChoice("OK");
  EXPECT_FALSE(model.Confirm());
  // A count of one also proves that the earlier Confirm() with a listed style asked nothing.
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text.find("The \"Nonesuch\" style is not present in the active document."), 0u);
  EXPECT_NE(prompts.Asked()[0].text.find("Please choose a style from the list, or clear the \"Style\" box."), std::string::npos);
  model.SetText(u"");
  EXPECT_TRUE(model.Confirm());
  model.ChooseName(0);
  EXPECT_EQ(model.Text(), model.Names()[0]);
  EXPECT_EQ(model.Selected(), 0);
}

TEST(KeyLayoutModel, TheTwoLayoutsNeverMatch) {
  TKeyLayoutModel two({"English (United States)", "German (Germany)"}, 0, 1);
  // Starting from source 0 and target 1, this choice collides with the target, which moves to 0.
  // Choosing target 1 afterwards pushes the source to 0 in the same way, so the side just chosen
  // wins.
  two.ChooseSource(1);  // the destination's layout as the source
  EXPECT_EQ(two.Source(), 1);
  EXPECT_EQ(two.Target(), 0);
  two.ChooseTarget(1);
  EXPECT_EQ(two.Source(), 0);
  TKeyLayoutModel three({"a", "b", "c"}, 2, 2);
  EXPECT_EQ(three.Target(), 0) << "a proposal of one layout twice is parted";
  // The target is 0 at this point, so it has to give way, and 1 is the first index unlike the
  // source.
  three.ChooseSource(0);
  EXPECT_EQ(three.Target(), 1) << "the first layout that differs";
}

TEST(ManualHyphModel, SuggestionsOutsideTheLimitsLeaveNoPointChosen) {
  TManualHyphenationQuestion question;
  question.word = u"hyphenation";
  // With the limits 3 to 5, 2 lies below and 6 and 9 lie above, so no suggestion qualifies and the
  // answer is the word without a hyphen.
  question.suggestions = {2, 6, 9};
  question.first = 3;
  question.last = 5;
  TManualHyphModel outside(question);
  EXPECT_EQ(outside.Position(), -1);
  EXPECT_FALSE(outside.HyphenateIsDefault());
  EXPECT_EQ(outside.AnswerValue(), u"hyphenation");
  outside.Choose(9);  // clamped into the allowed points
  EXPECT_EQ(outside.Position(), 5);
  EXPECT_TRUE(outside.HyphenateIsDefault());
  // A position counts the letters before the hyphen: 5 gives "hyphe" and "nation".
  EXPECT_EQ(outside.AnswerValue(), u"hyphe-nation");
  // Raising the limit to 8 lets 6 in, while 2 and 9 still fall outside 3 to 8.
  question.last = 8;
  TManualHyphModel inside(question);
  EXPECT_EQ(inside.Position(), 6) << "the last allowed suggestion";
  inside.SetSuggestions({4});
  EXPECT_EQ(inside.Position(), 4);
}

}  // namespace
