#include "formats/word/WordDefaults.h"

namespace {

constexpr int kYearBase = 1900;
constexpr int kLastPackedYear = kYearBase + 0x1FF;  // 9 bits of year

}  // namespace

uint32_t PackDateTime(TDateTime time) {
  if (time == 0) return 0;
  const TDateParts parts = DecodeDateTime(time);
  // Years the 9-bit field cannot hold have no packed form.
  if (parts.year < kYearBase || parts.year > kLastPackedYear) return 0;
  return static_cast<uint32_t>(parts.year - kYearBase) << 20 | static_cast<uint32_t>(parts.month) << 16 |
         static_cast<uint32_t>(parts.day) << 11 | static_cast<uint32_t>(parts.hour) << 6 |
         static_cast<uint32_t>(parts.minute);
}

TDateTime UnpackDateTime(uint32_t packed) {
  if (packed == 0) return 0;
  TDateParts parts;
  parts.minute = static_cast<int>(packed & 0x3F);
  parts.hour = static_cast<int>(packed >> 6 & 0x1F);
  parts.day = static_cast<int>(packed >> 11 & 0x1F);
  parts.month = static_cast<int>(packed >> 16 & 0x0F);
  parts.year = kYearBase + static_cast<int>(packed >> 20 & 0x1FF);
  const TDateTime value = EncodeDateTime(parts);
  return value < 1 ? Now() : value;
}

int32_t MapPageNumberFormat(int32_t code) {
  return code >= 1 && code <= 4 ? 5 - code : 0;
}

// The pairing is its own inverse.
int32_t MapWordPageNumberFormat(int32_t code) { return MapPageNumberFormat(code); }

void InitWordFormatDefaults(TWordFormatDefaults& defaults) {
  std::array<int32_t, kWordSectionSlotCount>& s = defaults.section;
  s.fill(0);
  s[0] = 1;      // portrait
  s[1] = 12240;  // page width
  s[2] = 15840;  // page height
  s[3] = 1800;   // left margin
  s[4] = 1800;   // right margin
  s[5] = 1440;   // top margin
  s[6] = 1440;   // bottom margin
  s[7] = 720;    // header distance
  s[8] = 720;    // footer distance
  s[12] = 2;     // break: new page
  s[13] = 1;     // evenly spaced columns
  s[14] = 720;   // column spacing
  s[17] = 1;
  for (int i = 19; i <= 25; ++i) s[i] = kWordUnsetValue;  // note settings
  s[26] = 1;  // endnotes at the section's end
}

const TWordFormatDefaults& WordFormatDefaults() {
  static const TWordFormatDefaults defaults = [] {
    TWordFormatDefaults made;
    InitWordFormatDefaults(made);
    return made;
  }();
  return defaults;
}
