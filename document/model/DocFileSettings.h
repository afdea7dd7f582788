#pragma once
// What a document file records about the document beside its text and formatting: its code
// page, what kind of stored document it is, and the user's writing target.

#include <cstdint>

// The progress of a writing target that was reached.
constexpr int32_t kWritingTargetReached = 0x7FFFFFFF;

// A target amount of text the user set: amount of the kind, counted from relativeTo.
struct TWritingTarget {
  bool set = false;
  uint8_t kind = 0;  // 0 characters without spaces, 1 characters with spaces, 2 words
  int32_t amount = 0;
  int32_t relativeTo = 0;  // the count the document had when the target was set
  int32_t progress = 0;    // count minus relativeTo, may be negative; kWritingTargetReached

  bool Reached() const { return set && progress == kWritingTargetReached; }
  // Written with the document while set and not reached.
  bool Stored() const { return set && amount != 0 && !Reached(); }
};

struct TDocFileSettings {
  int32_t ansiCodePage = 1252;
  bool isZoridaVuro = false;
  // The kind of table selection a clipboard fragment was copied from: 0 text, 1 a block of
  // cells, 2 whole rows, 3 the whole table, 255 none.
  uint8_t tableSelectionKind = 255;
  bool shapeSelection = false;  // the document holds selected shapes, not text
  TWritingTarget writingTarget;
  // The view the file was saved with, for the window to take: zoom percent (0 none recorded)
  // and zoom mode.
  int32_t zoom = 0;
  uint8_t zoomMode = 0;
};
