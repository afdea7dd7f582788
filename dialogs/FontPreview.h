#pragma once
// The preview of a character format: a line of sample text between two rules of underscores,
// formatted in a hidden document and painted into a picture, as the Font Format dialog shows it.

#include <string>

#include "base/FormatProps.h"
#include "platform/Bitmap.h"

// The text the preview shows: the caller's text, else the selection's, trimmed of spaces; when
// empty the font name; when still empty "Preview".
std::u16string FontPreviewText(const std::u16string& callerText, const std::u16string& selectionText,
                               const std::u16string& fontName);

// Paints the text in the format, centred in the picture (which keeps its size) on the background,
// framed in the frame colour. A line whose underline would fall below the picture moves up.
void PaintFontPreview(platform::TBitmap& picture, const TCharProps& format, const std::u16string& text,
                      uint32_t background, uint32_t frame);
