#pragma once
// How much memory the program holds: pools give objects back to the heap instead of keeping
// them once this figure is high.

#include <cstdint>
#include <optional>

namespace platform {

// The resident size of this process in bytes (from /proc/self/statm, re-read at most every
// 100 ms); 0 when it cannot be read.
int64_t ProcessMemoryBytes();
// Makes ProcessMemoryBytes return bytes until called with nullopt (for tests).
void OverrideProcessMemoryBytes(std::optional<int64_t> bytes);

// Above this figure pools give objects back to the heap instead of keeping them.
constexpr int64_t kPoolMemoryLimit = 0x40000000;
inline bool PoolMemoryIsHigh() { return ProcessMemoryBytes() > kPoolMemoryLimit; }

}  // namespace platform
