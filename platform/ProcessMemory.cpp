/*
 * Sums the heap bytes in use: ordinary allocations plus separately mapped blocks.
 */
#include "platform/ProcessMemory.h"

#include <malloc.h>

namespace platform {

uint64_t AllocatedHeapBytes() {
  const struct mallinfo2 info = ::mallinfo2();
  return static_cast<uint64_t>(info.uordblks) + static_cast<uint64_t>(info.hblkhd);
}

}  // namespace platform
