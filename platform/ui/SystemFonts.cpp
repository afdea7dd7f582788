/*
 * Turns the application's tooltip or title font into a face request of family name and pixel size.
 */
#include "platform/ui/SystemFonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontInfo>
#include <QToolTip>

namespace platform::ui {

TFontFaceRequest SystemFontFace(TSystemFont font) {
  TFontFaceRequest face;
  face.pixelSize = 12;
  if (!qobject_cast<QApplication*>(QCoreApplication::instance())) return face;
  const QFont qfont = font == TSystemFont::Tooltip ? QToolTip::font() : QFontDatabase::systemFont(QFontDatabase::TitleFont);
  // QFontInfo describes the font actually matched, so a size set in points still comes back in
  // pixels.
  const QFontInfo info(qfont);
  face.family = info.family().toStdU16String();
  face.pixelSize = info.pixelSize();
  return face;
}

}  // namespace platform::ui
