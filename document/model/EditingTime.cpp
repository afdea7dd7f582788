/*
 * Keeps an editing-time record per document number, adds to it on each activity and converts it to
 * seconds. Looking a record up creates it, so even a read leaves an entry until ForgetEditingTime.
 */
#include "document/model/EditingTime.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "document/model/Document.h"
#include "platform/TickClock.h"

namespace {
std::unordered_map<int32_t, TEditingTime>& Records() {
  static std::unordered_map<int32_t, TEditingTime> records;
  return records;
}
}  // namespace

TEditingTime& EditingTimeOf(const TDoc& doc) { return Records()[doc.Number()]; }

void ForgetEditingTime(const TDoc& doc) { Records().erase(doc.Number()); }

void AccountEditingTime(TDoc& doc) {
  TEditingTime& time = EditingTimeOf(doc);
  const uint32_t now = platform::TickCount();
  // Without an earlier tick the gap is taken as 30001, just over the limit, so the first activity
  // earns 1000 ms. A gap of exactly 30000 still counts in full.
  const uint32_t since = time.hasTick ? platform::TickDiff(now, time.lastTick) : kEditingPauseMs + 1;
  time.milliseconds += since <= kEditingPauseMs ? since : kEditingPauseCreditMs;
  time.lastTick = now;
  time.hasTick = true;
}

void CountTypedCharacters(TDoc& doc, int64_t count) {
  TEditingTime& time = EditingTimeOf(doc);
  time.typedCharacters = std::max<int64_t>(0, time.typedCharacters + count);
}

uint32_t EditingSeconds(const TEditingTime& time) {
  return static_cast<uint32_t>(std::clamp(std::llround(time.milliseconds / 1000.0), 0LL, 0xFFFFFFFFLL));
}
