#pragma once
// The bytes the C heap has handed out and not had back, for benchmarks that report what a
// document holds in memory beside how fast it is made.

#include <malloc.h>

#include <cstdint>

inline int64_t HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}
