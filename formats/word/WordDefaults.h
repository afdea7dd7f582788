#pragma once
// Small shared pieces of the Word binary format: its packed dates, its page-number format codes
// and the section values a Word file leaves out because they hold the default.

#include <array>
#include <cstdint>

#include "base/DateTime.h"

// The two families of Word binary files: Word 6/95 (one-byte property modifiers, 8-bit text)
// and Word 97-2003.
enum class TWordVersion : uint8_t { Word6, Word97 };

// Word's 32-bit date: minute, hour, day, month and year - 1900 in bit fields, the day of the
// week left 0; 0 for the zero time.
uint32_t PackDateTime(TDateTime time);
// The date-time of a packed date: 0 for 0; the current time when the fields form no date.
TDateTime UnpackDateTime(uint32_t packed);

// The program's page-number format (0 decimal, 1 lower letter, 2 upper letter, 3 lower roman,
// 4 upper roman) as Word's number format (0 decimal, 1 upper roman, 2 lower roman, 3 upper
// letter, 4 lower letter), and back; anything else is decimal.
int32_t MapPageNumberFormat(int32_t code);
int32_t MapWordPageNumberFormat(int32_t code);

// What a style without a base gives where it sets nothing: 10 points, widow control on.
constexpr int32_t kWordBaseStyleSize = 20;  // half points
constexpr int32_t kWordBaseStyleWidowControl = 1;

// Slots of the Word reader's section record.
constexpr int kWordSectionSlotCount = 31;
// The unset marker of the section record's note settings.
constexpr int32_t kWordUnsetValue = INT32_MIN;

struct TWordFormatDefaults {
  // The section record's values where a file gives none: US Letter portrait with 1.25-inch side
  // and 1-inch top and bottom margins, one column, new-page breaks, note settings unset.
  std::array<int32_t, kWordSectionSlotCount> section{};
};

// Fills the defaults.
void InitWordFormatDefaults(TWordFormatDefaults& defaults);
// The defaults, made once on first use.
const TWordFormatDefaults& WordFormatDefaults();
