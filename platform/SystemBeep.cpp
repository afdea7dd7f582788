#include "platform/SystemBeep.h"

#include <QApplication>

namespace platform {
namespace {

std::function<void(int)>& Listener() {
  static std::function<void(int)> listener;
  return listener;
}

}  // namespace

void MessageBeep(int code) {
  if (Listener()) {
    Listener()(code);
    return;
  }
  // The desktop has one bell for every kind.
  if (qobject_cast<QApplication*>(QCoreApplication::instance())) QApplication::beep();
}

void SetBeepListener(std::function<void(int code)> listener) { Listener() = std::move(listener); }

}  // namespace platform
