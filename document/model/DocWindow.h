#pragma once
// What a document asks of the window that shows it: its client area, the caret, scrolling,
// rulers and repainting. The editor's document window implements it and installs the factory
// that CreateDocument uses; tests install a fake window.

#include <cstdint>
#include <functional>
#include <memory>

#include "document/model/LayoutServices.h"

class TDoc;

class TDocWindow {
 public:
  virtual ~TDocWindow();

  // The client rectangle left for the text, in pixels (rulers and scroll bars arranged first).
  virtual TRect ArrangeControls() = 0;
  virtual bool HasFocus() const = 0;
  // Hides the caret when it is shown (before scrolling).
  virtual void HideCaret() = 0;
  // Whether the window wants its caret recreated after an operation.
  virtual bool CaretNeedsUpdate() const = 0;
  // Recreates the caret bitmap, places it at the caret position and schedules it to be shown.
  virtual void UpdateCaret() = 0;
  // Moves the shown contents by (dx, dy) pixels and invalidates the uncovered part.
  virtual void ScrollContents(int32_t dx, int32_t dy) = 0;
  // Paints the invalid part now.
  virtual void UpdateNow() = 0;
  // Repaints the whole window.
  virtual void RepaintAll() = 0;
  // Sets both scroll bars without triggering their scroll events.
  virtual void SetScrollBarPositions(int32_t x, int32_t y) = 0;
  virtual void UpdateRulers() = 0;
  // Empties the cached layout of both rulers so that they are rebuilt at the next paint.
  virtual void ResetRulerCaches() = 0;
  // Arranges rulers, scroll bars and panes for the view mode, re-applies the zoom, updates the caret.
  virtual void UpdateLayout() = 0;
  // The bits of the current mouse interaction.
  virtual uint32_t InteractionState() const = 0;
  // Forgets the page and hit information kept under the mouse between moves.
  virtual void ForgetHitTestCache() = 0;
  // Makes the window the active document window.
  virtual void Activate() = 0;

  // ---- Page arrangement and painting; the defaults serve a window that shows nothing.
  // The height of the monitor that shows the window, pixels.
  virtual int32_t MonitorHeight() const;
  // The scroll bars' ranges (the document's size) and page sizes, pixels.
  virtual void SetScrollBarPages(int32_t /*width*/, int32_t /*pageWidth*/, int32_t /*height*/, int32_t /*pageHeight*/) {}
  // Copies the rectangle (window pixels) of the shared off-screen bitmap onto the window.
  virtual void ShowBitmapRect(const TRect& /*rect*/) {}
};

// Makes the window of a new document.
using TDocWindowFactory = std::function<std::unique_ptr<TDocWindow>(TDoc&)>;
// Installs the factory (empty: documents are made without windows) and returns the previous one.
TDocWindowFactory SetDocWindowFactory(TDocWindowFactory factory);
const TDocWindowFactory& DocWindowFactory();
