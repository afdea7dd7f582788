#pragma once
// TLinePositions: the x of a line's characters, layout units: [0] the start, [k] the x after the
// k-th character. A paginated document keeps the lines of every page, so the positions are held
// as 16-bit offsets from the start's value, and as 32-bit values only for a line too wide for them.
// The start's value lives in the positions' own block, which leaves the record 12 bytes that a
// line can pack its next field against.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>

class TLinePositions {
 public:
  TLinePositions() = default;
  explicit TLinePositions(std::span<const int32_t> x) { Assign(x); }
  TLinePositions(const TLinePositions& other) { *this = other; }
  TLinePositions& operator=(const TLinePositions& other);
  TLinePositions(TLinePositions&& other) noexcept { *this = std::move(other); }
  TLinePositions& operator=(TLinePositions&& other) noexcept;
  ~TLinePositions() = default;

  size_t size() const { return m_size; }
  bool empty() const { return m_size == 0; }
  int32_t operator[](size_t i) const {
    if (!m_wide) return Origin() + m_units[kOriginUnits + i];
    return ReadUnits(2 * i);
  }
  int32_t front() const { return (*this)[0]; }
  int32_t back() const { return (*this)[m_size - 1]; }
  // The same positions, however each is held.
  bool operator==(const TLinePositions& other) const;

  // Replaces every position.
  void Assign(std::span<const int32_t> x);
  void Set(size_t i, int32_t x);
  // Moves every position by dx.
  void Shift(int32_t dx);
  // Adds positions at 0 or drops the last ones.
  void Resize(size_t n);
  void Clear();

 private:
  // Narrow: the origin in the first two units.
  static constexpr size_t kOriginUnits = 2;

  int32_t ReadUnits(size_t at) const {
    int32_t x = 0;
    std::memcpy(&x, &m_units[at], sizeof x);
    return x;
  }
  void WriteUnits(size_t at, int32_t x) { std::memcpy(&m_units[at], &x, sizeof x); }
  int32_t Origin() const { return ReadUnits(0); }
  void Widen();

  // Narrow: the origin, then one offset from it per position; wide: each position's value in
  // two units. Null when there is no position.
  std::unique_ptr<int16_t[]> m_units;
  uint32_t m_size : 31 = 0;
  uint32_t m_wide : 1 = 0;
};
