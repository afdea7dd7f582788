/*
 * Copies a shared font's face, toggles and scale into the record the canvas draws with.
 */
#include "base/CanvasFont.h"

#include <cmath>

#include "base/FontManager.h"
#include "base/SharedFont.h"

platform::TCanvasFont CanvasFontOf(const TSharedFont& font, uint32_t color) {
  platform::TCanvasFont canvasFont;
  canvasFont.face.family = font.Face().FamilyName();
  canvasFont.face.pixelSize = font.Face().PixelSize();
  canvasFont.face.bold = font.Props()[cpBold] > 0;
  canvasFont.face.italic = font.Props()[cpItalic] > 0;
  canvasFont.face.rendering = platform::TextRenderingOfOption(FontManager().TextRendering());
  canvasFont.color = color;
  // A scale of 1.0 becomes 100; rounding keeps a product just under a whole number from losing
  // one.
  canvasFont.stretch = static_cast<int32_t>(std::lround(font.HorizontalScale() * 100));
  return canvasFont;
}
