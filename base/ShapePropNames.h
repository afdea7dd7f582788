#pragma once
// The 24 shape properties that the text form of a shape's property list knows by name, with
// their built-in defaults.

#include <cstdint>
#include <string>
#include <string_view>

constexpr int32_t kShapePropUnset = INT32_MIN;  // 0x80000000

// The property id of a name, compared without regard to case; -1 when unknown.
int FindShapePropName(std::string_view name);
// The name of a property id; empty when the id has none.
std::string GetShapePropName(int id);
// The built-in default of a property id; kShapePropUnset for ids without one.
int32_t ShapePropDefault(int id);
