// The two-sided wizard's pages and the prompt between the passes of manual two-sided printing.

#include <gtest/gtest.h>

#include <QImage>
#include <QPushButton>

#include "dialogs/print/DuplexPictures.h"
#include "dialogs/print/DuplexWizard.h"
#include "platform/UserPrompt.h"

namespace {

// Next returns true only when it is pressed on the last page, which ends the wizard; otherwise it
// moves on and returns false. The default settings describe a manual printer, whose path is Main,
// NonDuplex1, NonDuplex2, and Back walks the same path in reverse.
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

  // A duplex printer has a single page after Main, so the second Next already finishes.
  TDuplexWizardModel duplex({TPrinterKind::Duplex, TBinding::Book, 0});
  EXPECT_FALSE(duplex.Next());
  EXPECT_EQ(duplex.Page(), TDuplexWizardPage::Duplex);
  EXPECT_NE(duplex.Heading().find("Duplex printers allow"), std::string::npos);
  EXPECT_TRUE(duplex.Next());
}

// The scripted prompt stands in for the wizard window and answers with a settings code.
TEST(DuplexWizardTest, ScriptedWizardAnswersWithTheCode) {
  TDuplexSettings settings;
  {
    platform::TScriptedPrompts prompts;
    // "112" decodes to a duplex printer, tablet binding and paper handling 2.
    prompts.Push({0, false, "112"});
    EXPECT_TRUE(ShowTwoSidedOptionsWizard(settings, "Office"));
    EXPECT_EQ(prompts.Asked()[0].caption, "Two-sided Printing Options for \"Office\"");
  }
  EXPECT_EQ(settings, (TDuplexSettings{TPrinterKind::Duplex, TBinding::Tablet, 2}));
  // This script starts after the block above has ended the first one, so the second wizard run
  // gets its "Cancel" from here.
  platform::TScriptedPrompts cancel;
  cancel.PushChoice("Cancel");
  EXPECT_FALSE(ShowTwoSidedOptionsWizard(settings, "Office"));
  // Cancelling leaves the caller's settings as the first run set them.
  EXPECT_EQ(settings.paperHandling, 2);
}

// Pass 0 asks for blank sheets, pass 1 asks for the printed stack to be put back. The handling
// digit picks the side to face: 1 gives UP and 2 gives DOWN.
TEST(DuplexWizardTest, TurnPaperPromptNamesSheetsAndTheSideToFace) {
  struct TCase {
    int32_t sheets;
    int32_t pass;
    uint8_t handling;
    const char* text;
  };
  // The same call for 4 sheets stands here twice because two separate parts of its text are
  // checked. One sheet has a wording of its own, "the sheet of paper".
  const TCase cases[] = {
      {3, 0, 0, "Please place 3 blank paper sheet(s)"},
      {1, 1, 1, "move the sheet of paper back into the input tray with the blank side facing UP"},
      {4, 1, 2, "When printing of the 4 page(s) is complete"},
      {4, 1, 2, "with the blank side facing DOWN"},
  };
  for (const TCase& c : cases) {
    // A script made anew for each case keeps the count of asked prompts at one.
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("OK");
    EXPECT_TRUE(AskTurnPaperOver("Office", c.sheets, c.pass, {TPrinterKind::Manual, TBinding::Book, c.handling}));
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].caption, "Two-Sided Printing (Office)");
    EXPECT_NE(prompts.Asked()[0].text.find(c.text), std::string::npos) << c.text;
  }
  platform::TScriptedPrompts declined;
  declined.PushChoice("Cancel");
  // Declining the prompt returns false, which tells the caller not to go on with the pass.
  EXPECT_FALSE(AskTurnPaperOver("Office", 2, 0, {}));
}

// The third constructor argument is the pass. Before pass 0 there is no stack to turn yet, so the
// tip button is not created at all and the lookup by object name gives null.
TEST(DuplexWizardTest, BetweenThePassesTheTipOnTurningTheStackIsOffered) {
  TTwoSidePrintFrm first("Two-Sided Printing (Office)", "Please place 2 blank paper sheet(s)", 0, 16);
  EXPECT_EQ(first.findChild<QPushButton*>(QStringLiteral("TipBtn")), nullptr);
  TTwoSidePrintFrm second("Two-Sided Printing (Office)", "When printing of the 2 page(s) is complete", 1, 20);
  auto* tip = second.findChild<QPushButton*>(QStringLiteral("TipBtn"));
  ASSERT_NE(tip, nullptr);
  EXPECT_EQ(tip->text().toStdString(), "Important &Tip...");
  platform::TScriptedPrompts prompts;
  // The answer has to be queued before the click, since the click itself shows the tip as a
  // prompt.
  prompts.PushChoice("OK");
  tip->click();
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("rotate the stack of pages through 180 degrees"), std::string::npos);
}

// The number passed in selects the parts of the picture: 0 is the bare printer, 1 adds an overlay
// to it, and 64 takes the tray as the base.
TEST(DuplexWizardTest, PicturesAreComposedFromTheBaseAndItsOverlays) {
  const QImage printer = BuildDuplexPicture(0);
  ASSERT_FALSE(printer.isNull());
  // An overlay changes the bottom-right corner of the printer; the tray bits take the tray base.
  const QImage printed = BuildDuplexPicture(1);
  EXPECT_EQ(printed.size(), printer.size());
  // Eight pixels in from the bottom-right corner lies inside the overlay, so the colour there must
  // differ from the bare printer's.
  EXPECT_NE(printed.pixel(printed.width() - 8, printed.height() - 8), printer.pixel(printer.width() - 8, printer.height() - 8));
  EXPECT_NE(BuildDuplexPicture(64), printer);
  // The overlay's key colour stays transparent: the base shows through its corner pixel.
  EXPECT_EQ(printed.pixel(printed.width() - 1, printed.height() - 1), printer.pixel(printer.width() - 1, printer.height() - 1));
  EXPECT_FALSE(BindingPicture(false).isNull());
  EXPECT_NE(BindingPicture(false), BindingPicture(true));
}

}  // namespace
