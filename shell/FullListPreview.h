#pragma once
// The full-list preview: dialogs whose list items have larger previews register a source with
// the main window; while the mouse rests on such an item a small "Full preview" button appears at
// it (moved and shown by the idle pass), and its click opens the large preview, a borderless
// window kept inside the work area that closes when it loses the focus.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <QWidget>

#include "platform/Geometry.h"
#include "platform/ui/CustomControl.h"

class TCommandBarButton;

// What a source's hit test fills and its paint call reads back: [1] to [4] the item's preview
// rectangle (left, top, right, bottom), [5] a vertical offset; [0] and [6] are the source's own.
using TItemDescription = std::array<int32_t, 7>;

struct THoverHit {
  platform::TPoint buttonPosition;   // screen pixels
  platform::TPoint previewPosition;  // screen pixels
  TItemDescription item{};
};

struct THoverPreviewSource {
  QWidget* control = nullptr;
  // (mouse position on the screen, out hit) → the item under the mouse has a full preview.
  std::function<bool(platform::TPoint, THoverHit&)> hitTest;
  // Draws the item's full preview on the form.
  std::function<void(platform::TCanvas&, const TItemDescription&)> paint;
};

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

// The main window's registered sources, the hover button and the open preview.
class THoverPreviews {
 public:
  explicit THoverPreviews(QWidget* owner) : m_owner(owner) {}
  ~THoverPreviews();
  void Add(const THoverPreviewSource& source) { m_sources.push_back(source); }
  void Remove(const QWidget* control);

  // The idle job: the button follows the item under the mouse; hidden when no source claims it.
  void UpdateButton();
  // The button's click.
  void ShowFullPreview();

  QWidget* Button() const { return m_button; }
  TFullListPreviewForm* Preview() const;

 private:
  QWidget* m_owner;
  std::vector<THoverPreviewSource> m_sources;
  QWidget* m_button = nullptr;
  TCommandBarButton* m_image = nullptr;
  THoverPreviewSource m_buttonSource;
  THoverHit m_hit;
};
