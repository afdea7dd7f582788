#include "platform/Region.h"

#include <QPolygon>
#include <QRegion>

namespace platform {

struct TRegion::TImpl {
  QRegion region;
};

namespace {

QRect ToQRect(const TRect& rect) { return QRect(rect.left, rect.top, rect.Width(), rect.Height()); }

TRect FromQRect(const QRect& rect) { return {rect.left(), rect.top(), rect.left() + rect.width(), rect.top() + rect.height()}; }

}  // namespace

TRegion::TRegion() : m_impl(std::make_unique<TImpl>()) {}

TRegion::TRegion(const TRect& rect) : TRegion() {
  if (!rect.IsEmpty()) m_impl->region = QRegion(ToQRect(rect));
}

TRegion::~TRegion() = default;
TRegion::TRegion(const TRegion& other) : m_impl(std::make_unique<TImpl>(*other.m_impl)) {}

TRegion& TRegion::operator=(const TRegion& other) {
  if (this != &other) *m_impl = *other.m_impl;
  return *this;
}

TRegion::TRegion(TRegion&& other) noexcept : m_impl(std::make_unique<TImpl>()) { std::swap(m_impl, other.m_impl); }

TRegion& TRegion::operator=(TRegion&& other) noexcept {
  std::swap(m_impl, other.m_impl);
  return *this;
}

TRegion TRegion::FromPolygon(std::span<const TPoint> points, TFillRule rule) {
  TRegion result;
  if (points.size() < 3) return result;
  QPolygon polygon;
  polygon.reserve(static_cast<qsizetype>(points.size()));
  for (const TPoint& point : points) polygon.append(QPoint(point.x, point.y));
  result.m_impl->region = QRegion(polygon, rule == TFillRule::Winding ? Qt::WindingFill : Qt::OddEvenFill);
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

void TRegion::Intersect(const TRect& rect) { m_impl->region &= rect.IsEmpty() ? QRegion() : QRegion(ToQRect(rect)); }

void TRegion::Intersect(const TRegion& other) { m_impl->region &= other.m_impl->region; }

void TRegion::Translate(int32_t dx, int32_t dy) { m_impl->region.translate(dx, dy); }

bool operator==(const TRegion& a, const TRegion& b) { return a.m_impl->region == b.m_impl->region; }

const QRegion& TRegionAccess::Get(const TRegion& region) { return region.m_impl->region; }

TRegion TRegionAccess::Make(const QRegion& qregion) {
  TRegion region;
  region.m_impl->region = qregion;
  return region;
}

}  // namespace platform
