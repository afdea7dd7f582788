#pragma once
// Widow and orphan control and keep lines together over the lines of one paragraph: where line
// placement takes a page snapshot, and what it undoes when the box ran out of room.

#include <cstdint>

// The paragraph being placed.
struct TKeepLinesPar {
  int32_t lineCount = 0;
  int32_t firstToPlace = 0;
  int32_t lastToPlace = 0;
  bool widowControl = false;
  bool keepTogether = false;
  bool atColumnTop = false;
  // The rules hold here (Print Layout, outside headers and footers).
  bool applies = false;
};

// Before placing line k: a snapshot for moving the whole paragraph.
bool TakesOrphanSnapshot(const TKeepLinesPar& par, int32_t k);
// Before placing line k: a snapshot for moving the last two lines.
bool TakesWidowSnapshot(const TKeepLinesPar& par, int32_t k);

enum class TKeepLinesAction : uint8_t {
  Keep,         // what was placed stays
  MoveLastTwo,  // back to the widow snapshot; the last two lines go on
  MoveWhole,    // back to the orphan snapshot; the whole paragraph goes on
};

// After the box ran out of room with lines up to lastPlaced (-1: none) placed.
TKeepLinesAction DecideKeepLines(const TKeepLinesPar& par, bool widowSnapshot, bool orphanSnapshot,
                                 int32_t lastPlaced);
