#pragma once
// What each document remembers of the Control Board's bookmark, index-entry and list pages: the
// current item, by handle so that an object freed meanwhile is simply not found, and the top row.
// A top row stored as -1 - t means row t, to be adjusted so that the current item shows.

#include <cstdint>

#include "base/HandleTable.h"

struct TBoardListMemory {
  THandle current = kNoHandle;
  int32_t top = 0;

  // The next refresh moves the top row so that the current item is visible.
  void MarkTopForAdjustment() {
    if (top >= 0) top = -1 - top;
  }
  bool TopMarked() const { return top < 0; }
  int32_t TopRow() const { return top < 0 ? -1 - top : top; }
};

struct TBoardListState {
  TBoardListMemory bookmarks;
  TBoardListMemory indexEntries;
  TBoardListMemory lists;
};
