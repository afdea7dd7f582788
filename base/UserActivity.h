#pragma once
// The time of the last user activity: the clock that all idle times measure from.

#include <cstdint>

// Stamps the current tick count as the last user activity.
void NoteUserActivity();
// The tick count of the last user activity (0 before the first).
uint32_t LastUserActivityTick();
