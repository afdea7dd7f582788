// Zoom and magnifier steps on shown documents: clamping, fitting modes, the magnifier's limit
// and a synchronized side-by-side partner that follows once.

#include "commands/ZoomCommands.h"

#include <gtest/gtest.h>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "tests/editor/DocFormFixture.h"

namespace {

// Two documents side by side; switching the state off hides the pair, as the main window does.
class TFakeSideBySide : public TNullSideBySideZoomHooks {
 public:
  TDoc* SideBySidePartner(const TDoc& doc) override {
    if (!active) return nullptr;
    if (&doc == first) return second;
    return &doc == second ? first : nullptr;
  }
  bool SynchronousScrolling() const override { return synchronous; }
  void SetSideBySideActive(bool on) override {
    active = on;
    if (!on) ++suspensions;
  }

  TDoc* first = nullptr;
  TDoc* second = nullptr;
  bool active = true;
  bool synchronous = true;
  int suspensions = 0;
};

class ZoomCommandsTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    CreateCommandManager();
    m_previousRange = SetCommandRange(TCommandRangeKind::ViewVar, nullptr);
    InstallZoomCommands();
  }
  void TearDown() override {
    SetSideBySideZoomHooks(nullptr);
    SetCommandRange(TCommandRangeKind::ViewVar, m_previousRange);
    DocFormTest::TearDown();
  }
  static void Zoom(TDoc& doc, uint16_t percent, TZoomMode mode = TZoomMode::Fixed) {
    const TZoomParameter zoom{percent, mode};
    PushCommandTargetDoc(&doc);
    ExecuteVarCommand(kCommandZoom, &zoom);
    PopCommandTargetDoc();
  }

 private:
  TCommandRange* m_previousRange = nullptr;
};

TEST_F(ZoomCommandsTest, PercentagesAreClampedAndModesFitTheWindow) {
  TDoc& doc = NewDoc(2);
  struct TCase {
    uint16_t percent;
    int32_t zoom;
  };
  for (const TCase& c : {TCase{5, 10}, TCase{800, 500}, TCase{150, 150}, TCase{10, 10}}) {
    Zoom(doc, c.percent);
    EXPECT_EQ(doc.View().ZoomMode(), TZoomMode::Fixed);
    EXPECT_EQ(doc.View().Zoom(), c.zoom) << c.percent;
    EXPECT_EQ(doc.View().EffectiveZoom(), c.zoom) << c.percent;
  }

  // Page width ignores the percentage: the 432-pixel page fills most of the window's width.
  Zoom(doc, 37, TZoomMode::PageWidth);
  EXPECT_EQ(doc.View().ZoomMode(), TZoomMode::PageWidth);
  const int32_t fitted = doc.View().EffectiveZoom();
  const int32_t clientWidth = doc.View().ClientRect().right - doc.View().ClientRect().left;
  EXPECT_GT(fitted, 100);
  EXPECT_LE(432 * fitted / 100, clientWidth);
  EXPECT_GT(432 * (fitted + 10) / 100, clientWidth - 40);

  // Back to a fixed percentage from a fitting mode.
  Zoom(doc, 120);
  EXPECT_EQ(doc.View().ZoomMode(), TZoomMode::Fixed);
  EXPECT_EQ(doc.View().EffectiveZoom(), 120);
}

TEST_F(ZoomCommandsTest, MagnifierStepsStopAtTheLimits) {
  TDoc& doc = NewDoc(2);
  PushCommandTargetDoc(&doc);
  struct TCase {
    int32_t from;
    bool zoomIn;
    int32_t step;
    int32_t to;
    bool changed;
  };
  const TCase cases[] = {
      {100, true, 25, 125, true}, {500, true, 25, 500, false}, {495, true, 25, 500, true},
      {10, false, 25, 10, false}, {30, false, 25, 10, true},
  };
  for (const TCase& c : cases) {
    doc.View().SetZoom(c.from);
    EXPECT_EQ(StepMagnifier({c.zoomIn, {40, 40}, c.step}), c.changed) << c.from;
    EXPECT_EQ(doc.View().Zoom(), c.to) << c.from;
  }
  // The command from a fitting mode leaves it for a fixed percentage.
  doc.View().SetZoomMode(TZoomMode::WholePage);
  const TMagnifierStep in{true, {0, 0}, 10};
  const int32_t before = doc.View().Zoom();
  ExecuteVarCommand(kCommandMagnifierStep, &in);
  EXPECT_EQ(doc.View().ZoomMode(), TZoomMode::Fixed);
  EXPECT_EQ(doc.View().Zoom(), std::min(before + 10, kMaxZoom));
  PopCommandTargetDoc();
}

TEST_F(ZoomCommandsTest, SynchronizedPartnerFollowsOnce) {
  TDoc& left = NewDoc(1);
  TDoc& right = NewDoc(1);
  TFakeSideBySide sideBySide;
  sideBySide.first = &left;
  sideBySide.second = &right;
  SetSideBySideZoomHooks(&sideBySide);

  Zoom(left, 150);
  EXPECT_EQ(right.View().Zoom(), 150);
  EXPECT_EQ(sideBySide.suspensions, 1);
  EXPECT_TRUE(sideBySide.active);
  EXPECT_EQ(GeneralOptions().sideBySideZoom, 150);
  EXPECT_EQ(GeneralOptions().sideBySideZoomKind, 0);

  Zoom(right, 80, TZoomMode::TextWidth);
  EXPECT_EQ(left.View().ZoomMode(), TZoomMode::TextWidth);
  EXPECT_EQ(sideBySide.suspensions, 2);
  EXPECT_EQ(GeneralOptions().sideBySideZoomKind, 2);

  // The magnifier's step is followed as well.
  PushCommandTargetDoc(&left);
  left.View().SetZoomMode(TZoomMode::Fixed);
  left.View().SetZoom(100);
  EXPECT_TRUE(StepMagnifier({true, {0, 0}, 20}));
  PopCommandTargetDoc();
  EXPECT_EQ(right.View().Zoom(), 120);
  EXPECT_EQ(right.View().ZoomMode(), TZoomMode::Fixed);
  EXPECT_EQ(sideBySide.suspensions, 3);

  // Without synchronized scrolling the partner keeps its zoom; the pair still keeps this one.
  sideBySide.synchronous = false;
  Zoom(left, 70);
  EXPECT_EQ(right.View().Zoom(), 120);
  EXPECT_EQ(GeneralOptions().sideBySideZoom, 70);
  EXPECT_EQ(sideBySide.suspensions, 3);
  GeneralOptions() = TGeneralOptions();
}

}  // namespace
