/*
 * Implements a pixel set on top of QRegion, which sits behind m_impl so that the header needs no
 * Qt includes. Rectangles and points are converted on the way in and out, and the set operations
 * are left to QRegion. Polygons become regions directly, or are first cut to a rectangle by four
 * passes of CutByEdge. Each constructor allocates an implementation and moves swap them, so the
 * methods use m_impl without a null check.
 */
#include "platform/Region.h"

#include <cmath>
#include <vector>

#include <QPolygon>
#include <QRegion>

namespace platform {

struct TRegion::TImpl {
  QRegion region;
};

namespace {

QRect ToQRect(const TRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

// QRect::right() is left + width - 1, the last pixel inside, whereas TRect's right and bottom lie
// one past it. Adding the width keeps that: a QRect at 0 of width 10 gives right = 10, not 9.
TRect FromQRect(const QRect& rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

struct TPointF {
  double x;
  double y;
};

// The polygon's part on the inner side of one edge of a rectangle (Sutherland-Hodgman). The cut
// replaces what lies outside by a run along the edge, which leaves the winding number of every
// point inside unchanged, so both fill rules keep their meaning there.
template <typename TInside, typename TCrossing>
std::vector<TPointF> CutByEdge(const std::vector<TPointF>& points, TInside inside, TCrossing crossing) {
  std::vector<TPointF> kept;
  if (points.empty()) return kept;
  kept.reserve(points.size() + 4);
  // Starting from the last point makes the closing edge, last to first, go through the same test
  // as the others.
  TPointF previous = points.back();
  for (const TPointF& point : points) {
    const bool in = inside(point);
    // A crossing is computed only when the two ends lie on different sides, so the divisor in atX
    // and atY is not zero. It goes in before the point itself to keep the outline in order.
    if (in != inside(previous)) kept.push_back(crossing(previous, point));
    if (in) kept.push_back(point);
    previous = point;
  }
  return kept;
}

std::vector<TPointF> CutToRect(std::span<const TPoint> points, double left, double top, double right, double bottom) {
  std::vector<TPointF> cut;
  cut.reserve(points.size());
  for (const TPoint& point : points) cut.push_back({double(point.x), double(point.y)});
  auto atX = [](double x) {
    // Linear interpolation along the edge: from 0,0 to 10,20 with x = 5, y is 0 + 20 * 5 / 10 =
    // 10.
    return [x](const TPointF& a, const TPointF& b) { return TPointF{x, a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x)}; };
  };
  auto atY = [](double y) {
    return [y](const TPointF& a, const TPointF& b) { return TPointF{a.x + (b.x - a.x) * (y - a.y) / (b.y - a.y), y}; };
  };
  // Each pass works on the result of the one before, so after four passes the outline lies within
  // all four sides.
  cut = CutByEdge(cut, [&](const TPointF& p) { return p.x >= left; }, atX(left));
  cut = CutByEdge(cut, [&](const TPointF& p) { return p.x <= right; }, atX(right));
  cut = CutByEdge(cut, [&](const TPointF& p) { return p.y >= top; }, atY(top));
  cut = CutByEdge(cut, [&](const TPointF& p) { return p.y <= bottom; }, atY(bottom));
  return cut;
}

}  // namespace

TRegion::TRegion() : m_impl(std::make_unique<TImpl>()) {}

TRegion::TRegion(const TRect& rect) : TRegion() {
  if (!rect.IsEmpty()) m_impl->region = QRegion(ToQRect(rect));
}

// Defined here because deleting a TImpl needs its complete type.
TRegion::~TRegion() = default;
TRegion::TRegion(const TRegion& other) : m_impl(std::make_unique<TImpl>(*other.m_impl)) {}

TRegion& TRegion::operator=(const TRegion& other) {
  if (this != &other) *m_impl = *other.m_impl;
  return *this;
}

// The source is left with the new, empty implementation and stays usable.
TRegion::TRegion(TRegion&& other) noexcept : m_impl(std::make_unique<TImpl>()) { std::swap(m_impl, other.m_impl); }

// The source receives this region's former pixels instead of becoming empty.
TRegion& TRegion::operator=(TRegion&& other) noexcept {
  std::swap(m_impl, other.m_impl);
  return *this;
}

TRegion TRegion::FromPolygon(std::span<const TPoint> points, TFillRule rule) {
  TRegion result;
  // Fewer than three points enclose no area.
  if (points.size() < 3) return result;
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& point : points) polygon.append(QPoint(point.x, point.y));
  result.m_impl->region = QRegion(polygon, rule == TFillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  return result;
}

TRegion TRegion::FromPolygon(std::span<const TPoint> points, TFillRule rule, const TRect& within) {
  TRegion result;
  if (points.size() < 3 || within.IsEmpty()) return result;
  // A pixel beyond the rectangle on every side, so the runs along the cut stay outside it.
  const std::vector<TPointF> cut =
      CutToRect(points, within.left - 1.0, within.top - 1.0, within.right + 1.0, within.bottom + 1.0);
  if (cut.size() < 3) return result;
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(cut.size()));
  for (const TPointF& point : cut)
    polygon.append(QPoint(static_cast<int>(std::lround(point.x)), static_cast<int>(std::lround(point.y))));
  result.m_impl->region = QRegion(polygon, rule == TFillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
  // Takes off the one-pixel margin of the cut, together with the runs along it.
  result.Intersect(within);
  return result;
}

bool TRegion::IsEmpty() const { return m_impl->region.isEmpty(); }

bool TRegion::Contains(TPoint point) const { return m_impl->region.contains(QPoint(point.x, point.y)); }

TRect TRegion::Bounds() const { return IsEmpty() ? TRect{} : FromQRect(m_impl->region.boundingRect()); }

std::vector<TRect> TRegion::Rects() const {
  std::vector<TRect> rects;
  for (const QRect& rect : m_impl->region) rects.push_back(FromQRect(rect));
  return rects;
}

void TRegion::Unite(const TRect& rect) {
  if (!rect.IsEmpty()) m_impl->region += ToQRect(rect);
}

void TRegion::Unite(const TRegion& other) { m_impl->region += other.m_impl->region; }

void TRegion::Subtract(const TRect& rect) {
  if (!rect.IsEmpty()) m_impl->region -= QRegion(ToQRect(rect));
}

// An empty rectangle has to clear the region here, while Unite and Subtract can simply ignore one.
void TRegion::Intersect(const TRect& rect) { m_impl->region &= rect.IsEmpty() ? QRegion() : QRegion(ToQRect(rect)); }

void TRegion::Intersect(const TRegion& other) { m_impl->region &= other.m_impl->region; }

void TRegion::Translate(int32_t dx, int32_t dy) { m_impl->region.translate(dx, dy); }

bool operator==(const TRegion& a, const TRegion& b) { return a.m_impl->region == b.m_impl->region; }

// The reference points into the region's own implementation, so it must not outlive the region.
const QRegion& TRegionAccess::Get(const TRegion& region) { return region.m_impl->region; }

TRegion TRegionAccess::Make(const QRegion& qregion) {
  TRegion region;
  region.m_impl->region = qregion;
  return region;
}

}  // namespace platform
