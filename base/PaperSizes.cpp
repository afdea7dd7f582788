/*
 * Looks paper and envelope sizes up in one fixed table, by measurements or by row. The size
 * lookups all scan rows in order through FindIn and differ only in the range they search and in
 * what they return for no match. Row numbers are the shared currency: a row found by size can be
 * passed to GetPaperSizeName for its display text. Nothing here changes after start-up.
 */
#include "base/PaperSizes.h"

#include <array>
#include <cstdlib>

namespace {

// Row positions are part of the interface: sheets fill 0 to 12, envelopes 13 to 34, and "custom"
// must stay last at 35. Inserting or moving a row means adjusting the constants in the header.
constexpr std::array<TPaperSize, kPaperSizeCount> kPaperSizes = {{
    {12240, 15840, 1, "US Letter, ^8 1/2^ x ^11^ in"},
    {12240, 20160, 5, "US Legal, ^8 1/2^ x ^14^ in"},
    {24480, 31680, 0, "C sheet, ^17^ x ^22^ in"},
    {15840, 24480, 3, "Tabloid, ^11^ x ^17^ in"},
    {7920, 12240, 6, "Statement, ^5 1/2^ x ^8 1/2^ in"},
    {10440, 15120, 7, "Executive, ^7 1/4^ x ^10 1/2^ in"},
    {12240, 18720, 14, "Folio, ^8 1/2^ x ^13^ inch"},
    {12189, 15591, 15, "Quarto, ^215^ x ^275^ mm"},
    {16838, 23811, 8, "A3 sheet, ^297^ x ^420^ mm"},
    {11905, 16838, 9, "A4 sheet, ^210^ x ^297^ mm"},
    {8391, 11905, 11, "A5 sheet, ^148^ x ^210^ mm"},
    {14173, 20069, 12, "B4 sheet, ^250^ x ^354^ mm"},
    {10318, 14570, 13, "B5 (JIS) sheet, ^182^ x ^257^ mm"},
    {5580, 12780, 19, "#9 Envelope, ^3 7/8^ x ^8 7/8^ in"},
    {5940, 13680, 20, "#10 Envelope, ^4 1/8^ x ^9 1/2^ in"},
    {6480, 14940, 21, "#11 Envelope, ^4 1/2^ x ^10 3/8^ in"},
    {6840, 15840, 22, "#12 Envelope, ^4 3/4^ x ^11^ in"},
    {7200, 16560, 23, "#14 Envelope, ^5^ x ^11 1/2^ in"},
    {5220, 9360, 38, "6 3/4 Envelope, ^3 5/8^ x ^6 1/2^ in"},
    {5580, 10800, 37, "Monarch Envelope, ^3 7/8^ x ^7 1/2^ in"},
    {18369, 25965, 29, "C3 Envelope, ^324^ x ^458^ mm"},
    {12983, 18369, 30, "C4 Envelope, ^229^ x ^324^ mm"},
    {9184, 12983, 28, "C5 Envelope, ^162^ x ^229^ mm"},
    {6463, 9184, 31, "C6 Envelope, ^114^ x ^162^ mm"},
    {6463, 12983, 32, "C65 Envelope, ^114^ x ^229^ mm"},
    {14173, 20013, 33, "B4 Envelope, ^250^ x ^353^ mm"},
    {9978, 14173, 34, "B5 Envelope, ^176^ x ^250^ mm"},
    {7087, 9978, 35, "B6 Envelope, ^125^ x ^176^ mm"},
    {12472, 17575, 0, "E4 Envelope, ^220^ x ^310^ mm"},
    {8787, 12472, 0, "E5 Envelope, ^155^ x ^220^ mm"},
    {6236, 8787, 0, "E6 Envelope, ^110^ x ^155^ mm"},
    {6236, 12472, 27, "E65 (or DL) Envelope, ^110^ x ^220^ mm"},
    {8787, 12643, 0, "M5 Envelope, ^155^ x ^223^ mm"},
    {6350, 12643, 0, "M65 Envelope, ^112^ x ^223^ mm"},
    {6236, 13039, 36, "Italian Envelope, ^110^ x ^230^ mm"},
    {-1, -1, 0, "custom"},
}};

constexpr int32_t kTolerance = 20;

// Taking 64-bit arguments keeps the difference of two extreme 32-bit sizes from overflowing.
bool Near(int64_t a, int64_t b) { return std::llabs(a - b) <= kTolerance; }

bool Matches(const TPaperSize& paper, int32_t width, int32_t height) {
  // Both sides must fit in the same orientation. 16840 x 11900 fails the first test for A4 (11905
  // x 16838) but passes the second, being off by 2 and 5.
  return (Near(paper.width, width) && Near(paper.height, height)) ||
         (Near(paper.width, height) && Near(paper.height, width));
}

// Both bounds are inclusive, and the lowest matching row wins.
int FindIn(int first, int last, int32_t width, int32_t height) {
  for (int i = first; i <= last; ++i) {
    if (Matches(kPaperSizes[static_cast<size_t>(i)], width, height)) return i;
  }
  return -1;
}

}  // namespace

std::span<const TPaperSize, kPaperSizeCount> PaperSizes() { return kPaperSizes; }

int FindPaperSize(int32_t width, int32_t height) {
  // The search stops before the custom row, whose -1 x -1 is a marker and not a measurement.
  const int index = FindIn(0, kCustomPaperSize - 1, width, height);
  return index < 0 ? kCustomPaperSize : index;
}

int GetPaperSizeCode(int32_t width, int32_t height) {
  // The index is always valid, since an unmatched size gives the custom row with code 0. Some
  // named rows, such as "C sheet", also have code 0.
  return kPaperSizes[static_cast<size_t>(FindPaperSize(width, height))].code;
}

int FindEnvelopeSize(int32_t width, int32_t height) {
  return FindIn(kFirstEnvelopeSize, kLastEnvelopeSize, width, height);
}

std::string GetPaperSizeName(int row, bool landscape) {
  if (row < 0 || row >= kPaperSizeCount) return {};
  std::string name(kPaperSizes[static_cast<size_t>(row)].name);
  // "A4 sheet, ^210^ x ^297^ mm": the first marked number, the text between, the second.
  const size_t a = name.find('^');
  // A missing mark is passed along as npos; adding 1 to npos would wrap to 0 and restart the
  // search at the beginning.
  const size_t b = a == std::string::npos ? a : name.find('^', a + 1);
  const size_t c = b == std::string::npos ? b : name.find('^', b + 1);
  const size_t d = c == std::string::npos ? c : name.find('^', c + 1);
  // Names without four marks, such as "custom", keep their order. For A4 the pieces join as "A4
  // sheet, " + "297" + " x " + "210" + " mm".
  if (landscape && d != std::string::npos) {
    name = name.substr(0, a) + name.substr(c + 1, d - c - 1) + name.substr(b + 1, c - b - 1) +
           name.substr(a + 1, b - a - 1) + name.substr(d + 1);
  }
  std::erase(name, '^');
  return name;
}
