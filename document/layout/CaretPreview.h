#pragma once
// The caret bitmap drawn into a bitmap of the caller's (the text cursor options' preview), so that
// the program's own caret bitmap stays as the active document drew it. Defined with the caret.

#include <cstdint>

#include "document/layout/Caret.h"

TCaretMetrics PaintCaretBitmapInto(const TDoc& doc, const TTextCursorOptions& options, uint32_t flags,
                                   platform::TBitmap& bitmap);
