#include "document/model/ShapeProps.h"

#include <algorithm>

#include "base/Memory.h"

namespace {

auto LowerBound(auto& props, int32_t id) {
  return std::lower_bound(props.begin(), props.end(), id, [](const auto& pair, int32_t key) { return pair.first < key; });
}

}  // namespace

void TShapeProps::SetProp(int32_t id, int32_t value) {
  auto it = LowerBound(m_props, id);
  if (it != m_props.end() && it->first == id) it->second = value;
  else m_props.insert(it, {id, value});
}

bool TShapeProps::HasProp(int32_t id) const { return FindProp(id).has_value(); }

std::optional<int32_t> TShapeProps::FindProp(int32_t id) const {
  auto it = LowerBound(m_props, id);
  if (it == m_props.end() || it->first != id) return std::nullopt;
  return it->second;
}

void SetDefaultWrapPolygon(TMemory& polygon) {
  polygon.Clear();
  for (const int32_t value : {kShapeCoordinateRange, 0, kShapeCoordinateRange, kShapeCoordinateRange, 0,
                              kShapeCoordinateRange, 0, 0})
    polygon.AppendInt(value);
}
