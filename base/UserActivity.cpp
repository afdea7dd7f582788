/*
 * Keeps one tick stamp, which each noted activity overwrites.
 */
#include "base/UserActivity.h"

#include "platform/TickClock.h"

namespace {

uint32_t lastActivity = 0;

}  // namespace

void NoteUserActivity() { lastActivity = platform::TickCount(); }

uint32_t LastUserActivityTick() { return lastActivity; }
