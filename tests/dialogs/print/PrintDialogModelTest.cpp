// The Print dialog's rules without its widgets: booklets and pages per sheet, the Collate rule,
// the two-sided settings asked at OK, the paper question, page ranges, and what OK stores.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/PaperSizes.h"
#include "base/ProgramOptions.h"
#include "dialogs/print/PrintDialogModel.h"
#include "platform/UserPrompt.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

// A5 is 148 x 210 mm, here in twentieths of a point (1440 to the inch): 148 / 25.4 * 1440 rounds
// to 8391, and 210 mm to 11906.
constexpr int32_t kA5Width = 8391;
constexpr int32_t kA5Height = 11906;

class PrintDialogModelTest : public testing::Test {
 protected:
  // The page count includes the envelope pages, so Model(10, 2) leaves 8 ordinary pages. Both
  // printers are offered and "Office" is the selected one.
  TPrintDialogModel Model(int32_t pages = 5, int32_t envelopes = 0) {
    TPrintDialogDocument document;
    document.pageCount = pages;
    document.envelopePages = envelopes;
    return TPrintDialogModel(document, {"Office", "Home"}, "Office");
  }

  // A wizard that counts its runs and answers OK (with a duplex printer) or Cancel.
  TDuplexWizardRunner Wizard(bool ok) {
    // The runner captures the fixture to count in wizardRuns, so it must not outlive the test. On
    // Cancel it leaves the settings untouched.
    return [this, ok](const std::string&, TDuplexSettings& settings) {
      ++wizardRuns;
      if (ok) settings.kind = TPrinterKind::Duplex;
      return ok;
    };
  }

  // The model reads and writes the program-wide PrintOptions(), so each test begins with default
  // options rather than with what an earlier OK stored. A test that needs other values sets them
  // here before it builds its model.
  testsupport::TScopedOptions<TPrintOptions> options{PrintOptions(), TPrintOptions{}};
  int wizardRuns = 0;
};

// Choices are indexes into the full list of six, not page counts: 1 is "2 pages", 2 is "4 pages",
// 3 is "6 pages". A booklet can't use index 3, so the model falls back to index 1, remembers the 3
// and gives it back when the booklet is turned off.
TEST_F(PrintDialogModelTest, BookletsOfferTwoFourEightSixteenAndGiveBackTheEarlierChoice) {
  TPrintDialogModel model = Model();
  model.SelectPagesPerSheet(3);  // "6 pages"
  // The two-sided state is noted as well, because a booklet forces it on and leaving the booklet
  // must bring the earlier state back.
  const bool twoSidedBefore = model.TwoSided();
  model.SetBooklet(true);
  EXPECT_EQ(model.PagesPerSheetChoices(), (std::vector<int32_t>{1, 2, 4, 5}));
  EXPECT_EQ(model.PagesPerSheetIndex(), 1);  // "2 pages"
  EXPECT_TRUE(model.TwoSided());
  // A booklet is two-sided by nature, so the box is checked and can't be changed.
  EXPECT_FALSE(model.TwoSidedEnabled());
  EXPECT_TRUE(model.BookletControlsEnabled());
  model.SetBooklet(false);
  EXPECT_EQ(model.PagesPerSheetChoices().size(), 6u);
  EXPECT_EQ(model.PagesPerSheetIndex(), 3);
  EXPECT_EQ(model.TwoSided(), twoSidedBefore);
  // A booklet keeps a choice it offers.
  model.SelectPagesPerSheet(5);
  model.SetBooklet(true);
  // Index 5 is among the booklet's choices, so there is nothing to replace.
  EXPECT_EQ(model.PagesPerSheetIndex(), 5);
}

// With several pages on a sheet Collate is forced on and locked. The user's own value is kept
// aside and comes back with one page per sheet, which is why the test starts with Collate off: the
// forced value and the restored one then differ.
TEST_F(PrintDialogModelTest, SeveralPagesPerSheetFixCollateOnAndOnePageGivesItBack) {
  options->flags = 0;  // Collate off
  TPrintDialogModel model = Model();
  EXPECT_TRUE(model.CollateEnabled());
  EXPECT_FALSE(model.Collate());
  model.SelectPagesPerSheet(2);  // "4 pages"
  EXPECT_TRUE(model.Collate());
  EXPECT_FALSE(model.CollateEnabled());
  // A timer tick must not unlock Collate while several pages share a sheet.
  model.TimerTick(false);
  EXPECT_FALSE(model.CollateEnabled());
  model.SelectPagesPerSheet(0);
  EXPECT_FALSE(model.Collate());
  EXPECT_TRUE(model.CollateEnabled());
}

TEST_F(PrintDialogModelTest, OnePageDocumentKeepsCollateDisabled) {
  options->flags = 1;
  // Both cases leave one page to print: a single page, and 3 pages of which 2 are envelopes.
  for (auto [pages, envelopes] : {std::pair{1, 0}, std::pair{3, 2}}) {
    TPrintDialogModel model = Model(pages, envelopes);
    EXPECT_FALSE(model.CollateEnabled());
    model.TimerTick(false);
    EXPECT_FALSE(model.CollateEnabled());
    // Going to several pages and back would normally enable Collate again; the one-page rule has
    // to win over that.
    model.SelectPagesPerSheet(1);
    model.SelectPagesPerSheet(0);
    EXPECT_FALSE(model.CollateEnabled());
  }
}

// Envelope pages come last in the document and are not counted: 7 pages less 2 envelopes gives 5.
TEST_F(PrintDialogModelTest, CaptionsCountPagesBesidesEnvelopes) {
  TPrintDialogDocument document;
  document.pageCount = 7;
  document.envelopePages = 2;
  // The current page counts from 0, so 5 is shown as page 6. It lies past the five ordinary pages
  // (0 to 4), and its choice is therefore disabled.
  document.currentPage = 5;
  TPrintDialogModel model(document, {}, "");
  EXPECT_EQ(model.AllPagesCaption(), "&All pages (5)");
  EXPECT_EQ(model.CurrentPageCaption(), "Curr&ent page (6)");
  EXPECT_FALSE(model.CurrentPageEnabled());  // an envelope page
  EXPECT_TRUE(model.printToFile);            // no printer: a file is the only way out
}

TEST_F(PrintDialogModelTest, PrinterWithoutTwoSidedSettingsRunsTheWizardWhoseCancelKeepsTheDialog) {
  TPrintDialogModel model = Model();
  model.SetTwoSided(true);
  TPrintChoices choices;
  platform::TScriptedPrompts prompts;
  // No settings are stored for "Office", so OK explains this and runs the wizard. Cancelling it
  // returns KeepOpen and stores nothing, which is why the next OK runs the wizard again.
  EXPECT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::KeepOpen);
  EXPECT_EQ(wizardRuns, 1);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("have not been defined for \"Office\""), std::string::npos);
  // OK in the wizard stores the printer's settings at the top of the list.
  EXPECT_EQ(model.Ok(Wizard(true), choices), TPrintDialogModel::TOkResult::Accepted);
  EXPECT_EQ(choices.duplex.kind, TPrinterKind::Duplex);
  // "100" is the code of a duplex printer with book binding and handling 0, the values the wizard
  // left.
  EXPECT_EQ(PrintOptions().duplexInfo, "Office||100");
  // Known now: no wizard the next time.
  EXPECT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::Accepted);
  // This runner would have cancelled, so being accepted with the count still at 2 shows that the
  // wizard was not started.
  EXPECT_EQ(wizardRuns, 2);
}

TEST_F(PrintDialogModelTest, TwoSidedA5OnTheDocumentsPaperAsksForTheTraysPaper) {
  // With settings already stored for the printer the wizard has no reason to run, so the paper
  // question is the only prompt left.
  options->duplexInfo = "Office||000";
  TPrintDialogDocument document;
  document.pageCount = 2;
  document.firstPageWidth = kA5Width;
  document.firstPageHeight = kA5Height;
  TPrintDialogModel model(document, {"Office"}, "Office");
  model.SetTwoSided(true);
  TPrintChoices choices;
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("No");
    // "No" sends the user back to choose the paper that is really in the tray; "Ignore" below
    // prints regardless.
    EXPECT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::ChooseActualPaper);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_NE(prompts.Asked()[0].text.find("potential problems regarding the page size"), std::string::npos);
  }
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("Ignore");
    EXPECT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::Accepted);
  }
  // With an actual paper chosen nothing is asked.
  model.actualPaper = 10;
  // No answer is queued here; the script only records whether something was asked.
  platform::TScriptedPrompts none;
  EXPECT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::Accepted);
  EXPECT_TRUE(none.Asked().empty());
}

// A file takes a two-sided job or a booklet as it is: no printer's settings, no paper question.
TEST_F(PrintDialogModelTest, PrintingToAFileAsksNothingAboutPaper) {
  TPrintDialogDocument document;
  document.pageCount = 6;
  document.firstPageWidth = kA5Width;
  document.firstPageHeight = kA5Height;
  document.fileName = testsupport::TempDir() / "to-file" / "Leaflet.rtf";
  for (const bool booklet : {false, true}) {
    TPrintDialogModel model(document, {}, "");
    // Without a printer the model turns to printing to a file by itself. The A5 pages and the
    // missing printer settings would otherwise bring up both the paper question and the wizard.
    ASSERT_TRUE(model.printToFile);
    if (booklet) model.SetBooklet(true);
    else model.SetTwoSided(true);
    model.printFile = testsupport::TempDir() / "to-file-leaflet.pdf";
    // A file left by an earlier run is removed, so the chosen path is free when OK is pressed.
    std::filesystem::remove(model.printFile);
    TPrintChoices choices;
    platform::TScriptedPrompts prompts;
    EXPECT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::Accepted) << booklet;
    // The streamed text is evaluated only when the check fails, and then the list has a first
    // entry to read.
    EXPECT_TRUE(prompts.Asked().empty()) << prompts.Asked().front().text;
    EXPECT_EQ(wizardRuns, 0);
    EXPECT_TRUE(choices.toFile);
    // A booklet reports itself as two-sided too, so this holds in both rounds.
    EXPECT_TRUE(choices.twoSided);
    EXPECT_EQ(choices.booklet, booklet);
  }
}

TEST_F(PrintDialogModelTest, InvalidRangeKeepsTheDialogWithItsMessage) {
  TPrintDialogModel model = Model(10);
  model.range = TPrintRange::Pages;
  // A range that runs backwards, page 0 although pages count from 1, text that is no number, and a
  // range without an end.
  for (const char16_t* text : {u"3-2", u"0", u"x", u"5-"}) {
    model.pagesText = text;
    TPrintChoices choices;
    platform::TScriptedPrompts prompts;
    EXPECT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::InvalidRange);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_NE(prompts.Asked()[0].text.find("Page range is invalid."), std::string::npos);
  }
}

TEST_F(PrintDialogModelTest, OkStoresTheChoicesAndTheOptions) {
  options->flags = 0;
  // Ten pages with two envelopes: the ordinary pages are 0 to 7.
  TPrintDialogModel model = Model(10, 2);
  model.range = TPrintRange::Pages;
  // Spaces around the numbers and a semicolon between the parts are accepted. The typed pages
  // count from 1 and the stored ranges from 0, both ends included: "2 - 4" becomes {1, 3} and "7"
  // becomes {6, 6}.
  model.pagesText = u"2 - 4 ; 7";
  model.parity = TPageParity::EvenOnly;
  model.reverse = true;
  // Text that is no number counts as one copy.
  model.copiesText = u"abc";
  model.bookletSizeIndex = 1;
  model.cutLines = true;
  model.SelectPagesPerSheet(2);
  TPrintChoices choices;
  ASSERT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::Accepted);
  EXPECT_EQ(choices.ranges, (std::vector<TPageRange>{{1, 3}, {6, 6}}));
  EXPECT_EQ(choices.parity, TPageParity::EvenOnly);
  EXPECT_TRUE(choices.reverse);
  EXPECT_EQ(choices.copiesTyped, 1);
  EXPECT_EQ(choices.pagesPerSheetIndex, 2);
  EXPECT_TRUE(choices.collate);
  // The options keep the booklet size itself, not the index of the choice: index 1 is stored as 8.
  EXPECT_EQ(PrintOptions().bookletSize, 8);
  // The lowest bit is Collate. It started off and is stored as on, because four pages per sheet
  // force it.
  EXPECT_EQ(PrintOptions().flags, 1 | 4);
  // "All pages" stops before the envelope pages.
  model.range = TPrintRange::AllPages;
  ASSERT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::Accepted);
  EXPECT_EQ(choices.ranges, (std::vector<TPageRange>{{0, 7}}));
  EXPECT_FALSE(choices.selection);
  // "Selection" prints every page of the selection's own document.
  model.range = TPrintRange::Selection;
  ASSERT_EQ(model.Ok(Wizard(false), choices), TPrintDialogModel::TOkResult::Accepted);
  // Empty ranges stand for all pages here, since page numbers of the whole document would mean
  // nothing in the selection's own document.
  EXPECT_TRUE(choices.ranges.empty());
  EXPECT_TRUE(choices.selection);
}

}  // namespace
