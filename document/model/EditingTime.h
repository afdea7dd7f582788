#pragma once
// How long a document has been edited and how many characters were typed into it. Every
// editing command, key and typed character accounts the time since the activity before, up to
// 30 s; after a longer pause (or at the first activity) one second stands for the thinking time.

#include <cstdint>

class TDoc;

struct TEditingTime {
  double milliseconds = 0;
  uint32_t lastTick = 0;  // of the last counted activity
  bool hasTick = false;
  int64_t typedCharacters = 0;
};

// Pauses longer than this count as one second.
constexpr uint32_t kEditingPauseMs = 30000;
constexpr uint32_t kEditingPauseCreditMs = 1000;

// The document's record, made on first use. Kept by the document's run-wide number, which no
// later document takes, so that a closed document's record can never pass to a new one.
TEditingTime& EditingTimeOf(const TDoc& doc);
// Drops the record; the document does it when it is freed.
void ForgetEditingTime(const TDoc& doc);
// Adds the time since the last activity (platform::TickCount) to the document's editing time.
void AccountEditingTime(TDoc& doc);
// The typing path: count characters typed (negative: taken back by a replacement).
void CountTypedCharacters(TDoc& doc, int64_t count);
// The editing time in whole seconds, rounded.
uint32_t EditingSeconds(const TEditingTime& time);
