/*
 * Finds compiled-in data by scanning the resource table from the start: the type must match
 * exactly, the name without regard to case, and the first match wins.
 */
#include "resources/Resources.h"

#include <cctype>

namespace {

bool EqualNoCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (std::toupper(static_cast<unsigned char>(a[i])) != std::toupper(static_cast<unsigned char>(b[i]))) return false;
  }
  return true;
}

const TResource* Find(std::string_view type, std::string_view name) {
  for (const TResource& resource : ResourceTable()) {
    if (resource.type == type && EqualNoCase(resource.name, name)) return &resource;
  }
  return nullptr;
}

}  // namespace

std::span<const uint8_t> FindResource(std::string_view type, std::string_view name) {
  const TResource* resource = Find(type, name);
  // An empty span may also be a resource without bytes; HasResource tells the two apart.
  return resource ? resource->bytes : std::span<const uint8_t>();
}

bool HasResource(std::string_view type, std::string_view name) { return Find(type, name) != nullptr; }
