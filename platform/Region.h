#pragma once
// TRegion: a set of device pixels kept as y-banded rectangles, for clipping, selection marks and
// the wrap outlines of pictures.

#include <memory>
#include <span>
#include <vector>

#include "platform/Geometry.h"

class QRegion;

namespace platform {

// How a polygon's overlapping parts count: alternate (even-odd) or winding (non-zero).
enum class TFillRule : uint8_t { Alternate = 1, Winding = 2 };

class TRegion {
 public:
  TRegion();
  explicit TRegion(const TRect& rect);
  ~TRegion();
  TRegion(const TRegion& other);
  TRegion& operator=(const TRegion& other);
  TRegion(TRegion&& other) noexcept;
  TRegion& operator=(TRegion&& other) noexcept;

  // The pixels inside the polygon (closed from its last point to its first) by the fill rule.
  static TRegion FromPolygon(std::span<const TPoint> points, TFillRule rule);
  // The same pixels inside the rectangle only. The polygon is cut to the rectangle first, so a
  // polygon far larger than anything drawn costs no more than the rectangle.
  static TRegion FromPolygon(std::span<const TPoint> points, TFillRule rule, const TRect& within);

  bool IsEmpty() const;
  bool Contains(TPoint point) const;
  TRect Bounds() const;
  // The region as rectangles that do not overlap, sorted by top and then left; rectangles of one
  // band share their top and bottom.
  std::vector<TRect> Rects() const;

  void Unite(const TRect& rect);
  void Unite(const TRegion& other);
  void Subtract(const TRect& rect);
  void Intersect(const TRect& rect);
  void Intersect(const TRegion& other);
  void Translate(int32_t dx, int32_t dy);

  friend bool operator==(const TRegion& a, const TRegion& b);

 private:
  friend struct TRegionAccess;
  struct TImpl;
  std::unique_ptr<TImpl> m_impl;
};

// For the platform's own drawing code: the Qt region behind a TRegion.
struct TRegionAccess {
  static const QRegion& Get(const TRegion& region);
  static TRegion Make(const QRegion& qregion);
};

}  // namespace platform
