#pragma once
// The full-list preview: while the mouse rests on an item of a registered source
// (controls/HoverPreviewSources) a small "Full preview" button appears at it (moved and shown by
// the idle pass), and its click opens the large preview, a borderless window kept inside the work
// area that closes when it loses the focus or its source's control goes. Both belong to the
// source's window, so that a modal dialog holding the source does not block them.

#include <QPointer>
#include <QWidget>

#include "controls/HoverPreviewSources.h"
#include "platform/Geometry.h"
#include "platform/ui/CustomControl.h"

// The full preview's place: (left, top) = the preview position less one and less the vertical
// offset, the rectangle's size plus two; then moved inside the work area.
platform::TRect FullPreviewRect(const THoverHit& hit);
platform::TRect KeptInside(const platform::TRect& rect, const platform::TRect& area);

// The large preview window.
class TFullListPreviewForm final : public platform::ui::TCustomControl {
 public:
  TFullListPreviewForm(QWidget* owner, THoverPreviewSource source, const TItemDescription& item);

 protected:
  void PaintWindow(platform::TCanvas& canvas, const platform::TRegion& updateRegion) override;
  void focusOutEvent(QFocusEvent* event) override;
  bool event(QEvent* event) override;

 private:
  THoverPreviewSource m_source;
  TItemDescription m_item;
  bool m_activated = false;
};

// The main window's hover button and open preview.
class THoverPreviews {
 public:
  ~THoverPreviews();
  // The idle job: the button follows the item under the mouse; hidden when no source claims it.
  void UpdateButton();
  // The button's click.
  void ShowFullPreview();

  QWidget* Button() const { return m_button; }
  TFullListPreviewForm* Preview() const;

 private:
  // Goes with the window it belongs to.
  QPointer<QWidget> m_button;
  const QWidget* m_buttonControl = nullptr;
  THoverHit m_hit;
};
