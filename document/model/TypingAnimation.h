#pragma once
// The zoom animation of a typed character: armed before a character is typed, told its position
// by the insertion, given its look by the window's paint, it then shrinks from large to its
// size in eleven frames of at least 25 ms each, driven by the idle pass. One document animates
// at a time; the window layer draws the frames through the painter it installs.

#include <cstdint>
#include <functional>

#include "base/FormatProps.h"
#include "document/model/LayoutServices.h"
#include "document/model/TextRange.h"

class TDoc;

struct TTypingAnimation {
  static constexpr int32_t kIdle = 0;
  static constexpr int32_t kArmed = 1;          // a character is about to be typed
  static constexpr int32_t kPositionKnown = 2;  // the insertion noted where it went
  static constexpr int32_t kFirstFrame = 3;
  static constexpr int32_t kFinished = 14;

  TTypingAnimation() = default;
  ~TTypingAnimation();  // the animating document is forgotten with it
  TTypingAnimation(const TTypingAnimation&) = delete;
  TTypingAnimation& operator=(const TTypingAnimation&) = delete;

  int32_t state = kIdle;
  TTextPos position;
  // Filled by the window's paint of the new character.
  char16_t character = 0;
  TCharProps props{};
  uint32_t color = 0;
  int32_t x = 0;
  int32_t baseline = 0;
  TRect rect;
  int64_t lastTick = 0;  // ms of the last frame
};

// What the window layer does for the animation.
class TTypingAnimationPainter {
 public:
  virtual ~TTypingAnimationPainter() = default;
  // Keeps the window's pixels under the rectangle as the background of the frames.
  virtual void SaveBackground(TDoc& doc, const TRect& rect) = 0;
  // Draws the background and the character at the size (half points) into the window.
  virtual void DrawFrame(TDoc& doc, const TTypingAnimation& animation, int32_t size) = 0;
  // Paints the rectangle again from the document.
  virtual void Repaint(TDoc& doc, const TRect& rect) = 0;
};

// Without a window nothing is drawn.
class TNullTypingAnimationPainter : public TTypingAnimationPainter {
 public:
  void SaveBackground(TDoc& /*doc*/, const TRect& /*rect*/) override {}
  void DrawFrame(TDoc& /*doc*/, const TTypingAnimation& /*animation*/, int32_t /*size*/) override {}
  void Repaint(TDoc& /*doc*/, const TRect& /*rect*/) override {}
};
// Installs the painter (null: nothing is drawn) and returns the previous one.
TTypingAnimationPainter* SetTypingAnimationPainter(TTypingAnimationPainter* painter);
// A test seam whose default is the real behaviour; it registers no hook.
// The clock of the frames in ms (tests inject one); null: the steady clock.
void SetTypingAnimationClock(std::function<int64_t()> clock);

// One step of the animation, from the idle pass.
void AnimateTypedChar(TDoc& doc);
// Stops the animation and paints its rectangle again.
void EndTypingAnimation(TDoc& doc);
// The document whose character animates, null when none.
TDoc* AnimatingDocument();
