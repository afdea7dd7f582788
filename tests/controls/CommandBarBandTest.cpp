/*
 * Checks the band that lays out several command bars side by side, using real widgets and fake
 * hooks. The fixture puts a band in a shown host window; a test then changes the hooks or the
 * layout, calls Fill again where the bars' contents depend on the change, and Arrange to choose
 * the width and the bars shown. Results are read from widget positions, grabbed pixels and the
 * commands the hooks recorded. Hooks and layout are declared before the host, so they outlive the
 * widgets.
 */
#include "controls/CommandBarBand.h"

#include <QTest>
#include <gtest/gtest.h>

#include <memory>

#include "base/InterfaceMetrics.h"
#include "controls/CommandBar.h"
#include "controls/CommandBarButton.h"
#include "controls/CommandBarHints.h"
#include "controls/CommandBarMetrics.h"
#include "controls/InterfaceColors.h"
#include "platform/QtBitmap.h"
#include "platform/ui/SystemMetrics.h"
#include "tests/controls/FakeCommandBarHooks.h"
#include "tests/platform/ui/UiTestSupport.h"
#include "tests/support/ArtifactFolder.h"

namespace {

// Sets one bit per bar number: {0, 1, 30} gives 0x40000003. Numbers must stay within 0 to 31, the
// width of the shifted type.
constexpr uint32_t Bits(std::initializer_list<int> bands) {
  uint32_t bits = 0;
  for (int band : bands) bits |= 1u << band;
  return bits;
}

class CommandBarBandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Equal widths make the arithmetic predictable: seven bars of 100 overflow a band of 400,
    // three leave room in one of 900.
    for (int bar = 0; bar < kBarCount; ++bar) layout.widths[bar] = 100;
    host = std::make_unique<QWidget>();
    host->resize(900, 200);
    band = new TCommandBarBand(host.get());
    band->Build();
    band->Fill();
    band->setGeometry(0, 0, 900, band->Thickness());
    ASSERT_TRUE(uitest::ShowAndWait(host.get()));
  }
  // Keeps the band's height, so a test that changes the thickness sets the geometry first.
  // VisibleBars must be set before the band arranges itself by it.
  void Arrange(int width, uint32_t shown) {
    band->resize(width, band->height());
    band->VisibleBars = shown;
    band->Arrange(true);
  }
  TCommandBar& Bar(int index) const { return *band->Bars[static_cast<size_t>(index)]; }

  TFakeCommandBarHooks hooks;
  TTestBarLayout layout;
  std::unique_ptr<QWidget> host;
  // The host is its parent and deletes it, so the fixture must not.
  TCommandBarBand* band = nullptr;
};

TEST_F(CommandBarBandTest, TheForwardButtonStaysEnabledUntilTheLastBarFits) {
  Arrange(400, Bits({0, 1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(band->Overflow());
  EXPECT_FALSE(band->BackButton().IsItemEnabled());
  int clicks = 0;
  // The limit of 10 clicks turns a button that never becomes disabled into a failed check instead
  // of an endless loop. Before each click the last bar must still be hidden, so the button may not
  // stay enabled a step too long.
  while (band->ForwardButton().IsItemEnabled() && clicks < 10) {
    EXPECT_FALSE(Bar(6).isVisible()) << "scrolled " << clicks;
    QTest::mouseClick(&band->ForwardButton(), Qt::LeftButton);
    ++clicks;
  }
  EXPECT_GT(clicks, 0);
  ASSERT_TRUE(Bar(6).isVisible());
  EXPECT_LE(Bar(6).geometry().right(), band->ForwardButton().x());
  EXPECT_TRUE(band->BackButton().IsItemEnabled());
  while (band->BackButton().IsItemEnabled()) QTest::mouseClick(&band->BackButton(), Qt::LeftButton);
  EXPECT_EQ(band->FirstShown, 0);
  EXPECT_TRUE(Bar(0).isVisible());
}

TEST_F(CommandBarBandTest, WithoutOverflowTheHelpBarEndsAtTheRightEdge) {
  Arrange(900, Bits({0, 1, 30}));
  ASSERT_FALSE(band->Overflow());
  EXPECT_FALSE(band->BackButton().isVisible());
  TCommandBar& help = Bar(30);
  EXPECT_EQ(help.x() + help.width(), band->width());
  // Neighbouring bars share one frame width, so three bars take FrameWidth + 3 * (100 -
  // FrameWidth). With a FrameWidth of 1 that is 298, which leaves 602 of 900 spare. The help bar
  // grows by this amount and its items move right by it.
  const int spare = band->width() - (FrameWidth + 3 * (100 - FrameWidth));
  auto* first = dynamic_cast<TCommandBarButton*>(help.Items().at(0));
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->x(), first->ItemLeft + spare);
  EXPECT_TRUE(help.IsLastOnBand);
}

TEST_F(CommandBarBandTest, ActivatingTheZoomCommandScrollsItsBarInAndDropsTheBoxDown) {
  layout.lists[5] = {206100, 6000, 0};
  // The bars were filled in SetUp, so the new command list for bar 5 needs another Fill to reach
  // them.
  band->Fill();
  Arrange(350, Bits({0, 1, 2, 3, 4, 5, 6}));
  ASSERT_FALSE(Bar(5).isVisible());
  ASSERT_TRUE(band->ActivateCommand(206100));
  EXPECT_TRUE(Bar(5).isVisible());
  auto* box = dynamic_cast<TCommandBarComboBox*>(Bar(5).FindItem(206100));
  ASSERT_NE(box, nullptr);
  // Pending events have to run before the box is checked for being dropped down.
  QCoreApplication::processEvents();
  EXPECT_TRUE(box->IsDroppedDown());
  box->CloseUp();

  // Activation reports false both for a disabled command and for a number that none of the bars
  // has.
  hooks.disabled = {206100};
  EXPECT_FALSE(band->ActivateCommand(206100));
  EXPECT_FALSE(band->ActivateCommand(999999));
}

TEST_F(CommandBarBandTest, ActivatingAButtonRunsItsCommand) {
  Arrange(900, Bits({0, 1}));
  ASSERT_TRUE(band->ActivateCommand(3640));
  EXPECT_EQ(hooks.executed, std::vector<int32_t>{3640});
}

TEST_F(CommandBarBandTest, ShowsItsBarsLightAndDark) {
  // The interface colours are global. They are put back at the end, and the checks between are
  // EXPECTs, which don't leave the test early and skip that.
  const TInterfaceColors saved = InterfaceColors();
  for (const auto& [name, main] : {std::pair{"light", 0xFFFFFFu}, std::pair{"dark", 0x202020u}}) {
    SetInterfaceColors(BarColorsFor(main));
    // Drops the fixed widths of 100 from SetUp, so the pictures show the bars without them.
    layout.widths.clear();
    band->Fill();
    Arrange(900, Bits({0, 1, 2, 5, 30}));
    band->UpdateBars();
    const QImage image = band->grab().toImage();
    const std::filesystem::path file = testsupport::ArtifactDir() / (std::string("command-band-") + name + ".png");
    EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
    EXPECT_EQ(uitest::PixelColor(image, FrameWidth, band->height() - 1),
              InterfaceColors().barBackground);
  }
  SetInterfaceColors(saved);
}

TEST_F(CommandBarBandTest, InFullScreenWithTheFrameOffTheScreenTheBarsKeepClearOfItAtBothEnds) {
  hooks.frameOffScreen = true;
  const int inset = platform::ui::FrameSize();
  Arrange(900, Bits({0, 1, 30}));
  ASSERT_FALSE(band->Overflow());
  EXPECT_EQ(Bar(0).x(), inset);
  EXPECT_EQ(Bar(30).x() + Bar(30).width(), band->width() - inset);

  Arrange(400, Bits({0, 1, 2, 3, 4, 5, 6}));
  ASSERT_TRUE(band->Overflow());
  EXPECT_EQ(band->BackButton().x(), inset);
  EXPECT_EQ(band->ForwardButton().x() + band->ForwardButton().width(), band->width() - inset);
  EXPECT_EQ(Bar(0).x(), inset + band->BackButton().width());

  // A side band has no such frame.
  hooks.bandPosition = 1;
  band->Fill();
  band->setGeometry(0, 0, band->Thickness(), 900);
  // The helper sets a width and keeps the height, which suits a horizontal band only; here the
  // bars are chosen and arranged directly.
  band->VisibleBars = Bits({0, 1});
  band->Arrange(true);
  EXPECT_EQ(Bar(0).y(), 0);
}

TEST_F(CommandBarBandTest, AnAutoHidingBandIsOneFrameWidthTallerWithALineTowardsTheDocuments) {
  const int normal = band->Thickness();
  // Sets the geometry anew on each call because the thickness grows once the band hides
  // automatically. Returns the colour of the band's lowest pixel row.
  const auto bottomLine = [this] {
    band->setGeometry(0, 0, 900, band->Thickness());
    Arrange(900, Bits({0, 1}));
    // Right of the two bars only the band itself paints.
    return uitest::PixelColor(band->grab().toImage(), 800, band->height() - 1);
  };
  EXPECT_EQ(bottomLine(), InterfaceColors().barBackground);
  hooks.autoHiding = true;
  EXPECT_EQ(band->Thickness(), normal + FrameWidth);
  band->Fill();
  EXPECT_EQ(bottomLine(), InterfaceColors().separator);
  EXPECT_EQ(Bar(0).height(), band->height());
  // The top edge is missing from the frame.
  EXPECT_EQ(Bar(0).FrameEdges, kEdgeLeft | kEdgeRight | kEdgeBottom);

  // A command of the hidden band asks for the band first.
  band->hide();
  bool asked = false;
  // The callback shows the band before it returns, so the same ActivateCommand call can go on to
  // run the command.
  band->OnShowHiddenBands = [&] {
    asked = true;
    band->show();
  };
  ASSERT_TRUE(band->ActivateCommand(3640));
  EXPECT_TRUE(asked);
  EXPECT_EQ(hooks.executed, std::vector<int32_t>{3640});
}

TEST_F(CommandBarBandTest, ANewLabelTextOpensTheExtensionAgainWithIt) {
  Arrange(900, Bits({0, 1}));
  host->activateWindow();
  Bar(0).ShowExtension();
  TCommandBarCatHintWindow* label = TCommandBarCatHintWindow::Existing();
  ASSERT_TRUE(label != nullptr && label->Owner() == &Bar(0));
  const int oneLine = label->LabelRect().Height();
  // With the text unchanged, the label keeps showing what it had.
  band->RefreshCategoryLabel();
  EXPECT_EQ(label->Text(), u"Bar 0");

  // The \r starts a second line, which is why the label must come out taller than the one-line
  // height measured above.
  hooks.labels[0] = u"Hyperlinks (3)\rand more";
  band->RefreshCategoryLabel();
  EXPECT_TRUE(Bar(0).ExtensionShown());
  EXPECT_EQ(label->Owner(), &Bar(0));
  EXPECT_EQ(label->Text(), hooks.labels[0]);
  EXPECT_GT(label->LabelRect().Height(), oneLine);
  Bar(0).HideExtension();
}

}  // namespace
