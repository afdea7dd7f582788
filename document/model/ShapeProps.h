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
constexpr int32_t kShapePropAlignHR = 916;
constexpr int32_t kShapePropDxHeightHR = 917;
constexpr int32_t kShapePropDxWidthHR = 918;
constexpr int32_t kShapePropFHorizRule = 948;

// Wrap polygons and shape-relative points lie in a square of this side mapped onto the shape.
constexpr int32_t kShapeCoordinateRange = 21600;

class TShapeProps {
 public:
  // The picture is shown scaled to fit the page.
  bool zoomToFitPage = false;

  void SetProp(int32_t id, int32_t value);
  bool HasProp(int32_t id) const;
  // The value the list holds for id.
  std::optional<int32_t> FindProp(int32_t id) const;
  bool operator==(const TShapeProps&) const = default;

  // The picture's own size, in twips.
  int32_t naturalWidth = 0;
  int32_t naturalHeight = 0;

 private:
  std::vector<std::pair<int32_t, int32_t>> m_props;  // sorted by id
};

// Fills the buffer with the default wrap polygon: the square (21600, 0), (21600, 21600),
// (0, 21600), (0, 0) as pairs of 32-bit values.
void SetDefaultWrapPolygon(TMemory& polygon);
