// The two-sided wizard's pages and the prompt between the passes of manual two-sided printing.

#include <gtest/gtest.h>

#include "dialogs/print/DuplexWizard.h"
#include "platform/UserPrompt.h"

namespace {

TEST(DuplexWizardTest, NextAndBackFollowThePrinterKind) {
  TDuplexWizardModel manual({});
  EXPECT_FALSE(manual.BackEnabled());
  EXPECT_EQ(manual.NextCaption(), "&Next >");
  EXPECT_FALSE(manual.Next());
  EXPECT_EQ(manual.Page(), TDuplexWizardPage::NonDuplex1);
  EXPECT_FALSE(manual.Next());
  EXPECT_EQ(manual.Page(), TDuplexWizardPage::NonDuplex2);
  EXPECT_EQ(manual.NextCaption(), "OK");
  manual.Back();
  EXPECT_EQ(manual.Page(), TDuplexWizardPage::NonDuplex1);
  manual.Back();
  EXPECT_EQ(manual.Page(), TDuplexWizardPage::Main);

  TDuplexWizardModel duplex({TPrinterKind::Duplex, TBinding::Book, 0});
  EXPECT_FALSE(duplex.Next());
  EXPECT_EQ(duplex.Page(), TDuplexWizardPage::Duplex);
  EXPECT_NE(duplex.Heading().find("Duplex printers allow"), std::string::npos);
  EXPECT_TRUE(duplex.Next());
}

TEST(DuplexWizardTest, ScriptedWizardAnswersWithTheCode) {
  TDuplexSettings settings;
  {
    platform::TScriptedPrompts prompts;
    prompts.Push({0, false, "112"});
    EXPECT_TRUE(ShowTwoSidedOptionsWizard(settings, "Office"));
    EXPECT_EQ(prompts.Asked()[0].caption, "Two-sided Printing Options for \"Office\"");
  }
  EXPECT_EQ(settings, (TDuplexSettings{TPrinterKind::Duplex, TBinding::Tablet, 2}));
  platform::TScriptedPrompts cancel;
  cancel.PushChoice("Cancel");
  EXPECT_FALSE(ShowTwoSidedOptionsWizard(settings, "Office"));
  EXPECT_EQ(settings.paperHandling, 2);
}

TEST(DuplexWizardTest, TurnPaperPromptNamesSheetsAndTheSideToFace) {
  struct TCase {
    int32_t sheets;
    int32_t pass;
    uint8_t handling;
    const char* text;
  };
  const TCase cases[] = {
      {3, 0, 0, "Please place 3 blank paper sheet(s)"},
      {1, 1, 1, "move the sheet of paper back into the input tray with the blank side facing UP"},
      {4, 1, 2, "When printing of the 4 page(s) is complete"},
      {4, 1, 2, "with the blank side facing DOWN"},
  };
  for (const TCase& c : cases) {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("OK");
    EXPECT_TRUE(AskTurnPaperOver("Office", c.sheets, c.pass, {TPrinterKind::Manual, TBinding::Book, c.handling}));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].caption, "Two-Sided Printing (Office)");
    EXPECT_NE(prompts.Asked()[0].text.find(c.text), std::string::npos) << c.text;
  }
  platform::TScriptedPrompts declined;
  declined.PushChoice("Cancel");
  EXPECT_FALSE(AskTurnPaperOver("Office", 2, 0, {}));
}

}  // namespace
