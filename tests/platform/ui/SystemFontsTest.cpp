/*
 * Compares the program's system fonts and colours with what Qt reports for tooltips. The colour
 * half changes the palette of the whole application and reads the colours back without running the
 * event loop, so a value cached until a later event would fail.
 */
#include "platform/ui/SystemFonts.h"

#include <QApplication>
#include <QFontInfo>
#include <QPalette>
#include <QToolTip>
#include <gtest/gtest.h>

#include "platform/SystemColors.h"

namespace platform::ui {
namespace {

// Packs red into bits 0-7, green into 8-15 and blue into 16-23: (10, 20, 30) gives 0x1E140A.
uint32_t ColorValue(const QColor& color) {
  return static_cast<uint32_t>(color.red()) | static_cast<uint32_t>(color.green()) << 8 |
         static_cast<uint32_t>(color.blue()) << 16;
}

TEST(SystemFonts, TooltipsTakeTheStylesFontAndColours) {
  const TFontFaceRequest tooltip = SystemFontFace(TSystemFont::Tooltip);
  // QFontInfo describes the font really in use, with a pixel size even if the font was set in
  // points.
  const QFontInfo expected(QToolTip::font());
  EXPECT_EQ(tooltip.family, expected.family().toStdU16String());
  EXPECT_EQ(tooltip.pixelSize, expected.pixelSize());
  EXPECT_FALSE(tooltip.bold);
  EXPECT_GT(SystemFontFace(TSystemFont::Caption).pixelSize, 0);

  // A palette of other tooltip colours is followed at once.
  const QPalette saved = QApplication::palette();
  QPalette palette = saved;
  palette.setColor(QPalette::ToolTipBase, QColor(10, 20, 30));
  palette.setColor(QPalette::ToolTipText, QColor(200, 210, 220));
  QApplication::setPalette(palette);
  EXPECT_EQ(SystemColor(TSystemColor::InfoBackground), ColorValue(QColor(10, 20, 30)));
  EXPECT_EQ(SystemColor(TSystemColor::InfoText), ColorValue(QColor(200, 210, 220)));
  QApplication::setPalette(saved);
}

}  // namespace
}  // namespace platform::ui
