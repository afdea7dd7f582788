/*
 * Measures a row's text off screen and, when the list is too narrow for it, lays a popup over the
 * row with a child control that paints the text in full. Measuring and painting use the same font,
 * so the measured width holds for what is drawn. The popup does not follow the list: its place is
 * worked out anew at each ShowForRow call.
 */
#include "panels/BoardListHint.h"

#include <algorithm>

#include "platform/Bitmap.h"
#include "platform/PainterCanvas.h"
#include "platform/Screen.h"
#include "platform/SystemColors.h"
#include "platform/ui/CustomControl.h"
#include "platform/ui/ListBox.h"
#include "platform/ui/SystemFonts.h"

namespace {

// The hint starts this far left of the list and one pixel above the row, so that its text lies
// on the row's.
constexpr int kLeftOutside = 2;
constexpr int kRightMargin = 4;
constexpr int kFitsMargin = 6;

platform::TCanvasFont RowFont() {
  platform::TCanvasFont font;
  font.face = platform::ui::SystemFontFace(platform::ui::TSystemFont::Caption);
  font.color = platform::SystemColor(platform::TSystemColor::InfoText);
  return font;
}

// The canvas needs a bitmap to measure on, and one pixel is enough. On failure the width is 0,
// which normally leaves the hint hidden.
int TextWidth(const std::u16string& text) {
  platform::TBitmap scratch;
  if (!scratch.SetSize(1, 1, platform::TPixelFormat::Bits32)) return 0;
  platform::TPainterCanvas canvas(scratch);
  canvas.SetFont(RowFont());
  return canvas.TextExtent(text).width;
}

}  // namespace

class TBoardListHintText : public platform::ui::TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  // Set by ShowForRow before each repaint; the offsets are relative to the hint's own corner.
  std::u16string text;
  int textLeft = 0;
  int textTop = 0;

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion&) override {
    const uint32_t background = platform::SystemColor(platform::TSystemColor::InfoBackground);
    canvas.FillRect({0, 0, width(), height()}, background);
    canvas.FrameRect({0, 0, width(), height()}, platform::SystemColor(platform::TSystemColor::InfoText));
    canvas.SetFont(RowFont());
    canvas.SetTextBackground(false, background);
    canvas.TextOut(textLeft, textTop, text);
  }
};

TBoardListHint::TBoardListHint(QWidget* owner) : TNonActivatingPopup(owner), m_text(new TBoardListHintText(this)) {}

void TBoardListHint::ShowForRow(platform::ui::TListBox& list, int row, const std::u16string& text, platform::TPoint textAt) {
  const int width = TextWidth(text);
  // In a list 200 pixels wide, a text of 193 hides the hint (199 < 200) and one of 194 shows it.
  if (row < 0 || width + kFitsMargin < list.viewport()->width()) {
    hide();
    return;
  }
  const int itemHeight = std::max(1, list.ItemHeight());
  // Rows count from the first visible one: row 12 with row 10 on top and a height of 16 lies at y
  // 32.
  const QPoint origin = list.viewport()->mapToGlobal(QPoint(0, (row - list.TopIndex()) * itemHeight));
  platform::TRect rect = platform::BoundsRect(origin.x() - kLeftOutside, origin.y() - 1,
                                              kLeftOutside + textAt.x + width + kRightMargin, itemHeight + 2);
  // Moved left rather than past the right edge of the row's monitor.
  for (const platform::TScreenRect& monitor : platform::MonitorRects()) {
    const bool onIt = origin.x() >= monitor.left && origin.x() < monitor.left + monitor.width &&
                      origin.y() >= monitor.top && origin.y() < monitor.top + monitor.height;
    const int right = monitor.left + monitor.width;
    // The width is kept, so a hint wider than the monitor runs past its left edge instead.
    if (onIt && rect.right > right) rect = platform::BoundsRect(right - rect.Width(), rect.top, rect.Width(), rect.Height());
  }
  m_text->text = text;
  // Adds back what the window was moved by, so the text lands where the list draws it.
  m_text->textLeft = kLeftOutside + textAt.x;
  m_text->textTop = 1 + textAt.y;
  setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  m_text->setGeometry(0, 0, rect.Width(), rect.Height());
  // A hint already on screen has been moved by setGeometry.
  if (!isVisible()) ShowAt({rect.left, rect.top});
  // The next row's text may need a window of the same size, which would not repaint by itself.
  m_text->InvalidateAll();
}

const std::u16string& TBoardListHint::Text() const { return m_text->text; }
