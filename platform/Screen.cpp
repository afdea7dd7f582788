/*
 * Answers questions about screens, fonts, the mouse and the modifier keys from Qt, with fixed
 * values where there is no GUI application to ask. Each public function tests the application
 * instance, directly or through ActiveScreen, before it touches Qt's GUI state. Nothing is kept
 * between calls, so an answer describes the moment of the call.
 */
#include "platform/Screen.h"

#include <QApplication>
#include <QCursor>
#include <QFontMetrics>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <cmath>

namespace platform {
namespace {

// Prefers the screen that holds the active window. Only a QApplication knows active windows, hence
// the second cast; a plain QGuiApplication goes straight to the primary screen.
QScreen* ActiveScreen() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return nullptr;
  if (auto* app = qobject_cast<QApplication*>(QCoreApplication::instance())) {
    if (QWidget* window = app->activeWindow()) {
      if (window->screen()) return window->screen();
    }
  }
  return QGuiApplication::primaryScreen();
}

// Width and height are passed on because QRect::right() is left + width - 1, one less than the
// true edge.
TScreenRect FromQt(const QRect& r) { return {r.left(), r.top(), r.width(), r.height()}; }

}  // namespace

int ScreenDpi() {
  const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen() : nullptr;
  if (!screen) return 96;
  return static_cast<int>(std::lround(screen->logicalDotsPerInch()));
}

TScreenRect ScreenRect() {
  const QScreen* screen = qobject_cast<QGuiApplication*>(QCoreApplication::instance())
                              ? QGuiApplication::primaryScreen() : nullptr;
  return screen ? FromQt(screen->geometry()) : TScreenRect{0, 0, 1024, 768};
}

std::vector<TScreenRect> MonitorRects() {
  // ScreenRect has its own fallback, so the single entry is then 0, 0, 1024, 768.
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {ScreenRect()};
  std::vector<TScreenRect> rects;
  for (const QScreen* screen : QGuiApplication::screens()) rects.push_back(FromQt(screen->geometry()));
  return rects;
}

TScreenRect WorkArea() {
  const QScreen* screen = ActiveScreen();
  return screen ? FromQt(screen->availableGeometry()) : ScreenRect();
}

int InterfaceFontHeight() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return 13;
  return QFontMetrics(QGuiApplication::font()).height();
}

TPoint CursorPosition() {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return {};
  const QPoint position = QCursor::pos();
  return {position.x(), position.y()};
}

bool IsInputKeyDown(TInputKey key) {
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return false;
  // The modifiers are queried from the window system at this moment, while mouseButtons below
  // reflects the events Qt has processed so far.
  const Qt::KeyboardModifiers modifiers = QGuiApplication::queryKeyboardModifiers();
  switch (key) {
    case TInputKey::Shift: return modifiers.testFlag(Qt::ShiftModifier);
    case TInputKey::Ctrl: return modifiers.testFlag(Qt::ControlModifier);
    case TInputKey::Alt: return modifiers.testFlag(Qt::AltModifier);
    case TInputKey::LeftButton: return QGuiApplication::mouseButtons().testFlag(Qt::LeftButton);
    case TInputKey::RightButton: return QGuiApplication::mouseButtons().testFlag(Qt::RightButton);
  }
  return false;
}

}  // namespace platform
