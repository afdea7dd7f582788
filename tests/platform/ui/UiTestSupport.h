#pragma once
// Helpers of the interface tests: running the event loop for a while, reading back what a window
// shows, a tick clock that tests advance, and a solid owner-drawn control.

#include <QEventLoop>
#include <QImage>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <cstdint>

#include "platform/TickClock.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/WindowTimers.h"

namespace uitest {

// Runs a real event loop (which waits for input, so idle passes run) for that many milliseconds.
inline void RunEventLoop(int ms) {
  QEventLoop loop;
  QTimer::singleShot(ms, &loop, &QEventLoop::quit);
  loop.exec();
}

// What the window shows now, from the window system's own copy: nothing is painted for it.
inline QImage ShownPixels(QWidget* window) {
  QWidget* topLevel = window->window();
  return topLevel->screen()->grabWindow(topLevel->winId()).toImage().convertToFormat(QImage::Format_RGB32);
}

// Shows the window and waits until it is exposed and painted.
inline bool ShowAndWait(QWidget* window) {
  window->show();
  if (!QTest::qWaitForWindowExposed(window)) return false;
  RunEventLoop(20);
  return true;
}

// Ticks that only move when the test advances them; timers due by then fire.
class TManualTicks {
 public:
  TManualTicks() { m_previous = platform::SetTickSource([this] { return m_now; }); }
  ~TManualTicks() { platform::SetTickSource(m_previous); }
  TManualTicks(const TManualTicks&) = delete;
  TManualTicks& operator=(const TManualTicks&) = delete;

  uint32_t Now() const { return m_now; }
  void Advance(uint32_t ms) {
    m_now += ms;
    platform::ui::FireDueTimers();
  }

 private:
  uint32_t m_now = 1000;
  platform::TTickSource m_previous;
};

// A control that fills what it paints with one colour through the off-screen bitmap.
class TSolidControl : public platform::ui::TCustomControl {
 public:
  explicit TSolidControl(QWidget* parent = nullptr, uint32_t color = 0xF0E0D0) : TCustomControl(parent), color(color) {}
  uint32_t color;
  int paints = 0;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override {
    ++paints;
    canvas.FillRect(updateRegion.Bounds(), color);
  }
};

// The colour value (red in bits 0-7) of a pixel of a grab.
inline uint32_t PixelColor(const QImage& image, int x, int y) {
  const QRgb rgb = image.pixel(x, y);
  return static_cast<uint32_t>(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

}  // namespace uitest
