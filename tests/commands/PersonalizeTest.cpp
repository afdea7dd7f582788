// The Quick Personalization wizard's rules on fake shell services: pages, demo documents,
// blinking, the typing demonstration, Finish and Cancel.

#include "commands/Personalize.h"

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QCheckBox>
#include <QPushButton>
#include <algorithm>
#include <map>
#include <memory>

#include "commands/PersonalizeForm.h"
#include "commands/ToolbarManager.h"
#include "controls/AdvComboBox.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/FakePersonalizeServices.h"

#include "document/layout/PageLayout.h"
#include "document/model/Document.h"
#include "platform/UserPrompt.h"

namespace {

using C = TPersonalizeControl;

using TFakeServices = testsupport::TFakePersonalizeServices;

// Tests set fields on the fake services before Start, drive a model through ControlChange and
// Tick, then read what the fake recorded. Googletest builds a new fixture object for each test, so
// nothing recorded here carries over; a test that needs a second starting state makes its own
// TFakeServices.
class PersonalizeModel : public testing::Test {
 protected:
  // Moves forward only, by pressing Next until the page is reached; a page at or behind the
  // current one returns at once, so going back needs BackBtn. The target must not lie beyond page
  // 8, because Next finishes the wizard there instead of turning the page.
  void GoTo(TPersonalizeModel& model, int page) {
    while (model.Page() < page) model.ControlChange(C::NextBtn);
  }
  TFakeServices services;
  // Not handed to a model: answers are queued here before the call that asks, and Asked() keeps
  // the questions in order, so an empty list proves that nothing was asked.
  platform::TScriptedPrompts prompts;
};

TEST_F(PersonalizeModel, ButtonsFollowThePageAndStartLeavesFullScreenAndPreview) {
  services.fullScreen = true;
  services.printPreview = true;
  services.viewMode = 2;
  services.now.toolbarState = 0;
  TPersonalizeModel model(services, false);
  model.Start();
  // Comparing the whole vector fixes the order of the commands as well as their number, so an
  // extra command from Start fails here too.
  EXPECT_EQ(services.executed, (std::vector<int32_t>{7000, 290, 8101}));
  EXPECT_EQ(services.now.toolbarState, 1) << "hidden toolbars are shown";
  EXPECT_TRUE(services.suspended);
  // Page 0 is checked before any Next is pressed, since GoTo does nothing for the current page.
  // The loop leaves the model on page 8, where the Info and Next presses below take place.
  for (int page = 0; page < TPersonalizeModel::kPageCount; ++page) {
    GoTo(model, page);
    SCOPED_TRACE(page);
    const TPersonalizePageState& s = model.State();
    EXPECT_EQ(s.infoVisible, page != 1 && page != 3 && page != 5 && page != 7);
    EXPECT_EQ(s.backVisible, page != 0);
    EXPECT_EQ(s.nextCaption, page == 8 ? "&Finish" : "&Next >");
  }
  model.ControlChange(C::InfoBtn);
  EXPECT_EQ(services.helps, std::vector<int32_t>{31000});
  model.ControlChange(C::NextBtn);
  EXPECT_EQ(model.ModalResult(), TPersonalizeModel::kModalFinish);
  // Next has only set the modal result so far; the web layout and the suspended state are checked
  // after End, which has to be called separately.
  model.End();
  EXPECT_EQ(services.executed.back(), 8102) << "the document's web layout comes back";
  EXPECT_FALSE(services.suspended);
  EXPECT_TRUE(prompts.Asked().empty()) << "no closing information outside first-run mode";
}

TEST_F(PersonalizeModel, DemoDocumentsFillUpToTenAndPageSevenAlwaysHasOne) {
  // Three documents are open, so seven demo documents bring the total to ten.
  services.openDocuments = 3;
  TPersonalizeModel model(services, false);
  model.Start();
  GoTo(model, 2);
  EXPECT_EQ(model.DemoDocuments().size(), 7u);
  EXPECT_EQ(services.openDocuments, 10);

  TFakeServices many;
  // Twelve is already above ten, so the way to page 6 opens nothing. Page 7 still needs a document
  // that is not the user's, and opens exactly one.
  many.openDocuments = 12;
  TPersonalizeModel crowded(many, false);
  crowded.Start();
  GoTo(crowded, 6);
  EXPECT_TRUE(crowded.DemoDocuments().empty());
  crowded.ControlChange(C::NextBtn);
  EXPECT_EQ(crowded.DemoDocuments().size(), 1u) << "one of its own to type into";
  // Leaving page 7 and entering it again must find the document opened before; opening one on each
  // entry would make the size 2 here.
  crowded.ControlChange(C::BackBtn);
  crowded.ControlChange(C::NextBtn);
  EXPECT_EQ(crowded.DemoDocuments().size(), 1u);
}

TEST_F(PersonalizeModel, FramesBlinkASecondOnASecondOffOnlyWhereThePartShows) {
  struct TCase {
    int page;
    // Changes the fake before Start so that the part belonging to the page is not on screen, which
    // must keep its frame from lighting.
    std::function<void(TFakeServices&)> hide;
    uint8_t bit;
  };
  // Pages 0, 1 and 3 share the toolbar frame. Their toolbars are hidden with state 2 rather than
  // 0, because Start turns state 0 into 1 and the toolbars would then be showing after all.
  const TCase cases[] = {
      {0, [](TFakeServices& s) { s.now.toolbarState = 2; }, kHighlightToolbars},
      {1, [](TFakeServices& s) { s.now.toolbarState = 2; }, kHighlightToolbars},
      {3, [](TFakeServices& s) { s.now.toolbarState = 2; }, kHighlightToolbars},
      {2, [](TFakeServices& s) { s.now.docBar = false; }, kHighlightDocumentBar},
      {4, [](TFakeServices& s) { s.now.board = false; }, kHighlightControlBoard},
      {6, [](TFakeServices& s) { s.now.rulers = {false, false}; }, kHighlightRulers},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.page);
    TFakeServices shown;
    // Ten open documents are already the full number, so no demo documents are opened on the way
    // to the page.
    shown.openDocuments = 10;
    TPersonalizeModel model(shown, false);
    model.Start();
    GoTo(model, c.page);
    // The first tick at 5000 lights the frame. At 5950 it is still lit, at 6000 the full second
    // has passed and it goes dark, and at 7000 it is lit again.
    uint32_t now = 5000;
    model.Tick(now, {});
    EXPECT_EQ(model.Highlights(), c.bit);
    model.Tick(now += 950, {});
    EXPECT_EQ(model.Highlights(), c.bit) << "early";
    model.Tick(now += 50, {});
    EXPECT_EQ(model.Highlights(), 0) << "hidden after a second";
    model.Tick(now += 1000, {});
    EXPECT_EQ(model.Highlights(), c.bit);
    model.ControlChange(C::BackBtn);
    EXPECT_EQ(model.Highlights(), 0) << "a page change clears it";
    // The model's own bits are not enough: the services must also be told 0 last, or the frame
    // would stay painted on the screen.
    EXPECT_EQ(shown.highlights.back(), 0);
    model.ControlChange(C::NextBtn);

    TFakeServices hidden;
    hidden.openDocuments = 10;
    c.hide(hidden);
    TPersonalizeModel quiet(hidden, false);
    quiet.Start();
    GoTo(quiet, c.page);
    quiet.Tick(5000, {});
    quiet.Tick(7000, {});
    EXPECT_EQ(quiet.Highlights(), 0);
  }
}

TEST_F(PersonalizeModel, RulerBoxIsGrayedForOneRulerAndAClickShowsBoth) {
  services.now.rulers = {true, false};
  TPersonalizeModel model(services, false);
  model.Start();
  GoTo(model, 6);
  EXPECT_EQ(model.State().rulers, TPersonalizePageState::TRulers::Grayed);
  // Drops the commands issued by Start, so that the comparison below sees only what the click on
  // the ruler box causes.
  services.executed.clear();
  model.ControlChange(C::RulerBtn, true);
  EXPECT_EQ(services.executed, std::vector<int32_t>{6065}) << "only the vertical ruler differed";
  EXPECT_EQ(model.State().rulers, TPersonalizePageState::TRulers::Checked);
  // Both rulers are on after the first click, so unchecking has to switch off both, giving the
  // pair false and false.
  model.ControlChange(C::RulerBtn, false);
  EXPECT_EQ(services.now.rulers, (std::pair<bool, bool>{false, false}));
}

TEST_F(PersonalizeModel, TheDemoTypesItsTextIntoItsOwnDocumentAndStartsOver) {
  TPersonalizeModel model(services, false);
  model.Start();
  GoTo(model, 7);
  // Nine demo documents make ten in all, so the fake starts with one document already open. The
  // model types into the last one opened, which is why back() is taken as the demo.
  ASSERT_EQ(model.DemoDocuments().size(), 9u);
  TDoc* demo = model.DemoDocuments().back();
  const std::u16string text = TPersonalizeModel::kDemoText;
  uint32_t now = 10000;
  // The function passed to Tick supplies the random part of the delay. With 0 the next character
  // is due 100 ms after the last one; with 699 it is due after 799 ms.
  model.Tick(now += 50, [] { return 0; });
  EXPECT_EQ(model.TypedCount(), 1) << "the first tick types";
  // 100 ms plus the random part must have passed since the last character.
  model.Tick(now += 798, [] { return 699; });
  EXPECT_EQ(model.TypedCount(), 1) << "799 ms not yet passed";
  // One more millisecond makes 799 since the first character, exactly 100 plus 699, so the limit
  // itself is enough to type.
  model.Tick(now += 1, [] { return 699; });
  EXPECT_EQ(model.TypedCount(), 2);
  // Starts at 2 because two characters are already there. Each step is 100 ms with no random part,
  // so each tick types one character and the loop ends with the text complete.
  for (size_t i = 2; i < text.size(); ++i) model.Tick(now += 100, [] { return 0; });
  EXPECT_EQ(services.typed[demo], text);
  // Taken just before the restart, so that fonts applied earlier, whatever their number, do not
  // affect the check that the restart applies the font once.
  const size_t fontsBefore = services.fontsApplied.size();
  // With the text complete, one single tick both undoes it and types the first character again, so
  // the document is not seen empty in between.
  model.Tick(now += 100, [] { return 0; });
  EXPECT_EQ(services.typed[demo], u"L") << "undone and started over";
  EXPECT_EQ(services.undoAlls, 1);
  ASSERT_EQ(services.fontsApplied.size(), fontsBefore + 1) << "the font is applied again";
  EXPECT_EQ(services.fontsApplied.back().doc, demo);
  // The map may hold entries for other documents, but their text must be empty; text in one of
  // them would mean the demonstration had written outside its own document.
  for (const auto& [doc, typed] : services.typed) EXPECT_TRUE(doc == demo || typed.empty()) << "only its own document";

  model.ControlChange(C::BackBtn);
  EXPECT_EQ(services.typed[demo], u"") << "a page change undoes the demo";
  EXPECT_EQ(model.TypedCount(), 0);
}

TEST_F(PersonalizeModel, FinishWritesTheTemplateOnlyWhenFontOrSizeChanged) {
  {
    TPersonalizeModel model(services, false);
    model.Start();
    GoTo(model, 8);
    model.ControlChange(C::NextBtn);
    model.End();
    EXPECT_FALSE(services.savedTemplate) << "unchanged: not saved";
  }
  // A separate fake, so that the template left unsaved by the first wizard and the one saved by
  // the second are not recorded in the same place.
  TFakeServices changed;
  TPersonalizeModel model(changed, false);
  model.Start();
  GoTo(model, 7);
  EXPECT_EQ(model.State().fontIndex, 1);
  EXPECT_EQ(model.State().sizeIndex, 4) << "12 pt";
  // Index 4 is 12 pt, which is 24 half points. Index 6 is saved as 28 half points, which is 14 pt.
  model.ControlChange(C::FntSzBx, false, 6);
  GoTo(model, 8);
  model.ControlChange(C::NextBtn);
  model.End();
  ASSERT_TRUE(changed.savedTemplate);
  EXPECT_EQ(changed.savedTemplate->name, u"") << "the font stays";
  EXPECT_EQ(changed.savedTemplate->halfPoints, 28);
  EXPECT_EQ(changed.closed.size(), 9u) << "the demo documents close";
  // The documents close in the reverse of the order in which they were opened, so the first one
  // closed is the last in the fake's list.
  EXPECT_EQ(changed.closed.front(), changed.docs.back().get()) << "last opened first";
}

TEST_F(PersonalizeModel, ATemplateSizeOutsideTheListLeavesTheSizeBoxEmptyAndOnlyTheFontChanges) {
  // 40 half points are 20 pt, a size the box does not list. Its index is therefore -1, and the
  // model must not turn that into a size of its own.
  services.templateFont = TTemplateFont{u"Arial", 40};
  TPersonalizeModel model(services, false);
  model.Start();
  GoTo(model, 7);
  EXPECT_EQ(model.State().sizeIndex, -1);
  model.ControlChange(C::FntBx, false, 2);
  ASSERT_FALSE(services.fontsApplied.empty());
  EXPECT_EQ(services.fontsApplied.back().font, std::u16string(u"Times New Roman"));
  EXPECT_FALSE(services.fontsApplied.back().size) << "the size is left";
  GoTo(model, 8);
  model.ControlChange(C::NextBtn);
  model.End();
  ASSERT_TRUE(services.savedTemplate);
  EXPECT_EQ(services.savedTemplate->name, u"Times New Roman");
  // Zero tells the services that the size was not chosen, so the template's 20 pt is not
  // overwritten when only the font is saved.
  EXPECT_EQ(services.savedTemplate->halfPoints, 0);
}

TEST_F(PersonalizeModel, CancelAsksAndRestoresWhatWasKept) {
  // The second argument is the first-run mode. It makes the cancel question longer and brings the
  // closing information when the wizard ends.
  TPersonalizeModel model(services, true);
  model.Start();
  // Choices are made on several pages before cancelling, so that End has differences to put back
  // and the comparison with the kept state means something.
  model.ControlChange(C::ClassicBtn);
  GoTo(model, 1);
  model.ControlChange(C::LargeBtn);
  GoTo(model, 4);
  model.ControlChange(C::CBoardBtnR);
  GoTo(model, 6);
  model.ControlChange(C::RulerBtn, false);
  GoTo(model, 8);
  model.ControlChange(C::BackupBtn1, false);
  prompts.PushChoice("No");
  EXPECT_FALSE(model.CloseQuery()) << "the close button asks; No keeps the wizard";
  EXPECT_EQ(prompts.Asked().back().text,
            "Are you sure that you want to cancel the personalization of Corvanta? In this case, the default settings of "
            "Corvanta will be used.");
  EXPECT_EQ(model.Page(), 8);
  prompts.PushChoice("Yes");
  model.ControlChange(C::CancelBtn);
  EXPECT_EQ(model.ModalResult(), TPersonalizeModel::kModalCancel);
  // The commands issued by the choices above are dropped, which leaves only those that End uses to
  // restore the kept state.
  services.executed.clear();
  model.End();
  EXPECT_EQ(services.now, services.kept);
  // RulerBtn switched both rulers off above, so restoring takes more than the single 6065 that the
  // ruler test sees for the vertical one.
  EXPECT_EQ(services.executed, (std::vector<int32_t>{6060, 6065, 6505}));
  EXPECT_EQ(services.restored, (std::vector<std::string>{"options", "layouts and colour modes", "sounds"}));
  EXPECT_FALSE(services.savedTemplate);
  std::string closing = TPersonalizeModel::ClosingInformation(false);
  // ClosingInformation separates its lines with carriage returns while the prompt records line
  // feeds, so they are converted before the texts are compared.
  std::replace(closing.begin(), closing.end(), '\r', '\n');
  EXPECT_EQ(prompts.Asked().back().text, closing);
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the text begins with these words.
  EXPECT_EQ(TPersonalizeModel::ClosingInformation(true).rfind("Corvanta Word Zozavadiz is ready to be used.\r\rTo open", 0), 0u);

  TFakeServices plain;
  TPersonalizeModel notFirst(plain, false);
  notFirst.Start();
  prompts.PushChoice("Yes");
  EXPECT_TRUE(notFirst.CloseQuery());
  EXPECT_EQ(prompts.Asked().back().text, "Are you sure that you want to cancel the personalization of Corvanta?");
}

// A safe-removal request closes the wizard without its question and still puts everything back;
// once the drive has gone nothing is restored or repainted.
TEST_F(PersonalizeModel, AWizardClosedByDeviceRemovalClosesWithoutAskingAndRestoresOnlyWhileTheDriveIsThere) {
  const struct {
    bool gone;
    bool restores;
  } cases[] = {{false, true}, {true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gone);
    TFakeServices fake;
    TPersonalizeModel model(fake, false);
    model.Start();
    GoTo(model, 1);
    // Changes the button size to 2, so that there is a setting to put back, or to find unchanged
    // when nothing may be restored.
    model.ControlChange(C::LargeBtn);
    // Lights the toolbar frame of page 1, so that End has something to take back from the screen.
    model.Tick(5000, {});
    fake.deviceLeaving = true;
    fake.deviceRemoved = c.gone;
    EXPECT_TRUE(model.CloseQuery()) << "closes without asking";
    EXPECT_TRUE(prompts.Asked().empty());
    // Counted after CloseQuery and before End, so a larger number afterwards can only come from
    // End itself.
    const size_t repaints = fake.highlights.size();
    model.End();
    EXPECT_EQ(!fake.restored.empty(), c.restores);
    EXPECT_EQ(fake.highlights.size() > repaints, c.restores) << "the red frames are taken back";
    if (!c.restores) {
      EXPECT_EQ(fake.now.buttonSize, 2);
    }
  }
}

TEST_F(PersonalizeModel, TheWindowShowsEachPageAndTheGrayedRulerBoxTurnsChecked) {
  services.now.rulers = {true, false};
  TPersonalizeModel model(services, false);
  model.Start();
  uint32_t color = 0xFFFFFF;
  // The callbacks read and write the local colour, which is declared before the form and so
  // outlives it.
  TPersonalizeForm form(model, {[&color] { return color; }, [&color](uint32_t c) { color = c; }, [] {}});
  form.show();
  for (int page = 0; page < TPersonalizeModel::kPageCount; ++page) {
    SCOPED_TRACE(page);
    EXPECT_TRUE(form.Panel(page).isVisible());
    EXPECT_EQ(form.Control(C::InfoBtn).isVisible(), page != 1 && page != 3 && page != 5 && page != 7);
    EXPECT_EQ(form.Control(C::BackBtn).isVisible(), page != 0);
    if (page == 6) {
      auto& rulers = static_cast<QCheckBox&>(form.Control(C::RulerBtn));
      EXPECT_EQ(rulers.checkState(), Qt::PartiallyChecked);
      // Reports the change as the window would on a click. The model then shows both rulers, and
      // the box has to follow from the partly checked state to the checked one.
      form.Changed(C::RulerBtn);
      EXPECT_EQ(rulers.checkState(), Qt::Checked);
      EXPECT_EQ(services.now.rulers, (std::pair<bool, bool>{true, true}));
    }
    EXPECT_TRUE(form.grab().save(QString::fromStdString(
        (testsupport::ArtifactDir() / ("personalize-page-" + std::to_string(page) + ".png")).string())));
    // Skipped on the last page, where Next would finish the wizard before its caption is checked.
    if (page < TPersonalizeModel::kPageCount - 1) form.Changed(C::NextBtn);
  }
  EXPECT_EQ(form.NextButton().text(), "&Finish");
}

// The font box previews the font under its list's selection in a window beside the list, as the
// toolbar's font box does; a font that is not installed is named as unavailable.
TEST_F(PersonalizeModel, TheFontListPreviewsEachFontBesideTheList) {
  ToolbarManager().CurrentSettings().Previews = true;
  TPersonalizeModel model(services, false);
  model.Start();
  uint32_t color = 0xFFFFFF;
  TPersonalizeForm form(model, {[&color] { return color; }, [&color](uint32_t c) { color = c; }, [] {}});
  ASSERT_TRUE(uitest::ShowAndWait(&form));
  while (model.Page() < 7) form.Changed(C::NextBtn);
  auto& fonts = dynamic_cast<TAdvComboBox&>(form.Control(C::FntBx));
  auto* hint = fonts.findChild<TComboBoxHint*>();
  ASSERT_NE(hint, nullptr);
  // The steps below depend on this start: the next entry in the list is the font that the preview
  // must report as missing.
  ASSERT_EQ(fonts.ItemText(fonts.ItemIndex()), "Liberation Serif");
  fonts.DropDown();
  ASSERT_TRUE(fonts.IsDroppedDown());
  EXPECT_TRUE(hint->isVisible());
  ASSERT_TRUE(hint->Preview());
  EXPECT_EQ(hint->Preview()->fontName, "Liberation Serif");
  EXPECT_EQ(hint->Preview()->text, u"Liberation Serif");
  EXPECT_TRUE(form.grab().save(QString::fromStdString((testsupport::ArtifactDir() / "personalize-font-preview.png").string())));

  // The key goes to the list's view rather than to the box, as the open list holds the selection.
  // One step down leads from Liberation Serif at index 1 to Times New Roman at index 2.
  QTest::keyClick(fonts.view(), Qt::Key_Down);
  uitest::RunEventLoop(30);
  ASSERT_TRUE(hint->Preview());
  // Holds only where Times New Roman is not installed; with the font present the preview would
  // have no reason to show this message.
  EXPECT_EQ(hint->Preview()->text, u"The \"Times New Roman\" font is unavailable on this system");
  QTest::keyClick(fonts.view(), Qt::Key_Escape);
  EXPECT_FALSE(hint->isVisible());
  EXPECT_EQ(model.ChosenFont(), u"Liberation Serif") << "looking through the list chooses nothing";
}

}  // namespace
