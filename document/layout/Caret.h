#pragma once
// The caret: a bitmap combined with the window's pixels by exclusive or, built from the text
// cursor options and the font at the caret, placed at a text position (paginating as far as the
// position needs and opening collapsed headings that hide it) and kept in view.

#include <cstdint>

#include "base/FormatProps.h"
#include "document/model/CaretState.h"
#include "document/model/DocView.h"
#include "document/model/LayoutBox.h"
#include "document/model/TextRange.h"
#include "platform/Bitmap.h"

class TDoc;
namespace platform {
class TCanvas;
}

// The program-wide text cursor options.
struct TTextCursorOptions {
  bool indicator = false;         // "Text cursor &indicator": dots above and below the bar
  int32_t insertThickness = 0;    // pixels, 0 the system's caret width
  uint32_t insertColor = 0;       // 0xFFFFFF: an inverting bar
  int32_t overwriteThickness = 5;
  uint32_t overwriteColor = 255;
  int32_t indicatorSize = 1;  // 1..9
  uint32_t indicatorColor = 65280;
  bool italicCursors = false;  // "&Italic cursors and mouse pointers"
  bool overwriteMode = false;  // the Insert key's state

  // "CaretFlags": byte 0 the flags, 1 the insert thickness, 2 the overwrite thickness, 3 the
  // indicator size; a byte out of its range takes its default.
  void SetPackedFlags(uint32_t packed);
  uint32_t PackedFlags() const;
};
TTextCursorOptions& TextCursorOptions();

// What the desktop gives for the caret's width.
constexpr int32_t kSystemCaretWidth = 2;

enum TCaretBitmapFlag : uint32_t { cbActiveDocument = 0x1, cbOverwrite = 0x2 };
// The caret's measures for the document's caret font; for the active document the program's
// caret bitmap is drawn too: black where the window's pixels stay, the complement of a colour
// where exclusive or over white shows that colour.
TCaretMetrics PaintCaretBitmap(const TDoc& doc, const TTextCursorOptions& options, uint32_t flags);
const platform::TBitmap& CaretBitmap();

// Set and on, as the caret and the mouse pointers show it.
bool IsItalic(const TCharProps& attrs);

// The caret font from the attributes at the caret (with a selection) or the typing attributes,
// and the caret bitmap for it.
void UpdateCaretShape(TDoc& doc);
// The caret bitmap's top-left in document pixels from the caret's line; nothing while the line
// is not placed.
void ComputeCaretPoint(TDoc& doc);
// The caret with room around it, document pixels.
TRect GetCaretRect(const TDoc& doc);
bool IsCaretOnScreen(const TDoc& doc);
// Combines the caret bitmap with the canvas at the caret; areaOrigin is the document area's
// top-left on the canvas. Drawing twice removes it.
void InvertCaret(const TDoc& doc, platform::TCanvas& canvas, TPoint areaOrigin);

// Lays the position's paragraph out (opening collapsed headings that hide it, paginating in
// growing steps) and fills in its page and line.
void LocatePosition(TDoc& doc, TTextPos& pos);
// Places the caret and refreshes typing attributes, caret shape, point and view.
void SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t flags);
