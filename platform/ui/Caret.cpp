/*
 * Runs the program's single caret by drawing it with exclusive or, so that a second identical
 * drawing removes it. The drawn flag must always match what is on the window, and therefore
 * position, size and bitmap change only while the caret is erased. Showing and hiding move a
 * counter, and only its steps to and from zero start or stop the blink timer, which toggles the
 * drawing.
 */
#include "platform/ui/Caret.h"

#include <QObject>
#include <QPointer>
#include <QWidget>

#include "platform/ui/Overlay.h"
#include "platform/ui/SystemMetrics.h"
#include "platform/ui/WindowTimers.h"

namespace platform::ui {
namespace {

constexpr int kBlinkTimer = 1;

struct TCaret {
  QPointer<QWidget> owner;
  std::shared_ptr<const TBitmap> bitmap;  // none: a solid caret
  int width = 0;
  int height = 0;
  TPoint position;
  int hideCount = 0;
  bool drawn = false;
  // Owns the blink timer, apart from the window's own timers.
  QObject timerOwner;
};

TCaret& Caret() {
  static TCaret* caret = new TCaret;
  return *caret;
}

// Draws or erases the caret: the same drawing twice leaves no trace.
void ToggleDrawn() {
  TCaret& caret = Caret();
  if (!caret.owner) return;
  if (caret.bitmap) {
    XorBitmap(caret.owner, caret.position, caret.bitmap);
  } else {
    InvertRect(caret.owner, BoundsRect(caret.position.x, caret.position.y, caret.width, caret.height));
  }
  caret.drawn = !caret.drawn;
}

void Erase() {
  if (Caret().drawn) ToggleDrawn();
}

void StartBlink() {
  TCaret& caret = Caret();
  // Drawn at once, not at the first tick, so a caret that was just shown or moved is visible right
  // away.
  if (!caret.drawn) ToggleDrawn();
  SetTimer(&caret.timerOwner, kBlinkTimer, CaretBlinkTime(), [](int) { ToggleDrawn(); });
}

void StopBlink() {
  // The timer goes first, then the shape if this is the on half of the blink.
  KillTimer(&Caret().timerOwner, kBlinkTimer);
  Erase();
}

void Create(QWidget* window, std::shared_ptr<const TBitmap> bitmap, int width, int height) {
  // Erases the previous caret while its owner and shape are still known.
  DestroyCaret();
  if (!window) return;
  TCaret& caret = Caret();
  caret.owner = window;
  caret.bitmap = std::move(bitmap);
  caret.width = caret.bitmap ? caret.bitmap->Width() : width;
  caret.height = caret.bitmap ? caret.bitmap->Height() : height;
  caret.position = {};
  // Counts as hidden once, so the first ShowCaret makes it appear.
  caret.hideCount = 1;
  caret.drawn = false;
  // The overlay drops the window's shapes with it; the caret goes too.
  QObject::connect(window, &QObject::destroyed, &caret.timerOwner, [] {
    KillTimer(&Caret().timerOwner, kBlinkTimer);
    // The flag is only reset, not toggled, because there is no window left to erase from.
    Caret().drawn = false;
    Caret().bitmap.reset();
  });
}

}  // namespace

void CreateCaret(QWidget* window, std::shared_ptr<const TBitmap> bitmap) {
  // A missing or empty bitmap is ignored, and an existing caret then stays as it is.
  if (bitmap && !bitmap->IsEmpty()) Create(window, std::move(bitmap), 0, 0);
}

void CreateCaret(QWidget* window, int width, int height) {
  if (width > 0 && height > 0) Create(window, nullptr, width, height);
}

void DestroyCaret() {
  TCaret& caret = Caret();
  // Must run while the owner is set, since ToggleDrawn does nothing without one.
  StopBlink();
  // Otherwise the old window's later destruction would stop the blink of a caret that belongs to
  // another window.
  if (caret.owner) QObject::disconnect(caret.owner, &QObject::destroyed, &caret.timerOwner, nullptr);
  caret.owner = nullptr;
  caret.bitmap.reset();
  caret.hideCount = 0;
}

void SetCaretPos(TPoint position) {
  TCaret& caret = Caret();
  // An unchanged position returns early and leaves the blink in its rhythm.
  if (!caret.owner || caret.position == position) return;
  const bool shown = caret.hideCount == 0;
  // The caret must be erased at the old place before the position changes, or the second drawing
  // would miss the first and leave it behind.
  if (shown) StopBlink();
  caret.position = position;
  if (shown) StartBlink();
}

void ShowCaret(QWidget* window) {
  TCaret& caret = Caret();
  if (!caret.owner || caret.owner != window || caret.hideCount == 0) return;
  // After creation the count is 1; a HideCaret makes it 2, so two calls are needed before the
  // caret appears. At zero further calls are ignored, so shows cannot be saved up.
  if (--caret.hideCount == 0) StartBlink();
}

void HideCaret(QWidget* window) {
  TCaret& caret = Caret();
  if (!caret.owner || caret.owner != window) return;
  if (caret.hideCount++ == 0) StopBlink();
}

QWidget* CaretOwner() { return Caret().owner; }

TRect CaretRect() {
  const TCaret& caret = Caret();
  return BoundsRect(caret.position.x, caret.position.y, caret.width, caret.height);
}

bool IsCaretDrawn() { return Caret().drawn; }

}  // namespace platform::ui
