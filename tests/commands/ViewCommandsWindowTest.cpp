// View commands on documents in real windows with the real layout: hiding the white space
// between pages keeps the last visible page where it was, the zoom factor steps are the
// Magnifying Glass's 10 % around the window's centre, and Spotlight keeps the lit line in the
// middle of the window.

#include <gtest/gtest.h>

#include <cstdlib>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/ViewCommands.h"
#include "commands/ZoomCommands.h"
#include "document/layout/DocumentPainter.h"
#include "document/layout/PageMarks.h"
#include "document/model/CaretPlacement.h"
#include "document/model/DocumentOptions.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/support/ScopedOptions.h"

namespace {

class ViewCommandsWindowTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    CreateCommandManager();
    m_previousView = SetCommandRange(TCommandRangeKind::View, nullptr);
    m_previousZoom = SetCommandRange(TCommandRangeKind::ViewVar, nullptr);
    InstallViewCommands();
    InstallZoomCommands();
    // As the main window installs it: the step runs the magnifier command on the document.
    DocFormHooks().stepMagnifier = [](TDoc& doc, bool zoomIn, platform::TPoint keep, int32_t step) {
      const TMagnifierStep magnifier{zoomIn, {keep.x, keep.y}, step};
      PushCommandTargetDoc(&doc);
      ExecuteVarCommand(kCommandMagnifierStep, &magnifier);
      PopCommandTargetDoc();
    };
    DocFormHooks().fireSoundEvent = [this](int32_t event) { sounds.push_back(event); };
  }
  void TearDown() override {
    SetCommandRange(TCommandRangeKind::ViewVar, m_previousZoom);
    SetCommandRange(TCommandRangeKind::View, m_previousView);
    DocFormTest::TearDown();
  }
  static void Run(TDoc& doc, int32_t id) {
    PushCommandTargetDoc(&doc);
    ExecuteCommand(id);
    PopCommandTargetDoc();
  }
  static uint8_t Checked(TDoc& doc, int32_t id) {
    PushCommandTargetDoc(&doc);
    const uint8_t state = CommandManager().GetCheckState(id);
    PopCommandTargetDoc();
    return state;
  }

  testsupport::TScopedOptions<TViewOptions> view{ViewOptions()};
  testsupport::TScopedOptions<TPageViewOptions> painting{PageViewOptions()};
  std::vector<int32_t> sounds;

 private:
  TCommandRange* m_previousView = nullptr;
  TCommandRange* m_previousZoom = nullptr;
};

TEST_F(ViewCommandsWindowTest, HidingWhiteSpaceKeepsTheLastVisiblePageInPlace) {
  PageViewOptions().flags &= ~TPageViewOptions::kHideSpaceBetweenPages;
  TDoc& doc = NewDoc(8);
  TLayoutServices& layout = doc.Layout();
  doc.View().ScrollToY(layout.GetPageRect(doc, 3)->top);
  uitest::RunEventLoop(5);

  for (const bool hidden : {true, false}) {
    const int32_t page = layout.LastVisiblePage(doc);
    ASSERT_GT(page, 0);
    const int32_t onScreen = layout.GetPageRect(doc, page)->top - doc.View().ScrollPos().y;
    const int32_t gapBefore = layout.GetPageRect(doc, page)->top - layout.GetPageRect(doc, page - 1)->bottom;
    Run(doc, kCommandWhiteSpace);
    EXPECT_EQ(PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages), hidden);
    EXPECT_EQ((ViewOptions().flags & TPageViewOptions::kHideSpaceBetweenPages) != 0, hidden);
    EXPECT_EQ(Checked(doc, kCommandWhiteSpace), hidden ? 1 : 0);
    // The pages moved closer (or apart again), the page stayed where it was on screen.
    const int32_t gapAfter = layout.GetPageRect(doc, page)->top - layout.GetPageRect(doc, page - 1)->bottom;
    EXPECT_NE(gapAfter, gapBefore) << hidden;
    EXPECT_EQ(layout.GetPageRect(doc, page)->top - doc.View().ScrollPos().y, onScreen) << hidden;
  }
}

TEST_F(ViewCommandsWindowTest, ZoomFactorStepsAreTenPercentAroundTheCentre) {
  TDoc& doc = NewDoc(2);
  doc.View().SetZoom(100);
  Run(doc, kCommandZoomIn);
  EXPECT_EQ(doc.View().Zoom(), 110);
  EXPECT_EQ(sounds, std::vector<int32_t>{10120});
  Run(doc, kCommandZoomOut);
  Run(doc, kCommandZoomOut);
  EXPECT_EQ(doc.View().Zoom(), 90);
  EXPECT_EQ(sounds, (std::vector<int32_t>{10120, 10100, 10100}));
  EXPECT_EQ(doc.View().ZoomMode(), TZoomMode::Fixed);
}

// The room Spotlight makes above the pages is there to bring the lit line to the middle of the
// window: at once when Spotlight comes on, and again when the caret goes to another line.
TEST_F(ViewCommandsWindowTest, SpotlightBringsTheCaretLineToTheMiddleOfTheWindow) {
  testsupport::TScopedOptions<TSpotlightOptions> spotlight(SpotlightOptions());
  testsupport::TScopedOptions<TDocumentOptions> document(DocumentOptions());
  ViewOptions().spotlight = 0x49;  // blur, moderate dimming, centred
  ViewOptions().spotlightHeight = 0;
  ApplyViewOptions(nullptr);
  TDoc& doc = NewDoc(6);
  PlaceCaretAt(doc, PosAt(2, 0), TPlaceMode::Place);
  const auto offCentre = [&doc] {
    const TDocView& view = doc.View();
    const TRect& client = view.ClientRect();
    const int32_t line = client.top + doc.caretState.y + doc.caretState.metrics.height / 2 - view.ScrollPos().y;
    return line - (client.top + client.bottom) / 2;
  };

  Run(doc, kCommandSpotlight);
  ASSERT_TRUE(doc.View().IsSpotlightOn());
  EXPECT_LE(std::abs(offCentre()), 8) << "the lit line stays where the room above the pages pushed it";

  PlaceCaretAt(doc, PosAt(4, 3), TPlaceMode::Place);
  EXPECT_LE(std::abs(offCentre()), 8) << "the lit line did not come to the middle with the caret";

  Run(doc, kCommandSpotlight);
  EXPECT_FALSE(doc.View().IsSpotlightOn());
}

}  // namespace
