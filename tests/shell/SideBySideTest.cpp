// Side-by-side viewing in the real main window: the pair's windows share the area, take the
// side-by-side zoom, scroll together, and go back to what they were when the view ends.

#include "shell/SideBySide.h"

#include <gtest/gtest.h>

#include <QMainWindow>
#include <QWidget>
#include <array>
#include <string>

#include "base/ProgramOptions.h"
#include "commands/CommandBarBinding.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DynamicMenus.h"
#include "commands/WindowCommands.h"
#include "commands/ZoomCommands.h"
#include "document/model/Document.h"
#include "editor/DocForm.h"
#include "platform/ui/MdiArea.h"
#include "shell/CommandSeams.h"
#include "shell/MainForm.h"
#include "shell/OptionsHolder.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/shell/ShellFixture.h"

namespace {

namespace fs = std::filesystem;
using platform::TRect;
using platform::ui::TMdiChildState;

// What a window shows: its state, normal placement, zoom and mode.
struct TWindowLook {
  // State and placement come from the MDI area, zoom and mode from the document's view, so a look
  // can only be taken while the document's window exists. The defaulted comparison covers all four
  // fields, which lets one EXPECT_EQ check a whole window.
  TMdiChildState state;
  TRect placement;
  int32_t zoom;
  TZoomMode mode;
  bool operator==(const TWindowLook&) const = default;
};

// Every test runs against a real TMainForm with real document windows. SetUp replaces process-wide
// state (the document window factory, two command ranges, several hooks) and keeps the former
// factory and ranges in members, so that TearDown can hand them back before another test runs.
class SideBySideTest : public testsupport::TShellFixture {
 protected:
  void SetUp() override {
    previousFactory = DocWindowFactory();
    InstallDocFormFactory();
    TShellFixture::SetUp();
    // The windows open at places of their own, which side by side changes and gives back; the
    // end-to-end test starts from maximised windows.
    options->maximize = false;
    // The window list of the menus reads the recent documents from it.
    CreateOptionsHolder();
    CreateCommandManager();
    InstallCommandBarBinding();  // as the program's wiring does
    form = std::make_unique<TMainForm>();
    // Setting a range returns the one that was there. Both are taken out before the Install calls
    // below register the commands, and TearDown puts them back.
    previousWindowRange = SetCommandRange(TCommandRangeKind::Window, nullptr);
    previousZoomRange = SetCommandRange(TCommandRangeKind::ViewVar, nullptr);
    InstallZoomCommands();
    InstallWindowCommands();
    InstallCommandSeams();
    form->Window()->setGeometry(0, 0, 1000, 700);
    // A fatal failure here leaves SetUp at once: AfterStart is skipped and the test body does not
    // run, but TearDown still does, so it has to cope with a form that was never started.
    ASSERT_TRUE(uitest::ShowAndWait(form->Window()));
    form->AfterStart();
  }
  void TearDown() override {
    // The null pair comes first, while the form and its windows still exist, because tests such as
    // the first one finish with the view on.
    StartSideBySide(nullptr, nullptr);
    SetWindowCommandHooks(nullptr);
    SetSideBySideZoomHooks(nullptr);
    SetDynamicMenuSource(nullptr);
    SetCommandRange(TCommandRangeKind::Window, previousWindowRange);
    SetCommandRange(TCommandRangeKind::ViewVar, previousZoomRange);
    // The form goes before its hooks are cleared and before the base fixture, the options holder
    // and the window factory, which were all in place when it was built.
    form.reset();
    MainFormHooks() = {};
    TShellFixture::TearDown();
    FreeOptionsHolder();
    SetDocWindowFactory(previousFactory);
  }

  TDoc& Open(const std::string& name, int paragraphs = 1) {
    std::string text = "Line";
    for (int i = 1; i < paragraphs; ++i) text += "\\par Line " + std::to_string(i);
    EXPECT_TRUE(dispatcher->OpenDocumentFile(MakeDocument(name, text), TDocFormat::Detect, 0));
    uitest::RunEventLoop(20);
    return *ActiveDocument();
  }
  platform::ui::TMdiArea& Area() const { return form->MdiArea(); }
  QWidget* Window(const TDoc& doc) const { return DocFormOf(doc)->Widget(); }
  // A fitting mode's percentage follows the window's size: only the fixed one is compared.
  TWindowLook Look(const TDoc& doc) const {
    // Zoom is recorded as 0 in every mode but Fixed. A window prepared with 75 and WholePage
    // therefore compares as 0 before and after, and only its mode, state and placement count.
    const TZoomMode mode = doc.View().ZoomMode();
    return {Area().State(Window(doc)), Area().NormalPlacement(Window(doc)), mode == TZoomMode::Fixed ? doc.View().Zoom() : 0,
            mode};
  }
  // The halves of the area for the first and the second window.
  std::array<TRect, 2> Halves(bool stacked) const {
    // Four units come off each dimension before it is halved. A client area of 1000 by 600 gives
    // 996 by 596: side by side that is two windows of 498 by 596, the second at x 498; stacked it
    // is two of 996 by 298, the second at y 298. Integer division leaves one unit over when the
    // reduced size is odd.
    const TRect client = Area().ClientRect();
    const int32_t w = client.Width() - 4;
    const int32_t h = client.Height() - 4;
    if (stacked) return {platform::BoundsRect(0, 0, w, h / 2), platform::BoundsRect(0, h / 2, w, h / 2)};
    return {platform::BoundsRect(0, 0, w / 2, h), platform::BoundsRect(w / 2, 0, w / 2, h)};
  }
  // Gives the document's window a look of its own before the view starts.
  void Prepare(TDoc& doc, const TRect& placement, int32_t zoom, TZoomMode mode) {
    // The looks given here must differ from what the view itself sets, 80 percent Fixed on half
    // the area; otherwise a window that was never changed or never restored would pass.
    Area().SetState(Window(doc), TMdiChildState::Normal);
    Area().SetNormalPlacement(Window(doc), placement);
    doc.View().SetZoomMode(mode);
    doc.View().SetZoom(zoom);
  }

  // As a member this is built before SetUp and lives until after TearDown, so the options hold for
  // the whole test. It copies the current options and changes only these values. The 80 is the
  // zoom that the tests expect on both windows of a new pair.
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions(), [] {
                                                         TGeneralOptions values = GeneralOptions();
                                                         values.runCount = 1;
                                                         values.flags &= ~0x4u;
                                                         values.sideBySideZoom = 80;
                                                         values.sideBySideZoomKind = 0;
                                                         return values;
                                                       }()};
  std::unique_ptr<TMainForm> form;
  TDocWindowFactory previousFactory;
  TCommandRange* previousWindowRange = nullptr;
  TCommandRange* previousZoomRange = nullptr;
};

}  // namespace

TEST_F(SideBySideTest, WithThreeDocumentsThePartnerIsAskedForAndCancelChangesNothing) {
  TDoc& a = Open("a.rtf");
  TDoc& b = Open("b.rtf");
  TDoc& c = Open("c.rtf");
  Prepare(a, platform::BoundsRect(10, 10, 300, 200), 120, TZoomMode::Fixed);
  Prepare(b, platform::BoundsRect(40, 40, 300, 200), 90, TZoomMode::Fixed);
  Prepare(c, platform::BoundsRect(70, 70, 300, 200), 100, TZoomMode::Fixed);
  // The active document is the command's target: c is missing from the list of partners and
  // becomes the first window of the pair.
  dispatcher->ActivateDocument(c);
  const std::array<TWindowLook, 3> before = {Look(a), Look(b), Look(c)};

  prompts.PushChoice("Cancel");
  ExecuteCommand(kCmdViewSideBySide);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "View Side by Side With ...");
  EXPECT_EQ(prompts.Asked()[0].text, "a.rtf\nb.rtf") << "the target is left out";
  EXPECT_FALSE(SideBySideView().IsOn());
  EXPECT_EQ((std::array<TWindowLook, 3>{Look(a), Look(b), Look(c)}), before);

  // The answer is a row of the list shown, counted from 0: a.rtf is 0 and b.rtf is 1, so this
  // picks b.
  prompts.Push({0, false, "1"});
  ExecuteCommand(kCmdViewSideBySide);
  ASSERT_TRUE(SideBySideView().IsOn());
  EXPECT_EQ(SideBySideView().First(), &c);
  EXPECT_EQ(SideBySideView().Second(), &b);
  EXPECT_TRUE(dispatcher->State() & dsSideBySide);
  EXPECT_EQ(CommandManager().GetCheckState(kCmdViewSideBySide), 1);
  const auto halves = Halves(false);
  EXPECT_EQ(Look(c), (TWindowLook{TMdiChildState::Normal, halves[0], 80, TZoomMode::Fixed}));
  EXPECT_EQ(Look(b), (TWindowLook{TMdiChildState::Normal, halves[1], 80, TZoomMode::Fixed}));
  EXPECT_EQ(Look(a), before[0]) << "the third window is left alone";
  EXPECT_EQ(ActiveDocument(), &c);
}

// Ending gives each window back what it had, also after the windows were swapped.
TEST_F(SideBySideTest, EndingRestoresStatePlacementZoomAndModeAfterASwap) {
  struct TCase {
    bool swap;
    bool stacked;
    bool firstMaximised;
  };
  // All cases use the same two documents, so each one also starts from whatever the ending of the
  // case before it left behind.
  const TCase cases[] = {{false, false, false}, {true, false, false}, {true, true, false}, {true, false, true}};
  TDoc& a = Open("a.rtf");
  TDoc& b = Open("b.rtf");
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "swap " << c.swap << ", stacked " << c.stacked << ", maximised " << c.firstMaximised);
    // The flag is written on every pass, because the fourth case needs it off again after the
    // third has turned it on.
    if (c.stacked)
      GeneralOptions().flags |= kGeneralFlagSideBySideStacked;
    else
      GeneralOptions().flags &= ~kGeneralFlagSideBySideStacked;
    Prepare(a, platform::BoundsRect(20, 30, 400, 300), 150, TZoomMode::Fixed);
    Prepare(b, platform::BoundsRect(60, 50, 350, 250), 75, TZoomMode::WholePage);
    dispatcher->ActivateDocument(a);
    // This has to follow Prepare, which sets both windows to Normal. The looks are taken
    // afterwards, so beforeA holds Maximized.
    if (c.firstMaximised) Area().SetState(Window(a), TMdiChildState::Maximized);
    TWindowLook beforeA = Look(a);
    TWindowLook beforeB = Look(b);
    // Behind a maximised window the other comes back maximised too.
    if (c.firstMaximised) beforeB.state = TMdiChildState::Maximized;

    ExecuteCommand(kCmdViewSideBySide);
    ASSERT_TRUE(SideBySideView().IsOn());
    const auto halves = Halves(c.stacked);
    EXPECT_EQ(Area().NormalPlacement(Window(a)), halves[0]);
    EXPECT_EQ(Area().NormalPlacement(Window(b)), halves[1]);
    // After the swap b is the first window and a lies in the second half. The looks must still
    // return to the window they were taken from, not to the place in the pair, or a would end with
    // the placement of b.
    if (c.swap) {
      ExecuteCommand(kCmdSwapSideBySideWindows);
      EXPECT_EQ(SideBySideView().First(), &b);
      EXPECT_EQ(Area().NormalPlacement(Window(a)), halves[1]) << "the windows changed places";
      EXPECT_EQ(Area().NormalPlacement(Window(b)), halves[0]);
    }
    ExecuteCommand(kCmdCloseSideBySide);
    EXPECT_FALSE(SideBySideView().IsOn());
    EXPECT_FALSE(dispatcher->State() & dsSideBySide);
    EXPECT_EQ(Look(a), beforeA);
    EXPECT_EQ(Look(b), beforeB);
  }
}

TEST_F(SideBySideTest, SynchronizedScrollingKeepsTheRecordedOffset) {
  TDoc& a = Open("a.rtf", 300);
  TDoc& b = Open("b.rtf", 300);
  for (TDoc* doc : {&a, &b}) doc->Layout().Paginate(*doc, 0, 100);
  // The flag is on before the view starts, with both documents still at the top. The distance
  // between them is then 0, and scrolling a to 100 takes b to 100 as well.
  GeneralOptions().flags |= kGeneralFlagSynchronizedScrolling;
  dispatcher->ActivateDocument(a);
  ExecuteCommand(kCmdViewSideBySide);
  ASSERT_TRUE(SideBySideView().IsOn());
  // The positions below go up to 400, so the document has to be much taller than that, or its end
  // could limit a scroll and spoil the sums.
  ASSERT_GT(a.View().DocumentHeight(), 2000);

  a.View().ScrollToY(100);
  EXPECT_EQ(b.View().ScrollPos().y, 100);
  // Off: the second scrolls alone; on again, the distance between them is kept.
  ExecuteCommand(kCmdSynchronizedScrolling);
  EXPECT_EQ(CommandManager().GetCheckState(kCmdSynchronizedScrolling), 0);
  b.View().ScrollToY(300);
  EXPECT_EQ(a.View().ScrollPos().y, 100);
  // Switching on again takes the distance as it stands: a at 100 and b at 300 are 200 apart. So a
  // at 150 puts b at 350, and b at 400 puts a at 200; the offset works in both directions.
  ExecuteCommand(kCmdSynchronizedScrolling);
  a.View().ScrollToY(150);
  EXPECT_EQ(b.View().ScrollPos().y, 350);
  b.View().ScrollToY(400);
  EXPECT_EQ(a.View().ScrollPos().y, 200);
}

TEST_F(SideBySideTest, ZoomingOneOfASynchronizedPairZoomsTheOther) {
  TDoc& a = Open("a.rtf");
  TDoc& b = Open("b.rtf");
  dispatcher->ActivateDocument(a);
  ExecuteCommand(kCmdViewSideBySide);
  ASSERT_TRUE(SideBySideView().IsOn());

  // Pushing the document as the command target lets the zoom command act on it whichever window is
  // active. Each push needs its pop, or later commands would still go to this document.
  const auto zoom = [&](TDoc& doc, uint16_t percent) {
    const TZoomParameter parameter{percent, TZoomMode::Fixed};
    PushCommandTargetDoc(&doc);
    ExecuteVarCommand(kCommandZoom, &parameter);
    PopCommandTargetDoc();
  };
  GeneralOptions().flags &= ~kGeneralFlagSynchronizedScrolling;
  zoom(a, 150);
  EXPECT_EQ(b.View().Zoom(), 80) << "without synchronized scrolling the partner keeps its zoom";
  EXPECT_EQ(GeneralOptions().sideBySideZoom, 150) << "the pair keeps the zoom for its next showing";
  GeneralOptions().flags |= kGeneralFlagSynchronizedScrolling;
  // This time the second window is zoomed and the first must follow, so the pair has no leading
  // side.
  zoom(b, 120);
  EXPECT_EQ(a.View().Zoom(), 120);
  EXPECT_TRUE(SideBySideView().IsOn()) << "the view is on again after the partner followed";
}

TEST_F(SideBySideTest, ClosingOneOfThePairPutsTheOtherBack) {
  TDoc& a = Open("a.rtf");
  TDoc& b = Open("b.rtf");
  Prepare(a, platform::BoundsRect(20, 30, 400, 300), 150, TZoomMode::Fixed);
  // Only a's look is kept, since b's window no longer exists by the time of the comparison.
  const TWindowLook beforeA = Look(a);
  dispatcher->ActivateDocument(a);
  ExecuteCommand(kCmdViewSideBySide);
  ASSERT_TRUE(SideBySideView().IsOn());
  dispatcher->CloseDocument(b);
  EXPECT_FALSE(SideBySideView().IsOn());
  EXPECT_EQ(Look(a), beforeA);
}

// An arrangement while the view is on: the next idle pass shows the pair side by side again.
TEST_F(SideBySideTest, AfterTilingTheIdlePassShowsThePairAgain) {
  TDoc& a = Open("a.rtf");
  TDoc& b = Open("b.rtf");
  Open("c.rtf");
  dispatcher->ActivateDocument(a);
  // With a as the target the candidates are b and c, so row 0 is b.
  prompts.Push({0, false, "0"});
  ExecuteCommand(kCmdViewSideBySide);
  ASSERT_EQ(SideBySideView().Second(), &b);
  ExecuteCommand(kCmdTileHorizontal);
  const auto halves = Halves(false);
  // This proves that tiling really moved the window. Without it the checks after the idle pass
  // would also hold if neither step did anything.
  EXPECT_NE(Area().NormalPlacement(Window(a)), halves[0]);
  // The idle work is called directly, so the test does not depend on when the event loop becomes
  // idle.
  form->IdleWork()->OnIdle();
  EXPECT_EQ(Area().NormalPlacement(Window(a)), halves[0]);
  EXPECT_EQ(Area().NormalPlacement(Window(b)), halves[1]);
}
