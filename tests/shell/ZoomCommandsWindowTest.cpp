// The zoom command as a user reaches it in the main window: the status bar's zoom-in button
// zooms the active document through the command manager.

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QTest>

#include "base/ProgramOptions.h"
#include "commands/CommandBarBinding.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/ZoomCommands.h"
#include "document/model/Document.h"
#include "shell/InterfaceRefresh.h"
#include "shell/MainForm.h"
#include "shell/StatusBar.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/ScopedOptions.h"

namespace {

class ZoomCommandsWindowTest : public testsupport::TShellFixture {
 protected:
  // The commands and their binding to the bars are installed before the form is made, and the
  // command manager before both. The view variable's command range is emptied for the test and its
  // former value kept for TearDown.
  void SetUp() override {
    TShellFixture::SetUp();
    CreateCommandManager();
    m_previousRange = SetCommandRange(TCommandRangeKind::ViewVar, nullptr);
    InstallZoomCommands();
    InstallCommandBarBinding();  // as the program's wiring does
    form = std::make_unique<TMainForm>();
  }
  void TearDown() override {
    // The window goes first, while the command range and the base fixture's state it was built
    // with are still in place.
    form.reset();
    SetCommandRange(TCommandRangeKind::ViewVar, m_previousRange);
    TShellFixture::TearDown();
  }

  // Not the first run: no personalisation offer.
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions(), [] {
                                                         // Member initialisers run before SetUp, so these
                                                         // values are in force when the form is created.
                                                         TGeneralOptions values = GeneralOptions();
                                                         values.runCount = 1;
                                                         values.flags &= ~0x4u;
                                                         return values;
                                                       }()};
  std::unique_ptr<TMainForm> form;

 private:
  TCommandRange* m_previousRange = nullptr;
};

TEST_F(ZoomCommandsWindowTest, StatusBarZoomInButtonZoomsTheActiveDocument) {
  ASSERT_TRUE(uitest::ShowAndWait(form->Window()));
  form->AfterStart();
  ASSERT_TRUE(dispatcher->OpenDocumentFile(MakeDocument("letter.rtf"), TDocFormat::Detect, 0));
  TDoc* doc = ActiveDocument();
  ASSERT_NE(doc, nullptr);
  // A fixed zoom of 100 gives the click a known starting point.
  doc->View().SetZoomMode(TZoomMode::Fixed);
  doc->View().SetZoom(100);
  TStatusBar* bar = form->StatusBar();
  ASSERT_NE(bar, nullptr);
  // The bar shows the sections the options switch on.
  testsupport::TScopedOptions<TViewOptions> view(ViewOptions());
  // Adds the slider's bit to the sections already switched on, so none of them disappears.
  ViewOptions().statusBarPanels = static_cast<int32_t>(bar->SwitchedOn() | (1u << ssZoomSlider));
  UpdateUserInterface();
  // Lets the bar take up the new section before its geometry is read; the click position depends
  // on it.
  uitest::RunEventLoop(20);

  const TZoomSliderGeometry g = bar->SliderGeometry();
  // The middle of the button, in the bar's own coordinates: edges at 200 and 216 give 208.
  const QPoint zoomIn((g.zoomIn.left + g.zoomIn.right) / 2, (g.zoomIn.top + g.zoomIn.bottom) / 2);
  QTest::mouseClick(bar, Qt::LeftButton, {}, zoomIn);
  // One click is one step, from 100 to 110, and must not leave the fixed mode.
  EXPECT_EQ(doc->View().Zoom(), 110);
  EXPECT_EQ(doc->View().ZoomMode(), TZoomMode::Fixed);
}

}  // namespace
