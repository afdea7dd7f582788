/*
 * Adds the allocator's huge-page setting to the environment and re-executes the running program,
 * so that the C library finds it at start. The variable itself marks the restart as done, which
 * ends the cycle after one round.
 */
#include "platform/HugePageHeap.h"

#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace {

constexpr std::string_view kTunablesVariable = "GLIBC_TUNABLES";
constexpr std::string_view kHugePageTunable = "glibc.malloc.hugetlb";

bool SanitizerOwnsHeap() {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
  return true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
  return true;
#else
  return false;
#endif
#else
  return false;
#endif
}

}  // namespace

bool ChooseHugePageHeap() {
  if (SanitizerOwnsHeap()) return false;
  const char* current = std::getenv(kTunablesVariable.data());
  std::string tunables = current ? current : "";
  // Already chosen, by a restart or by the user: the second start must not loop.
  if (tunables.find(kHugePageTunable) != std::string::npos) return false;
  // Tunables are separated by colons, so the user's "a=1" becomes "a=1:glibc.malloc.hugetlb=1" and
  // keeps its effect.
  if (!tunables.empty()) tunables += ':';
  tunables += std::string(kHugePageTunable) + "=1";
  return setenv(kTunablesVariable.data(), tunables.c_str(), 1) == 0;
}

void RestartWithHugePageHeap(char** argv) {
  if (argv == nullptr || argv[0] == nullptr || !ChooseHugePageHeap()) return;
  // Returns only on failure, and the caller then simply carries on.
  execv("/proc/self/exe", argv);
}
