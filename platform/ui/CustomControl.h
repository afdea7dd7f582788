#pragma once
// TCustomControl: the base of owner-drawn controls. Painting draws the update region through the
// canvas into the shared off-screen bitmap and copies that region to the window without erasing
// it first, so nothing flickers. It answers cancel mode and capture changes, and hands
// input-method commits over as one text.

#include <QWidget>
#include <string>

#include "platform/Canvas.h"
#include "platform/Geometry.h"
#include "platform/Region.h"
#include "platform/ui/Capture.h"

namespace platform::ui {

class TCustomControl : public QWidget, public TCaptureClient {
 public:
  explicit TCustomControl(QWidget* parent = nullptr);

  // Repaints the rectangle (client pixels) at the next paint, the rest of the window as it is.
  void Invalidate(const TRect& rect);
  void InvalidateAll();

 protected:
  // Paints the update region (client pixels) on the canvas, whose origin is the client origin
  // and whose clipping is that region.
  virtual void PaintWindow(TCanvas& canvas, const TRegion& updateRegion) = 0;
  // A finished input-method composition.
  virtual void InputText(const std::u16string& text) { (void)text; }
  // Where the text cursor is, for placing the input method's window; empty when there is none.
  virtual TRect InputCursorRect() const;

  void paintEvent(QPaintEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  QVariant inputMethodQuery(Qt::InputMethodQuery query) const override;
};

}  // namespace platform::ui
