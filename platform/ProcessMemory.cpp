#include "platform/ProcessMemory.h"

#include <chrono>
#include <cstdio>
#include <unistd.h>

namespace platform {
namespace {

std::optional<int64_t> g_override;
int64_t g_lastBytes = 0;
std::chrono::steady_clock::time_point g_lastRead;
bool g_haveRead = false;

int64_t ReadResidentBytes() {
  std::FILE* file = std::fopen("/proc/self/statm", "r");
  if (!file) return 0;
  long long sizePages = 0;
  long long residentPages = 0;
  const int fields = std::fscanf(file, "%lld %lld", &sizePages, &residentPages);
  std::fclose(file);
  if (fields != 2) return 0;
  return static_cast<int64_t>(residentPages) * sysconf(_SC_PAGESIZE);
}

}  // namespace

int64_t ProcessMemoryBytes() {
  if (g_override) return *g_override;
  // Pools ask on every release; reading /proc each time would cost more than the pooling saves.
  const auto now = std::chrono::steady_clock::now();
  if (!g_haveRead || now - g_lastRead >= std::chrono::milliseconds(100)) {
    g_lastBytes = ReadResidentBytes();
    g_lastRead = now;
    g_haveRead = true;
  }
  return g_lastBytes;
}

void OverrideProcessMemoryBytes(std::optional<int64_t> bytes) { g_override = bytes; }

}  // namespace platform
