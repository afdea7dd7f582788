#pragma once
// Milliseconds from a steady clock as a 32-bit tick count that wraps about every 49.7 days;
// differences are taken modulo 2^32, so they stay right across the wrap. Tests install their
// own source.

#include <cstdint>
#include <functional>

namespace platform {

uint32_t TickCount();
// Milliseconds from earlier to later, right across one wrap of the counter.
inline uint32_t TickDiff(uint32_t later, uint32_t earlier) { return later - earlier; }

// A test seam whose default is the real behaviour; it registers no hook.
using TTickSource = std::function<uint32_t()>;
// Installs a source of tick counts (empty: the steady clock again) and returns the previous one.
TTickSource SetTickSource(TTickSource source);
// True while an installed source, not the steady clock, gives the ticks.
bool HasTickSource();

}  // namespace platform
