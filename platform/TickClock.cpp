/*
 * Gives ticks from the installed source or, without one, from the steady clock.
 */
#include "platform/TickClock.h"

#include <chrono>
#include <utility>

namespace platform {

namespace {
// Built on first use, so it is ready even during static initialisation elsewhere.
TTickSource& Source() {
  static TTickSource source;
  return source;
}
}  // namespace

uint32_t TickCount() {
  if (Source()) return Source()();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  // The cast keeps the low 32 bits: 2^32 + 5 milliseconds give 5.
  return static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(since).count());
}

TTickSource SetTickSource(TTickSource source) { return std::exchange(Source(), std::move(source)); }

bool HasTickSource() { return static_cast<bool>(Source()); }

}  // namespace platform
