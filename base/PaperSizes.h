#pragma once
// The standard paper and envelope sizes with tolerant matching: a size matches a record when
// width and height both lie within 20 twips of it, in either orientation.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

struct TPaperSize {
  int32_t width;   // twips
  int32_t height;  // twips
  int16_t code;    // the system's paper-size code, 0 when it has none
  std::string_view name;  // the numbers stand between '^' marks ("A4 sheet, ^210^ x ^297^ mm")
};

constexpr int kPaperSizeCount = 36;  // the last record, "custom", stands for any other size
constexpr int kCustomPaperSize = 35;
constexpr int kFirstEnvelopeSize = 13;
constexpr int kLastEnvelopeSize = 34;

std::span<const TPaperSize, kPaperSizeCount> PaperSizes();

// The first matching record 0..34; kCustomPaperSize when none matches.
int FindPaperSize(int32_t width, int32_t height);
// The paper-size code of the matching record (0 for custom sizes).
int GetPaperSizeCode(int32_t width, int32_t height);
// The first matching envelope record 13..34; -1 when none matches.
int FindEnvelopeSize(int32_t width, int32_t height);
// The display name of a record: in landscape the two marked dimensions change places; the
// marks are removed. Empty for a row outside the table.
std::string GetPaperSizeName(int row, bool landscape);
