#pragma once
// How much heap the program holds, for pools that stop keeping objects when memory runs high.

#include <cstdint>

namespace platform {

// Bytes currently allocated from the heap (0 when the allocator cannot tell).
uint64_t AllocatedHeapBytes();

}  // namespace platform
