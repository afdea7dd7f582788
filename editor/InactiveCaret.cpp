/*
 * Draws a caret by inverting a rectangle of the window, and erases it by inverting the same
 * rectangle again. The map of shown carets ties the two together: ShowInactiveCaret does nothing
 * for a window already in it, since a second inversion would erase the caret, and
 * HideInactiveCaret does nothing for a window not in it.
 */
#include "editor/InactiveCaret.h"

#include <QWidget>
#include <algorithm>
#include <map>

#include "document/model/CaretState.h"
#include "document/model/Document.h"
#include "document/model/SelectionFragments.h"
#include "editor/DocForm.h"
#include "platform/ui/Overlay.h"

namespace {

struct TShownCaret {
  platform::TRect rect;  // drawing it again erases it
  QMetaObject::Connection windowGone;
};

std::map<const QWidget*, TShownCaret>& Shown() {
  static std::map<const QWidget*, TShownCaret> shown;
  return shown;
}

}  // namespace

void ShowInactiveCaret(TDocForm& form) {
  QWidget* window = form.Widget();
  // A selection shows itself; the focused window has its own caret.
  if (!window || !form.CanEdit() || Shown().contains(window) || HasSelection(*form.Doc)) return;
  // Both tests are needed: a form that has the focus within an inactive window still gets the
  // drawn caret.
  if (form.HasFocus() && window->isActiveWindow()) return;
  const TDoc& doc = *form.Doc;
  const TCaretMetrics& metrics = doc.caretState.metrics;
  const platform::TPoint at = form.DocumentToWindow({doc.caretState.x + metrics.xOffset, doc.caretState.y + metrics.yOffset});
  const platform::TRect rect{at.x, at.y, at.x + std::max(1, metrics.width), at.y + std::max(1, metrics.height)};
  platform::ui::InvertRect(window, rect);
  // A window that goes takes its drawing with it.
  Shown()[window] = {rect, QObject::connect(window, &QObject::destroyed, [window] { Shown().erase(window); })};
}

void HideInactiveCaret(TDocForm& form) {
  QWidget* window = form.Widget();
  const auto shown = Shown().find(window);
  if (shown == Shown().end()) return;
  // The stored rectangle is used because the document's caret may have moved since.
  platform::ui::InvertRect(window, shown->second.rect);
  // Otherwise each show and hide would leave another connection on the window.
  QObject::disconnect(shown->second.windowGone);
  Shown().erase(shown);
}

bool InactiveCaretShown(const TDocForm& form) { return Shown().contains(form.Widget()); }
