// Feedback shapes of the document window's drags.

#include "editor/DragPainters.h"

#include <cmath>

TProportionalSize ProportionalOutlineSize(int32_t width, int32_t height, float ratio) {
  TProportionalSize size;
  size.width = static_cast<int32_t>(std::nearbyint(static_cast<double>(height) * ratio));
  size.height = ratio != 0 ? static_cast<int32_t>(std::nearbyint(static_cast<double>(width) / ratio)) : height;
  size.currentRatio = height != 0 ? static_cast<float>(width) / static_cast<float>(height) : 0.0f;
  return size;
}

TDocForm::TDragFeedback PictureResizeOutline(const TDocForm& form, const platform::TRect& documentRect) {
  const platform::TPoint topLeft = form.DocumentToWindow({documentRect.left, documentRect.top});
  const platform::TPoint bottomRight = form.DocumentToWindow({documentRect.right, documentRect.bottom});
  return {TDocForm::TFeedbackKind::FocusRect, {topLeft.x, topLeft.y, bottomRight.x, bottomRight.y}};
}

platform::TRect DraggedTableRect(const platform::TRect& table, TTableDragKind kind, platform::TPoint grab,
                                 platform::TPoint current) {
  platform::TRect rect = table;
  const int32_t dx = current.x - grab.x;
  rect.right += dx;
  if (kind == TTableDragKind::Move) rect.left += dx;
  if (kind == TTableDragKind::Resize) rect.bottom = current.y + (table.bottom - grab.y);
  return rect;
}

TDocForm::TDragFeedback TableDragOutline(const TDocForm& form, const platform::TRect& documentRect) {
  TDocForm::TDragFeedback outline = PictureResizeOutline(form, documentRect);
  outline.rect = {outline.rect.left - 2, outline.rect.top - 2, outline.rect.right + 2, outline.rect.bottom + 2};
  return outline;
}

TDocForm::TDragFeedback TableBorderGuide(const TDocArea& area, int32_t position, bool horizontal) {
  if (horizontal) return {TDocForm::TFeedbackKind::DottedLine, {area.left, position, area.right, position + 1}, false};
  return {TDocForm::TFeedbackKind::DottedLine, {position, area.top, position + 1, area.bottom}, true};
}
