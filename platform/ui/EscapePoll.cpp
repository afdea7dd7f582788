#include "platform/ui/EscapePoll.h"

#include <QCoreApplication>

namespace platform::ui {

namespace {
constexpr int kVirtualKeyEscape = 0x1B;
}

TEscapePoll::TEscapePoll() {
  m_registered = RegisterSystemHotKey(kEscapeHotKeyId, 0, kVirtualKeyEscape);
  m_previous = SetSystemHotKeyHandler([this](int id) {
    if (id == kEscapeHotKeyId) {
      m_pressed = true;
    } else if (m_previous) {
      m_previous(id);
    }
  });
}

TEscapePoll::~TEscapePoll() {
  SetSystemHotKeyHandler(m_previous);
  if (m_registered) UnregisterSystemHotKey(kEscapeHotKeyId);
}

bool TEscapePoll::Poll() {
  if (QCoreApplication::instance()) QCoreApplication::processEvents();
  return m_pressed;
}

}  // namespace platform::ui
