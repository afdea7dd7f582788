/*
 * Turns colours into palette indexes, row by row. DitherPixel adds the error gathered at the
 * current column, asks the lookup for an entry and spreads the remaining difference over pixels
 * still to come; NextRow then moves the error rows up and turns round. A row may take no more
 * pixels than the width given, and since the direction alternates, they must come in the order
 * Column shows. The lookup is held by reference: it must outlive the ditherer, and ditherers
 * sharing it share its cached answers.
 */
#include "base/Ditherer.h"

#include <algorithm>
#include <cstdlib>
#include <limits>

TColorLookup::TColorLookup(std::vector<platform::TPaletteEntry> palette)
    : m_palette(std::move(palette)), m_cells(32 * 32 * 32, -1) {
  // Cells hold 16-bit indexes, so entries past 32767 are not entered here.
  for (size_t i = 0; i < m_palette.size() && i <= static_cast<size_t>(std::numeric_limits<int16_t>::max()); ++i) {
    const platform::TPaletteEntry& entry = m_palette[i];
    int16_t& cell = m_cells[CellOf(entry.red, entry.green, entry.blue)];
    if (cell < 0) cell = static_cast<int16_t>(i);
  }
}

size_t TColorLookup::CellOf(uint8_t red, uint8_t green, uint8_t blue) {
  // Red 255, green 128, blue 8 gives 1 * 1024 + 16 * 32 + 31 = 1567.
  return static_cast<size_t>((blue / 8) * 1024 + (green / 8) * 32 + red / 8);
}

int TColorLookup::Find(uint8_t red, uint8_t green, uint8_t blue) {
  int16_t& cell = m_cells[CellOf(red, green, blue)];
  if (cell >= 0) return cell;
  // An empty palette leaves 0 here, which is why DitherPixel checks the index before reading an
  // entry.
  int best = 0;
  int bestDistance = std::numeric_limits<int>::max();
  for (size_t i = 0; i < m_palette.size(); ++i) {
    const platform::TPaletteEntry& entry = m_palette[i];
    const int distance = std::abs(entry.red - red) + std::abs(entry.green - green) + std::abs(entry.blue - blue);
    if (distance < bestDistance) {
      bestDistance = distance;
      best = static_cast<int>(i);
    }
  }
  cell = static_cast<int16_t>(best);
  return best;
}

TDitherer::TDitherer(int width, bool noDither, TColorLookup& lookup)
    : m_width(std::max(width, 1)), m_noDither(noDither), m_lookup(lookup) {
  for (auto& channel : m_errors)
    for (auto& row : channel) row.assign(static_cast<size_t>(m_width + 2 * kGuard), 0);
}

int TDitherer::DitherPixel(uint8_t red, uint8_t green, uint8_t blue) {
  const size_t at = static_cast<size_t>(m_column + kGuard);
  int values[3] = {red, green, blue};
  if (!m_noDither) {
    // Errors are stored in 32nds: a stored 40 adds (40 + 16) / 32 = 1. The clamp keeps the sum fit
    // for the narrowing to a byte.
    for (size_t c = 0; c < 3; ++c) values[c] = std::clamp(values[c] + (m_errors[c][0][at] + kDivisor / 2) / kDivisor, 0, 255);
  }
  const int index = m_lookup.Find(static_cast<uint8_t>(values[0]), static_cast<uint8_t>(values[1]), static_cast<uint8_t>(values[2]));
  if (!m_noDither && index < static_cast<int>(m_lookup.Palette().size())) {
    const platform::TPaletteEntry& entry = m_lookup.Palette()[static_cast<size_t>(index)];
    const int chosen[3] = {entry.red, entry.green, entry.blue};
    const auto d = static_cast<ptrdiff_t>(m_direction);
    for (size_t c = 0; c < 3; ++c) {
      const int32_t e = values[c] - chosen[c];
      auto& rows = m_errors[c];
      auto add = [&](int row, ptrdiff_t offset, int32_t weight) { rows[static_cast<size_t>(row)][at + offset] += weight * e; };
      // The ten weights add up to 32, so away from the edges the whole difference is passed on.
      // Offsets follow d, which mirrors the pattern on rows running leftwards.
      add(0, d, 5);
      add(0, 2 * d, 3);
      add(1, -2 * d, 2);
      add(1, -d, 4);
      add(1, 0, 5);
      add(1, d, 4);
      add(1, 2 * d, 2);
      add(2, -d, 2);
      add(2, 0, 3);
      add(2, d, 2);
    }
  }
  m_column += m_direction;
  return index;
}

void TDitherer::NextRow() {
  m_direction = -m_direction;
  m_column = m_direction > 0 ? 0 : m_width - 1;
  if (m_noDither) return;
  for (auto& rows : m_errors) {
    // The finished row is cleared before the rotation makes it the empty third row.
    std::fill(rows[0].begin(), rows[0].end(), 0);
    std::rotate(rows.begin(), rows.begin() + 1, rows.end());
  }
}
