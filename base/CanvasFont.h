#pragma once
// The canvas font that draws with a shared font: its face at its exact size, bold, italic, the
// character scale as a stretch, and the program's text-rendering option.

#include <cstdint>

#include "platform/Canvas.h"

class TSharedFont;

platform::TCanvasFont CanvasFontOf(const TSharedFont& font, uint32_t color);
