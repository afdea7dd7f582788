/*
 * Draws by inverting what lies below, and takes a shape away by leaving it out of the next
 * repaint. The public functions drop empty input, build a TShape and toggle it in the overlay of
 * the window's top level, which is made on first use. Toggling only edits the list and asks for an
 * update; the pixels change in the overlay's paintEvent, which goes through the whole list. Shapes
 * stay in their owner's coordinates and are mapped at each paint, so they follow an owner that
 * moves inside its top level.
 */
#include "platform/ui/Overlay.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <set>
#include <vector>

#include "platform/QtBitmap.h"

namespace platform::ui {
namespace {

enum class TShapeKind { FocusRect, DottedLine, InvertedRect, XorBitmap };

struct TShape {
  TShapeKind kind;
  QPointer<QWidget> owner;
  TRect rect;  // owner coordinates; for a line its pixels, for a bitmap its cell
  bool vertical = false;
  std::shared_ptr<const TBitmap> bitmap;

  // The bitmap is compared by pointer: erasing an XOR bitmap takes the same shared object, and an
  // equal copy would be added as a second shape. A line of length 1 has the same rectangle in both
  // directions, so the direction is compared too.
  bool SameAs(const TShape& other) const {
    return kind == other.kind && owner == other.owner && rect == other.rect && vertical == other.vertical &&
           bitmap == other.bitmap;
  }
};

// The raster operation ignores the source, so the fill colour has no effect. Inverting a pixel
// twice restores it, so overlapping shapes cancel where they cross.
void InvertPixels(QPainter& painter, const QRect& rect) {
  painter.setCompositionMode(QPainter::RasterOp_NotDestination);
  painter.fillRect(rect, Qt::black);
}

// The shapes over one top-level window: a transparent child above all others that composes them
// whenever anything below repaints.
class TOverlayWidget : public QWidget {
 public:
  explicit TOverlayWidget(QWidget* topLevel) : QWidget(topLevel) {
    setObjectName(QStringLiteral("corvanta_overlay"));
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    setGeometry(topLevel->rect());
    topLevel->installEventFilter(this);
    // A child made after its parent is already visible stays hidden until it is shown.
    show();
  }

  void Toggle(const TShape& shape) {
    const auto same = std::find_if(m_shapes.begin(), m_shapes.end(), [&](const TShape& s) { return s.SameAs(shape); });
    if (same != m_shapes.end()) {
      m_shapes.erase(same);
    } else {
      m_shapes.push_back(shape);
      // One connection per owner is enough, however often its shapes come and go. The entry stays
      // when a shape is erased and goes in DropShapesOf, so a later widget at the same address is
      // connected anew.
      if (m_watched.insert(shape.owner.data()).second) {
        QObject* owner = shape.owner.data();
        connect(owner, &QObject::destroyed, this, [this, owner] { DropShapesOf(owner); });
      }
    }
    // Windows made after the overlay must not cover it.
    raise();
    update(Bounds(shape));
  }

  int Count() const { return static_cast<int>(m_shapes.size()); }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override {
    // The overlay is in no layout, so it has to follow the window's size itself. The filter only
    // looks on: returning false lets the window handle its events as usual.
    if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
    if (watched == parent() && event->type() == QEvent::ChildAdded) raise();
    return false;
  }

  void paintEvent(QPaintEvent* event) override {
    QPainter painter(this);
    for (const TShape& shape : m_shapes) {
      // Shapes of a hidden owner stay in the list and show again with it.
      if (!shape.owner || !shape.owner->isVisible()) continue;
      const QPoint origin = shape.owner->mapTo(parentWidget(), QPoint(0, 0));
      painter.save();
      // Set before the translation, because the event's region and the owner's rectangle are both
      // in overlay coordinates here.
      painter.setClipRegion(event->region().intersected(QRect(origin, shape.owner->size())));
      painter.translate(origin);
      Draw(painter, shape);
      painter.restore();
    }
  }

 private:
  static void Draw(QPainter& painter, const TShape& shape) {
    const TRect& r = shape.rect;
    switch (shape.kind) {
      case TShapeKind::InvertedRect:
        InvertPixels(painter, QRect(r.left, r.top, r.Width(), r.Height()));
        return;
      case TShapeKind::FocusRect:
        ForEachFocusRectDot(r, [&](int32_t x, int32_t y) { InvertPixels(painter, QRect(x, y, 1, 1)); });
        return;
      case TShapeKind::DottedLine: {
        const int length = shape.vertical ? r.Height() : r.Width();
        for (int along = 0; along < length; ++along) {
          // The pattern counts from the line's start, not from the window: a length of 12 gives
          // dots at 0, 2, 4, 8 and 10.
          const int phase = along % 8;
          if (phase != 0 && phase != 2 && phase != 4) continue;
          InvertPixels(painter, shape.vertical ? QRect(r.left, r.top + along, 1, 1) : QRect(r.left + along, r.top, 1, 1));
        }
        return;
      }
      case TShapeKind::XorBitmap: {
        // Under exclusive or, black pixels leave what is below unchanged and white ones invert it.
        const QImage pixels = BitmapImageView(*shape.bitmap).convertToFormat(QImage::Format_RGB32);
        painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
        painter.drawImage(QPoint(r.left, r.top), pixels);
        return;
      }
    }
  }

  QRect Bounds(const TShape& shape) const {
    if (!shape.owner) return rect();
    const QPoint origin = shape.owner->mapTo(parentWidget(), QPoint(0, 0));
    return QRect(origin.x() + shape.rect.left, origin.y() + shape.rect.top, shape.rect.Width(), shape.rect.Height());
  }

  // The owner's pointer may still be set while it is being destroyed.
  void DropShapesOf(QObject* owner) {
    std::erase_if(m_shapes, [owner](const TShape& s) { return !s.owner || s.owner.data() == owner; });
    m_watched.erase(owner);
    update();
  }

  std::vector<TShape> m_shapes;
  std::set<QObject*> m_watched;
};

TOverlayWidget* OverlayOf(QWidget* window, bool create) {
  if (!window) return nullptr;
  QWidget* topLevel = window->window();
  // Direct children only, since a dialog owned by this window is its child as well and may have an
  // overlay of its own. TOverlayWidget declares no meta-object, so the name is what tells it from
  // other widgets; it must match the one set in the constructor.
  auto* overlay = topLevel->findChild<TOverlayWidget*>(QStringLiteral("corvanta_overlay"), Qt::FindDirectChildrenOnly);
  if (!overlay && create) overlay = new TOverlayWidget(topLevel);
  return overlay;
}

void Toggle(QWidget* window, TShapeKind kind, const TRect& rect, bool vertical = false,
            std::shared_ptr<const TBitmap> bitmap = nullptr) {
  if (!window) return;
  OverlayOf(window, true)->Toggle(TShape{kind, window, rect, vertical, std::move(bitmap)});
}

}  // namespace

void DrawFocusRect(QWidget* window, const TRect& rect) {
  if (!rect.IsEmpty()) Toggle(window, TShapeKind::FocusRect, rect);
}

void DrawDottedLine(QWidget* window, TPoint start, int length, bool vertical) {
  if (length <= 0) return;
  const TRect pixels = vertical ? BoundsRect(start.x, start.y, 1, length) : BoundsRect(start.x, start.y, length, 1);
  Toggle(window, TShapeKind::DottedLine, pixels, vertical);
}

void InvertRect(QWidget* window, const TRect& rect) {
  if (!rect.IsEmpty()) Toggle(window, TShapeKind::InvertedRect, rect);
}

void XorBitmap(QWidget* window, TPoint topLeft, std::shared_ptr<const TBitmap> bitmap) {
  if (!bitmap || bitmap->IsEmpty()) return;
  // Measured before the pointer is moved away in the call below.
  const TRect cell = BoundsRect(topLeft.x, topLeft.y, bitmap->Width(), bitmap->Height());
  Toggle(window, TShapeKind::XorBitmap, cell, false, std::move(bitmap));
}

// Asking does not create an overlay. The count covers the shapes of all windows in the same top
// level, hidden owners included.
int OverlayShapeCount(QWidget* window) {
  const TOverlayWidget* overlay = OverlayOf(window, false);
  return overlay ? overlay->Count() : 0;
}

}  // namespace platform::ui
