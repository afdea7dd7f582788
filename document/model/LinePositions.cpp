/*
 * Stores a line's x values in one block of 16-bit units, in either of two forms: narrow, a 32-bit
 * origin followed by one offset per position, or wide, two units per position. Assign picks the
 * form from the values, and Set goes over to wide when a new offset does not fit. Resize goes
 * through Assign, so it may change the form either way.
 */
#include "document/model/LinePositions.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

bool FitsOffset(int64_t offset) {
  return offset >= std::numeric_limits<int16_t>::min() && offset <= std::numeric_limits<int16_t>::max();
}

}  // namespace

TLinePositions& TLinePositions::operator=(const TLinePositions& other) {
  if (this == &other) return *this;
  // Ten positions take 12 units when narrow and 20 when wide.
  const size_t units = other.m_size == 0 ? 0 : other.m_wide ? 2u * other.m_size : kOriginUnits + other.m_size;
  m_units = units ? std::make_unique_for_overwrite<int16_t[]>(units) : nullptr;
  if (units) std::copy_n(other.m_units.get(), units, m_units.get());
  m_size = other.m_size;
  m_wide = other.m_wide;
  return *this;
}

TLinePositions& TLinePositions::operator=(TLinePositions&& other) noexcept {
  m_units = std::move(other.m_units);
  m_size = other.m_size;
  m_wide = other.m_wide;
  // The size has to drop to 0 together with the block, or the source would index a null pointer.
  other.m_size = 0;
  other.m_wide = 0;
  return *this;
}

bool TLinePositions::operator==(const TLinePositions& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i)
    if ((*this)[i] != other[i]) return false;
  return true;
}

void TLinePositions::Assign(std::span<const int32_t> x) {
  Clear();
  if (x.empty()) return;
  const int32_t origin = x.front();
  // The difference is taken in 64 bits because two int32 values can lie further apart than int32
  // holds. With origin 100, 32867 still fits (offset 32767), while a single 32868 makes the whole
  // line wide.
  const bool wide = !std::ranges::all_of(x, [origin](int32_t v) { return FitsOffset(int64_t{v} - origin); });
  m_units = std::make_unique_for_overwrite<int16_t[]>(wide ? 2 * x.size() : kOriginUnits + x.size());
  m_size = static_cast<uint32_t>(x.size());
  m_wide = wide;
  if (!wide) WriteUnits(0, origin);
  for (size_t i = 0; i < x.size(); ++i) {
    if (wide)
      WriteUnits(2 * i, x[i]);
    else
      m_units[kOriginUnits + i] = static_cast<int16_t>(x[i] - origin);
  }
}

void TLinePositions::Set(size_t i, int32_t x) {
  // Position 0 has an offset of its own, so setting it moves neither the origin nor the other
  // positions.
  if (!m_wide && !FitsOffset(int64_t{x} - Origin())) Widen();
  if (m_wide)
    WriteUnits(2 * i, x);
  else
    m_units[kOriginUnits + i] = static_cast<int16_t>(x - Origin());
}

void TLinePositions::Shift(int32_t dx) {
  if (m_size == 0) return;
  if (!m_wide) {
    // The offsets are relative to the origin, so moving it alone moves every position.
    WriteUnits(0, Origin() + dx);
    return;
  }
  for (size_t i = 0; i < m_size; ++i) Set(i, (*this)[i] + dx);
}

void TLinePositions::Resize(size_t n) {
  // Added positions are 0 as absolute x, not as offsets: growing a line that starts at 40000 makes
  // it wide.
  std::vector<int32_t> x(n, 0);
  for (size_t i = 0; i < std::min(n, size()); ++i) x[i] = (*this)[i];
  Assign(x);
}

void TLinePositions::Clear() {
  m_units.reset();
  m_size = 0;
  m_wide = 0;
}

void TLinePositions::Widen() {
  std::vector<int32_t> x(size());
  // The values are read out before m_wide changes, since operator[] decodes the block by that
  // flag.
  for (size_t i = 0; i < x.size(); ++i) x[i] = (*this)[i];
  auto units = std::make_unique_for_overwrite<int16_t[]>(2 * x.size());
  std::memcpy(units.get(), x.data(), x.size() * sizeof(int32_t));
  m_units = std::move(units);
  m_wide = 1;
}
