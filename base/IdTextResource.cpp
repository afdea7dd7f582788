/*
 * Looks texts up in a packed table, one by binary search or all in table order, after checking
 * once that the identifiers and entries fit the data; each text's own range is checked when it is
 * copied out.
 */
#include "base/IdTextResource.h"

#include "platform/ByteOrder.h"

namespace {

// The number of entries, or 0 when the identifiers and entries do not fit the data.
uint32_t EntryCount(std::span<const uint8_t> resource) {
  if (resource.size() < 4) return 0;
  const uint64_t n = platform::ReadU32LE(resource.data());
  // n is 64 bits wide here, so 8 * n cannot wrap for a huge count.
  if (4 + 8 * n > resource.size()) return 0;
  return static_cast<uint32_t>(n);
}

uint32_t IdAt(std::span<const uint8_t> resource, uint32_t index) {
  return platform::ReadU32LE(resource.data() + 4 + 4 * static_cast<size_t>(index));
}

std::string TextAt(std::span<const uint8_t> resource, uint32_t n, uint32_t index) {
  const uint32_t entry = platform::ReadU32LE(resource.data() + 4 + 4 * static_cast<size_t>(n) + 4 * index);
  // An entry of 20490 is 20 * 1024 + 10: ten bytes from offset 20 of the whole resource.
  const uint64_t offset = entry / 1024;
  const uint64_t length = entry % 1024;
  if (offset + length > resource.size()) return {};
  return std::string(reinterpret_cast<const char*>(resource.data() + offset), static_cast<size_t>(length));
}

}  // namespace

std::string FindIdTableText(std::span<const uint8_t> resource, uint32_t id) {
  const uint32_t n = EntryCount(resource);
  int64_t low = 0;
  // Signed, as an empty table starts high at -1 and the loop is then skipped.
  int64_t high = static_cast<int64_t>(n) - 1;
  while (low <= high) {
    const int64_t middle = (low + high) / 2;
    const uint32_t found = IdAt(resource, static_cast<uint32_t>(middle));
    if (found == id) return TextAt(resource, n, static_cast<uint32_t>(middle));
    if (found < id) {
      low = middle + 1;
    } else {
      high = middle - 1;
    }
  }
  return {};
}

void LoadIdTableStrings(std::span<const uint8_t> resource, std::vector<std::pair<uint32_t, std::string>>& strings) {
  strings.clear();
  const uint32_t n = EntryCount(resource);
  for (uint32_t i = 0; i < n; ++i) strings.emplace_back(IdAt(resource, i), TextAt(resource, n, i));
}
