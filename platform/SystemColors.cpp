#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

uint32_t SystemColor(TSystemColor color) {
  const bool text = color == TSystemColor::WindowText;
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return text ? 0x000000u : 0xFFFFFFu;
  const QColor value = QGuiApplication::palette().color(text ? QPalette::Text : QPalette::Base);
  return static_cast<uint32_t>(value.red()) | (static_cast<uint32_t>(value.green()) << 8) |
         (static_cast<uint32_t>(value.blue()) << 16);
}

}  // namespace platform
