#pragma once
// The Unicode blocks the symbol dialog offers: 120 ranges of the Basic Multilingual Plane with
// their names.

#include <cstdint>
#include <optional>
#include <string_view>

constexpr int kUnicodeBlockCount = 120;

struct TUnicodeBlock {
  uint16_t first = 0;
  uint16_t last = 0;
  std::string_view name;  // UTF-8
};

// The block of an index 0..119.
TUnicodeBlock UnicodeBlock(int index);
// The index of the block holding the code; nullopt between blocks and beyond them.
std::optional<int> FindUnicodeBlock(uint32_t code);
