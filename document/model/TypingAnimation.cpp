/*
 * Steps the animation of a typed character from a state number kept in the document.
 * AnimateTypedChar does nothing until the state reaches kFirstFrame; it then saves the background,
 * draws one frame per due call, and hands over to EndTypingAnimation at kFinished. The animating
 * document, the painter and the clock are shared by the whole process.
 */
#include "document/model/TypingAnimation.h"

#include <algorithm>
#include <chrono>

#include "document/model/Document.h"
#include "platform/HookSlot.h"

namespace {

constexpr int64_t kFrameMs = 24;  // a frame only when more time than this passed

TDoc*& Animating() {
  static TDoc* doc = nullptr;
  return doc;
}

THookSlot<TTypingAnimationPainter, TNullTypingAnimationPainter>& PainterSlot() {
  static THookSlot<TTypingAnimationPainter, TNullTypingAnimationPainter> slot{"TTypingAnimationPainter"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(PainterSlot);

TTypingAnimationPainter& Painter() { return PainterSlot().Get(); }

std::function<int64_t()>& Clock() {
  static std::function<int64_t()> clock;
  return clock;
}

int64_t NowMs() {
  if (Clock()) return Clock()();
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void DrawFrame(TDoc& doc, TTypingAnimation& animation, int64_t now) {
  // The character starts large and shrinks by d per frame toward its size.
  const int32_t size = animation.props[cpSize];
  // Size 24 gives a step of 20, so the frames run from 24 + 11 * 20 = 244 down to 44 in state 13.
  // The factor 5 limits the growth of tiny sizes: size 2 steps by 10.
  const int32_t step = std::min(5 * size, std::max(20, size / 11));
  Painter().DrawFrame(doc, animation, size + (TTypingAnimation::kFinished - animation.state) * step);
  animation.lastTick = now;
  ++animation.state;
}

}  // namespace

TTypingAnimation::~TTypingAnimation() {
  // Clears the shared pointer, which would otherwise outlive its document.
  if (Animating() != nullptr && &Animating()->typingAnimation == this) Animating() = nullptr;
}

TTypingAnimationPainter* SetTypingAnimationPainter(TTypingAnimationPainter* painter) {
  return PainterSlot().Install(painter);
}

void SetTypingAnimationClock(std::function<int64_t()> clock) { Clock() = std::move(clock); }

TDoc* AnimatingDocument() { return Animating(); }

void AnimateTypedChar(TDoc& doc) {
  TTypingAnimation& animation = doc.typingAnimation;
  if (animation.state < TTypingAnimation::kFirstFrame) return;
  const int64_t now = NowMs();
  if (animation.state == TTypingAnimation::kFirstFrame) {
    // Another document's animation is ended and repainted before this one takes the single place.
    if (Animating() != nullptr && Animating() != &doc) EndTypingAnimation(*Animating());
    Animating() = &doc;
    Painter().SaveBackground(doc, animation.rect);
    DrawFrame(doc, animation, now);
    return;
  }
  if (animation.state >= TTypingAnimation::kFinished) {
    EndTypingAnimation(doc);
    return;
  }
  if (now - animation.lastTick > kFrameMs) DrawFrame(doc, animation, now);
}

void EndTypingAnimation(TDoc& doc) {
  TTypingAnimation& animation = doc.typingAnimation;
  // Up to kFirstFrame nothing has been drawn, so there is nothing to repaint and the state stays
  // as it is.
  if (animation.state <= TTypingAnimation::kFirstFrame) return;
  animation.state = TTypingAnimation::kIdle;
  Painter().Repaint(doc, animation.rect);
  if (Animating() == &doc) Animating() = nullptr;
}
