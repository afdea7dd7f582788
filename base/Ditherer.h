#pragma once
// Mapping colours onto a palette: a cached nearest-colour lookup, and error diffusion by the
// Sierra filter (divisor 32) over serpentine rows.

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Bitmap.h"

class TColorLookup {
 public:
  // Each entry first answers for the cell of its own colour (unless an earlier entry has it).
  explicit TColorLookup(std::vector<platform::TPaletteEntry> palette);

  // The index of the entry nearest to the colour by the sum of channel distances; the answer is
  // kept for the colour's cell (8 x 8 x 8 values), so the cell's first colour decides for it.
  int Find(uint8_t red, uint8_t green, uint8_t blue);
  const std::vector<platform::TPaletteEntry>& Palette() const { return m_palette; }

 private:
  static size_t CellOf(uint8_t red, uint8_t green, uint8_t blue);

  std::vector<platform::TPaletteEntry> m_palette;
  std::vector<int16_t> m_cells;  // -1: not known yet
};

class TDitherer {
 public:
  // noDither: every pixel takes its nearest entry and no error is spread.
  TDitherer(int width, bool noDither, TColorLookup& lookup);

  // The palette index for the pixel at the current column, spreading its error; moves the column
  // one step in the row's direction.
  int DitherPixel(uint8_t red, uint8_t green, uint8_t blue);
  // Starts the next row, in the other direction.
  void NextRow();
  int Direction() const { return m_direction; }
  int Column() const { return m_column; }

 private:
  static constexpr int kGuard = 2;
  static constexpr int kDivisor = 32;

  int m_direction = 1;
  int m_column = 0;
  int m_width;
  bool m_noDither;
  TColorLookup& m_lookup;
  // For each channel the rows of error: this row, the next and the one after, each with two
  // guard values at either end.
  std::array<std::array<std::vector<int32_t>, 3>, 3> m_errors;
};
