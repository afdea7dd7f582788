// Hex, Base64, Roman numerals, version texts and Mac Roman bytes arrive from documents, settings
// and downloads: any bytes must decode or be rejected without a read past the end.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "base/CodePageTables.h"
#include "base/TextFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  const std::string text(reinterpret_cast<const char*>(data), size);
  (void)HexToInt(text);
  (void)RomanToInt(text, 0);
  (void)VersionToNumber(text);
  if (HexToWideText(text).size() != size / 4) __builtin_trap();
  std::string decoded = text;
  Base64DecodeInPlace(decoded);
  if (decoded.size() > size) __builtin_trap();
  (void)BarsToLineBreaks(text);
  std::vector<uint8_t> bytes(data, data + size);
  MacRomanToAnsi(bytes.data(), bytes.size());
  return 0;
}
