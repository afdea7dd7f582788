#pragma once
// TShapeProps: a shape's property list, pairs of an Office Drawing property id and a 32-bit value
// kept sorted by id, each id at most once.

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

class TMemory;

constexpr int32_t kShapePropFillColor = 385;
// Property ids of horizontal rules.
constexpr int32_t kShapePropPctHR = 915;
constexpr int32_t kShapePropDxHeightHR = 917;
constexpr int32_t kShapePropDxWidthHR = 918;
constexpr int32_t kShapePropFHorizRule = 948;

// Wrap polygons and shape-relative points lie in a square of this side mapped onto the shape.
constexpr int32_t kShapeCoordinateRange = 21600;
// Fills the buffer with the default wrap polygon: the square (21600, 0), (21600, 21600),
// (0, 21600), (0, 0) as pairs of 32-bit values.
void SetDefaultWrapPolygon(TMemory& polygon);

class TShapeProps {
 public:
  void SetProp(int32_t id, int32_t value);
  bool HasProp(int32_t id) const;
  // The value the list holds for id.
  std::optional<int32_t> FindProp(int32_t id) const;

  // The picture's size at 100 %, in twips.
  int32_t NaturalWidth() const { return m_naturalWidth; }
  int32_t NaturalHeight() const { return m_naturalHeight; }
  void SetNaturalSize(int32_t width, int32_t height);
  // Shown scaled to fit the page.
  bool ZoomToFitPage() const { return m_zoomToFitPage; }
  void SetZoomToFitPage(bool zoom) { m_zoomToFitPage = zoom; }

 private:
  std::vector<std::pair<int32_t, int32_t>> m_props;  // sorted by id
  int32_t m_naturalWidth = 0;
  int32_t m_naturalHeight = 0;
  bool m_zoomToFitPage = false;
};
