// Drag feedback of the document window: the outlines a drag shows are inverted over the window
// and remembered, so that each is erased by drawing it again and a cancel erases them all.

#include <algorithm>

#include "editor/DocForm.h"
#include "platform/ui/Overlay.h"

void TDocForm::ToggleDragFeedback(const TDragFeedback& feedback) {
  QWidget* window = Widget();
  if (!window) return;
  switch (feedback.kind) {
    case TFeedbackKind::FocusRect:
      platform::ui::DrawFocusRect(window, feedback.rect);
      break;
    case TFeedbackKind::DottedLine:
      platform::ui::DrawDottedLine(window, {feedback.rect.left, feedback.rect.top},
                                   feedback.vertical ? feedback.rect.Height() : feedback.rect.Width(), feedback.vertical);
      break;
    case TFeedbackKind::InvertedRect:
      platform::ui::InvertRect(window, feedback.rect);
      break;
    case TFeedbackKind::XorBitmap:
      platform::ui::XorBitmap(window, {feedback.rect.left, feedback.rect.top}, feedback.bitmap);
      break;
  }
  const auto shown = std::find(m_dragFeedback.begin(), m_dragFeedback.end(), feedback);
  if (shown != m_dragFeedback.end()) m_dragFeedback.erase(shown);
  else m_dragFeedback.push_back(feedback);
}

void TDocForm::EraseDragFeedback() {
  // Newest first, the way they were drawn over each other.
  while (!m_dragFeedback.empty()) ToggleDragFeedback(m_dragFeedback.back());
  Flags &= ~kInvertedCaret;
}
