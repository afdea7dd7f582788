#include "base/UnicodeBlocks.h"

#include "base/TextTable.h"

// The text table holds each block as a value (first code in the high 16 bits, last code in the
// low ones) followed by its name.
TUnicodeBlock UnicodeBlock(int index) {
  if (index < 0 || index >= kUnicodeBlockCount) return {};
  const auto range = static_cast<uint32_t>(UiValue(kTxtUnicodeBlocks + 2 * index));
  return {static_cast<uint16_t>(range >> 16), static_cast<uint16_t>(range), UiText(kTxtUnicodeBlocks + 2 * index + 1)};
}

std::optional<int> FindUnicodeBlock(uint32_t code) {
  int low = 0;
  int high = kUnicodeBlockCount - 1;
  while (low <= high) {
    const int middle = (low + high) / 2;
    const TUnicodeBlock block = UnicodeBlock(middle);
    if (code < block.first) {
      high = middle - 1;
    } else if (code > block.last) {
      low = middle + 1;
    } else {
      return middle;
    }
  }
  return std::nullopt;
}
