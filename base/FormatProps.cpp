/*
 * Reads and writes the packed paragraph record by attribute number, looking up width and offset in
 * two parallel tables, and clamps character property values. GetParProp and SetParProp translate
 * between the marker of each width and kUnsetProp, so callers deal with one unset value whatever
 * the width. The paragraph-format clipboard is a single static object that SetParFormatClipboard
 * fills through the same access functions.
 */
#include "base/FormatProps.h"

#include <algorithm>

#include "base/Memory.h"
#include "platform/ByteOrder.h"

// Attribute n starts where the widths before it end, and the 24 widths add up to 40, so both
// tables and kParFormatSize must change together.
const std::array<uint8_t, kParPropCount> kParPropWidth = {2, 2, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2,
                                                          2, 1, 1, 2, 1, 2, 4, 1, 1, 1, 2, 4};
const std::array<uint8_t, kParPropCount> kParPropOffset = {0,  2,  4,  6,  8,  10, 11, 12, 13, 14, 15, 16,
                                                           18, 20, 21, 22, 24, 25, 27, 31, 32, 33, 34, 36};

int32_t CharPropInRange(int n, int32_t value) {
  // kUnsetProp is the lowest int32_t, so clamping it would turn an unset size into 2.
  if (value == kUnsetProp) return value;
  switch (n) {
    case cpSize: return std::clamp(value, 2, 2000);
    case cpVerticalPosition: return std::clamp(value, 0, 2);
    case cpScale: return std::clamp(value, 1, 600);
    case cpSpacing: return std::clamp(value, -20000, 20000);
    case cpVerticalOffset: return std::clamp(value, -1000, 1000);
    case cpKerning: return std::clamp(value, 0, 2000);
    case cpLanguage: return std::clamp(value, 0, 0xFFFF);
    default: return value;
  }
}

int32_t GetParProp(const TParFormat& format, int n) {
  const uint8_t* p = format.bytes.data() + kParPropOffset[n];
  switch (kParPropWidth[n]) {
    case 1:
      return *p == kUnsetByte ? kUnsetProp : platform::ReadI8(p);
    case 2:
      return platform::ReadU16LE(p) == kUnsetWord ? kUnsetProp : platform::ReadI16LE(p);
    default:
      return platform::ReadI32LE(p);
  }
}

bool IsParPropUnset(const TParFormat& format, int n) { return GetParProp(format, n) == kUnsetProp; }

void SetParProp(TParFormat& format, int n, int32_t value) {
  uint8_t* p = format.bytes.data() + kParPropOffset[n];
  const bool unset = value == kUnsetProp;
  switch (kParPropWidth[n]) {
    case 1:
      *p = unset ? kUnsetByte : static_cast<uint8_t>(value);
      break;
    case 2:
      // Only the low word is kept, so 0x8000 given as a plain value reads back as unset.
      platform::WriteU16LE(p, unset ? kUnsetWord : static_cast<uint16_t>(value));
      break;
    default:
      platform::WriteI32LE(p, value);
      break;
  }
}

void CopyParProp(TParFormat& destination, int n, const TParFormat& source) {
  const int offset = kParPropOffset[n];
  for (int k = 0; k < kParPropWidth[n]; ++k) destination.bytes[offset + k] = source.bytes[offset + k];
}

void ClearParProp(TParFormat& format, int n) { SetParProp(format, n, kUnsetProp); }

TParFormatClipboard::TParFormatClipboard() = default;
TParFormatClipboard::~TParFormatClipboard() = default;

TParFormatClipboard& ParFormatClipboard() {
  static TParFormatClipboard clipboard;
  return clipboard;
}

void SetParFormatClipboard(const TParFormat& format, std::u16string_view styleName) {
  TParFormatClipboard& clipboard = ParFormatClipboard();
  clipboard.format = format;
  for (int n : {ppStyle, ppOutlineLevel, ppList, ppListLevel, ppInTable, ppCollapsed})
    ClearParProp(clipboard.format, n);
  clipboard.styleName = styleName;
  // The memory object is made once and reused; clearing it drops row formats left from an earlier
  // copy.
  if (!clipboard.rowFormats) clipboard.rowFormats = NewMemory();
  clipboard.rowFormats->Clear();
  clipboard.valid = true;
}
