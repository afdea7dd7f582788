/*
 * Steps the enlarged frames shown after a typed character, without a window or real time. A
 * recording painter and a settable clock are installed as global hooks, AnimateTypedChar is called
 * by hand, and the recorded sizes, the document's animation state and AnimatingDocument are
 * compared. Each test installs both hooks before it creates a document, so they are still in place
 * when the document is destroyed.
 */
#include "document/model/TypingAnimation.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/model/Document.h"

namespace {

struct TFramePainter : TNullTypingAnimationPainter {
  TFramePainter() { previous = SetTypingAnimationPainter(this); }
  ~TFramePainter() override { SetTypingAnimationPainter(previous); }
  void SaveBackground(TDoc&, const TRect&) override { ++backgrounds; }
  void DrawFrame(TDoc&, const TTypingAnimation&, int32_t size) override { sizes.push_back(size); }
  void Repaint(TDoc& doc, const TRect&) override { repainted.push_back(&doc); }
  TTypingAnimationPainter* previous = nullptr;
  int backgrounds = 0;
  std::vector<int32_t> sizes;
  std::vector<TDoc*> repainted;
};

// The installed function reads now through this, so it has to be taken out before the object dies.
struct TTestClock {
  TTestClock() {
    SetTypingAnimationClock([this] { return now; });
  }
  ~TTestClock() { SetTypingAnimationClock(nullptr); }
  int64_t now = 1000;
};

}  // namespace

TEST(TypingAnimation, ElevenShrinkingFramesAtLeast25MsApartThenARepaint) {
  TFramePainter painter;
  TTestClock clock;
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TTypingAnimation& animation = doc->typingAnimation;
  animation.state = TTypingAnimation::kPositionKnown;
  AnimateTypedChar(*doc);  // nothing before the paint filled it in
  EXPECT_TRUE(painter.sizes.empty());
  animation.state = TTypingAnimation::kFirstFrame;
  animation.props[cpSize] = 24;
  AnimateTypedChar(*doc);
  EXPECT_EQ(AnimatingDocument(), doc.get());
  AnimateTypedChar(*doc);  // too soon
  EXPECT_EQ(painter.sizes.size(), 1u);
  // One frame is drawn already and ten are still due; the limit of 20 makes a stuck animation fail
  // instead of looping forever.
  for (int i = 0; i < 20 && animation.state != TTypingAnimation::kIdle; ++i) {
    clock.now += 25;
    AnimateTypedChar(*doc);
  }
  // d = min(5 s, max(20, s / 11)) = 20 half points less per frame, down to the size itself.
  std::vector<int32_t> expected;
  // State 3 gives 24 + 11 * 20 = 244 and state 13 gives 24 + 20 = 44, eleven sizes in all.
  for (int32_t state = 3; state <= 13; ++state) expected.push_back(24 + (14 - state) * 20);
  EXPECT_EQ(painter.sizes, expected);
  EXPECT_EQ(painter.backgrounds, 1);
  EXPECT_EQ(painter.repainted, std::vector<TDoc*>{doc.get()});
  EXPECT_EQ(animation.state, TTypingAnimation::kIdle);
  EXPECT_EQ(AnimatingDocument(), nullptr);
}

TEST(TypingAnimation, OneDocumentAnimatesAtATime) {
  TFramePainter painter;
  TTestClock clock;
  std::unique_ptr<TDoc> first = CreateWindowlessDocument();
  std::unique_ptr<TDoc> second = CreateWindowlessDocument();
  for (TDoc* doc : {first.get(), second.get()}) {
    doc->typingAnimation.state = TTypingAnimation::kFirstFrame;
    doc->typingAnimation.props[cpSize] = 20;
    AnimateTypedChar(*doc);
  }
  // Starting the second document ended the first one's animation early, with the repaint that
  // wipes its frame.
  EXPECT_EQ(first->typingAnimation.state, TTypingAnimation::kIdle);
  EXPECT_EQ(painter.repainted, std::vector<TDoc*>{first.get()});
  EXPECT_EQ(AnimatingDocument(), second.get());
  // A document destroyed while it animates must not stay behind as a dangling AnimatingDocument.
  second.reset();
  EXPECT_EQ(AnimatingDocument(), nullptr);
}
