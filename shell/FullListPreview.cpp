/*
 * Finds the item under the mouse among the hover sources, puts a small button at it and, on a
 * click, opens a larger window that the same source paints. UpdateButton is meant to run
 * repeatedly; a pass that finds an item stores its control and hit, and ShowFullPreview works from
 * these, since the mouse is on the button by then. The open preview is held in the weak pointer
 * g_preview, and while that is set UpdateButton leaves everything as it is.
 */
#include "shell/FullListPreview.h"

#include <QApplication>
#include <QCursor>
#include <QPointer>

#include <algorithm>

#include "controls/CommandBarButton.h"
#include "controls/CommandBarMetrics.h"
#include "controls/InterfaceColors.h"
#include "controls/ToolbarImages.h"
#include "platform/Screen.h"
#include "platform/ui/Capture.h"
#include "platform/ui/HintManager.h"

namespace {

constexpr int32_t kFullPreviewImage = 1000000024;
constexpr int kButtonSize = 26;
constexpr int kImageWidth = 20;

// The one open preview; cleared when it goes.
QPointer<TFullListPreviewForm> g_preview;

bool Inside(const QWidget* widget, const QWidget* container) {
  for (; widget != nullptr; widget = widget->parentWidget())
    if (widget == container) return true;
  return false;
}

// A frameless window shown without taking the focus, framed in the window-frame colour.
class TButtonForm final : public QWidget {
 public:
  explicit TButtonForm(QWidget* owner) : QWidget(owner, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowDoesNotAcceptFocus) {
    setAttribute(Qt::WA_ShowWithoutActivating);
    setFocusPolicy(Qt::NoFocus);
  }
};

}  // namespace

// Example: d[1] to d[4] of 0, 0, 200, 300, d[5] of 40 and a preview position of (500, 400) give
// left 499, top 400 - 40 - 1 = 359 and a size of 202 x 302, one extra pixel on each side.
platform::TRect FullPreviewRect(const THoverHit& hit) {
  const TItemDescription& d = hit.item;
  return platform::BoundsRect(hit.previewPosition.x - 1, hit.previewPosition.y - d[5] - 1, d[3] - d[1] + 2, d[4] - d[2] + 2);
}

// Moves the rectangle without resizing it. One from 499 to 701 in an area ending at 600 starts at
// 600 - 202 = 398; only when the right or bottom edge is not crossed is the left or top checked.
platform::TRect KeptInside(const platform::TRect& rect, const platform::TRect& area) {
  int32_t left = rect.right > area.right ? area.right - rect.Width() : std::max(rect.left, area.left);
  int32_t top = rect.bottom > area.bottom ? area.bottom - rect.Height() : std::max(rect.top, area.top);
  return platform::BoundsRect(left, top, rect.Width(), rect.Height());
}

TFullListPreviewForm::TFullListPreviewForm(QWidget* owner, THoverPreviewSource source, const TItemDescription& item)
    : TCustomControl(owner), m_source(std::move(source)), m_item(item) {
  setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
  // Closing deletes the window, which empties g_preview and lets UpdateButton work again.
  setAttribute(Qt::WA_DeleteOnClose);
  setFocusPolicy(Qt::StrongFocus);
  // The copied source still refers to the control, so the preview closes when that is destroyed.
  // With this as the context, Qt drops the connection if the preview goes first.
  if (m_source.control) connect(m_source.control, &QObject::destroyed, this, &QWidget::close);
}

void TFullListPreviewForm::PaintWindow(platform::TCanvas& canvas, const platform::TRegion& /*updateRegion*/) {
  canvas.FillRect({0, 0, width(), height()}, InterfaceColors().window);
  if (m_source.paint) m_source.paint(canvas, m_item);
  // Drawn last, so that the frame lies over whatever the source painted at the edges.
  canvas.FrameRect({0, 0, width(), height()}, InterfaceColors().grayText);
}

void TFullListPreviewForm::focusOutEvent(QFocusEvent* event) {
  TCustomControl::focusOutEvent(event);
  // A focus change before the window was ever active does not close it while it is still being
  // shown.
  if (m_activated) close();
}

bool TFullListPreviewForm::event(QEvent* event) {
  // Only a preview that had become the active window closes when it stops being one.
  if (event->type() == QEvent::WindowActivate) m_activated = true;
  if (event->type() == QEvent::WindowDeactivate && m_activated) close();
  return TCustomControl::event(event);
}

THoverPreviews::~THoverPreviews() {
  if (g_preview) g_preview->close();
}

TFullListPreviewForm* THoverPreviews::Preview() const { return g_preview.data(); }

void THoverPreviews::UpdateButton() {
  // While the mouse is captured or a preview is open, the button is neither moved nor hidden.
  if (platform::ui::IsCaptureHeld() || g_preview) return;
  const QPoint mouse = QCursor::pos();
  const QWidget* under = QApplication::widgetAt(mouse);
  const std::vector<THoverPreviewSource>& sources = HoverPreviewSources();
  // Asked from the last entry to the first, so where two sources claim the same spot the later one
  // wins.
  for (auto it = sources.rbegin(); it != sources.rend(); ++it) {
    // The button covers part of the item, so over it no source would match; without this return it
    // would vanish from under the mouse.
    if (m_button && Inside(under, m_button)) return;
    THoverHit hit;
    // widgetAt gives the topmost widget, so a control covered by another does not match here. The
    // hit test receives screen coordinates.
    if (!Inside(under, it->control) || !it->hitTest || !it->hitTest({mouse.x(), mouse.y()}, hit)) continue;
    QWidget* owner = it->control->window();
    // The flags are passed again because setParent without them would turn the tool window into an
    // embedded child. Reparenting also hides it, which the isHidden test below makes good.
    if (m_button && m_button->parentWidget() != owner) m_button->setParent(owner, m_button->windowFlags());
    if (!m_button) {
      m_button = new TButtonForm(owner);
      // A square of 26 design pixels of the same parity as the 20-pixel image.
      int size = ScaleToScreen(kButtonSize);
      const int imageWidth = ScaleToScreen(kImageWidth);
      // Equal parity lets the image sit in the exact centre: at a scale of 1.5 the sizes are 39
      // and 30, so 39 becomes 40 and leaves 5 on each side.
      if ((size - imageWidth) % 2 != 0) ++size;
      m_button->setFixedSize(size, size);
      auto* image = new TCommandBarButton(m_button);
      image->Tag = kFullPreviewImage;
      image->ImageIndex = std::max(0, GetCommandImageIndex(kFullPreviewImage));
      image->ImageWidth = image->ImageHeight = imageWidth;
      image->setGeometry(1, 1, size - 2, size - 2);
      image->setFocusPolicy(Qt::NoFocus);
      image->OnClick = [this](TCommandBarButton&) { ShowFullPreview(); };
      platform::ui::SetHintHandler(image, [](platform::ui::THintInfo& info) {
        info.text = u"Full preview";
        return platform::ui::THintAnswer::Show;
      });
    }
    // The control's pointer is kept only as a key for looking up the source at the click and is
    // not dereferenced here, as the control may be gone by then.
    m_buttonControl = it->control;
    m_hit = hit;
    // Skipped when the button already stands there, so repeated passes over one item do not move
    // or show it again.
    if (m_button->isHidden() || m_button->x() != hit.buttonPosition.x || m_button->y() != hit.buttonPosition.y) {
      m_button->move(hit.buttonPosition.x, hit.buttonPosition.y);
      m_button->show();
    }
    return;
  }
  if (m_button && m_button->isVisible()) m_button->hide();
}

void THoverPreviews::ShowFullPreview() {
  // The source may have gone since the button was placed.
  const THoverPreviewSource* source = FindHoverPreviewSource(m_buttonControl);
  if (source == nullptr) {
    m_buttonControl = nullptr;
    if (m_button) m_button->hide();
    return;
  }
  const platform::TScreenRect area = platform::WorkArea();
  const platform::TRect rect =
      KeptInside(FullPreviewRect(m_hit), platform::BoundsRect(area.left, area.top, area.width, area.height));
  auto* preview = new TFullListPreviewForm(source->control->window(), *source, m_hit.item);
  preview->setGeometry(rect.left, rect.top, rect.Width(), rect.Height());
  g_preview = preview;
  preview->show();
  preview->activateWindow();
  preview->setFocus();
  // Hidden once the preview has the activation, so that the hiding hands it to nobody else.
  if (m_button) m_button->hide();
}
