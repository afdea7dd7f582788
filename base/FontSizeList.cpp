/*
 * Supplies the program's built-in size list and turns half-point sizes into text, so 21 becomes
 * "10.5".
 */
#include "base/FontSizeList.h"

const std::vector<int32_t>& DefaultFontSizes() {
  static const std::vector<int32_t> sizes{16, 18, 20, 22, 24, 28, 32, 36, 40, 44, 48, 52, 56, 72, 96, 144};
  return sizes;
}

std::string FontSizeText(int32_t halfPoints) {
  std::string text = std::to_string(halfPoints / 2);
  if (halfPoints % 2 != 0) text += ".5";
  return text;
}
