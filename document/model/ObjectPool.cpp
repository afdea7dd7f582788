/*
 * Asks for the process's memory on each call; exactly at the limit is not yet high.
 */
#include "document/model/ObjectPool.h"

#include "platform/ProcessMemory.h"

bool PoolMemoryIsHigh() { return platform::ProcessMemoryBytes() > kPoolMemoryLimit; }
