/*
 * Answers a system colour with the application palette's colour for a related Qt role, or with a
 * fixed value when there is no GUI application. RoleOf pairs the two, and SystemColor picks one
 * and packs it.
 */
#include "platform/SystemColors.h"

#include <QGuiApplication>
#include <QPalette>

namespace platform {

namespace {

// The fallback is already packed with red lowest: 0xD77800 is red 0x00, green 0x78, blue 0xD7.
struct TRole {
  QPalette::ColorRole role;
  uint32_t fallback;
};

TRole RoleOf(TSystemColor color) {
  switch (color) {
    case TSystemColor::WindowText:
      return {QPalette::Text, 0x000000};
    case TSystemColor::Highlight:
      return {QPalette::Highlight, 0xD77800};
    case TSystemColor::HighlightText:
      return {QPalette::HighlightedText, 0xFFFFFF};
    case TSystemColor::ButtonFace:
      return {QPalette::Button, 0xF0F0F0};
    case TSystemColor::ButtonDarkShadow:
      return {QPalette::Shadow, 0x696969};
    case TSystemColor::ButtonShadow:
      return {QPalette::Mid, 0xA0A0A0};
    case TSystemColor::ButtonHighlight:
      return {QPalette::Light, 0xFFFFFF};
    case TSystemColor::InactiveCaption:
      return {QPalette::Midlight, 0xDBCDBF};
    case TSystemColor::InactiveCaptionText:
      return {QPalette::WindowText, 0x000000};
    case TSystemColor::InfoText:
      return {QPalette::ToolTipText, 0x000000};
    case TSystemColor::InfoBackground:
      return {QPalette::ToolTipBase, 0xE1FFFF};
    case TSystemColor::Window:
      // Window shares the return below with values outside the enumeration. Without a default
      // label, a compiler can warn about an enumerator that has no case.
      break;
  }
  return {QPalette::Base, 0xFFFFFF};
}

}  // namespace

uint32_t SystemColor(TSystemColor color) {
  const TRole role = RoleOf(color);
  if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return role.fallback;
  const QColor value = QGuiApplication::palette().color(role.role);
  // Red 0x12, green 0x34 and blue 0x56 become 0x563412; alpha is dropped.
  return static_cast<uint32_t>(value.red()) | (static_cast<uint32_t>(value.green()) << 8) |
         (static_cast<uint32_t>(value.blue()) << 16);
}

}  // namespace platform
