#pragma once
// The Go Back ring: the five most recent edit positions of the program, across documents.
// Entries name their document by serial number, so closed documents are recognised and skipped;
// Go Back visits them ordered by document and position and wraps around.

#include <array>
#include <cstdint>

#include "document/model/TextRange.h"

class TDoc;
class TCompoundFragment;

constexpr int kEditPositionCount = 5;

struct TEditPosition {
  int32_t document = 0;  // serial number; 0 free
  TTextPos pos;
  uint32_t tick = 0;
};

const std::array<TEditPosition, kEditPositionCount>& EditPositions();
// Frees every entry.
void ClearEditPositions();

// Records a position of the document (never one in a header or footer), replacing the oldest
// entry when the ring is full.
void RememberEditPos(TDoc& doc, const TTextPos& pos);
// Forgets the document's entries at the position / inside the fragment (ends included).
void RemoveEditPos(TDoc& doc, const TTextPos& pos);
void RemoveEditPosInRange(TDoc& doc, const TCompoundFragment& fragment);
// Goes to the next remembered position after the caret (by document, then position), wrapping
// around; returns the document it went to.
TDoc& GoBack(TDoc& doc);
