// A typed character zooms into place when the option asks for it: eleven frames of at least
// 25 ms drawn over the window's pixels from the idle pass, after which the window shows its
// document again; blanks and the option switched off type without it.

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QWidget>
#include <cstdint>

#include "base/ProgramOptions.h"
#include "document/model/CaretPlacement.h"
#include "document/model/TypingAnimation.h"
#include "editor/TypingAnimationPainter.h"
#include "tests/editor/DocFormFixture.h"
#include "tests/support/WindowPixels.h"

namespace {

class TypingAnimationTest : public DocFormTest {
 protected:
  void SetUp() override {
    DocFormTest::SetUp();
    InstallTypingAnimationPainter();
    SetTypingAnimationClock([this] { return now; });
    GeneralOptions().flagsDOff |= kFlagsDOffTypingAnimation;
    doc = &NewDoc({{TContentBuilder().Text(u"alpha beta gamma").Mark()}});
    MoveCaretTo(*doc, 0, 5, 0, 0);
    uitest::RunEventLoop(5);
  }
  void TearDown() override {
    SetTypingAnimationPainter(nullptr);
    SetTypingAnimationClock({});
    DocFormTest::TearDown();
  }
  TTypingAnimation& Animation() { return doc->typingAnimation; }
  // What the window shows of the area's document part (a paint elsewhere would end the animation).
  QImage Shown(const TRect& rect) {
    const TRect& client = doc->View().ClientRect();
    const QRect area = QRect(rect.left, rect.top, rect.Width(), rect.Height())
                           .intersected(QRect(client.left, client.top, client.Width(), client.Height()));
    return Form(*doc).Widget()->grab(area).toImage();
  }
  // The character's paint: the window shows the change.
  void Paint() { uitest::RunEventLoop(5); }

  int64_t now = 1000;
  TDoc* doc = nullptr;
};

TEST_F(TypingAnimationTest, ATypedCharacterZoomsInElevenFramesThenTheWindowShowsTheDocument) {
  Form(*doc).TypeChar(U'W');
  Paint();
  ASSERT_EQ(Animation().state, TTypingAnimation::kFirstFrame);
  EXPECT_EQ(Animation().character, u'W');
  const TRect rect = Animation().rect;
  EXPECT_GT(rect.Width(), 0);
  // The paint left the character out: the frames draw it.
  const QImage background = Shown(rect);
  int frames = 0;
  bool drawn = false;
  while (AdvanceTypingAnimations()) {
    const int32_t state = Animation().state;
    if (state > TTypingAnimation::kFirstFrame) {
      ++frames;
      drawn = drawn || Shown(rect) != background;
      if (state < TTypingAnimation::kFinished) {
        (void)AdvanceTypingAnimations();
        EXPECT_EQ(Animation().state, state) << "no frame within 25 ms";
      }
    }
    now += 25;
    ASSERT_LT(frames, 20);
  }
  EXPECT_EQ(frames, 11);
  EXPECT_TRUE(drawn);
  EXPECT_EQ(Animation().state, TTypingAnimation::kIdle);
  EXPECT_EQ(AnimatingDocument(), nullptr);
  Paint();
  EXPECT_TRUE(testsupport::ShowsFullPainting(Form(*doc), "typing-animation-end"));
}

TEST_F(TypingAnimationTest, BlanksAndTheOptionSwitchedOffTypeWithoutIt) {
  Form(*doc).TypeChar(U' ');
  Paint();
  EXPECT_EQ(Animation().state, TTypingAnimation::kIdle);
  GeneralOptions().flagsDOff &= ~kFlagsDOffTypingAnimation;
  Form(*doc).TypeChar(U'W');
  Paint();
  EXPECT_EQ(Animation().state, TTypingAnimation::kIdle);
  EXPECT_FALSE(AdvanceTypingAnimations());
}

// Typing on while a character still zooms ends it and starts the next.
TEST_F(TypingAnimationTest, TheNextCharacterEndsTheRunningAnimation) {
  Form(*doc).TypeChar(U'W');
  Paint();
  (void)AdvanceTypingAnimations();
  now += 25;
  (void)AdvanceTypingAnimations();
  ASSERT_EQ(AnimatingDocument(), doc);
  Form(*doc).TypeChar(U'X');
  Paint();
  EXPECT_EQ(Animation().character, u'X');
  EXPECT_EQ(Animation().state, TTypingAnimation::kFirstFrame);
}

}  // namespace
