#pragma once
// Moving or copying text to another place of the same document by drag and drop: the source is
// written as RTF, a move deletes it, and the RTF is pasted at the drop position, all inside the
// one operation of kind DragDropText.

#include <cstdint>

#include "document/model/TextRange.h"

class TCompoundFragment;
class TDoc;

// Bits of the drag-and-drop flags.
enum TDragDropFlag : uint32_t {
  ddSelectDropped = 0x02,    // the dropped text becomes the selection
  ddTextOnlyRanges = 0x400,  // range objects' contents only, not their marks
  ddMove = 0x2000,           // move (else copy)
};

// Copies or moves the ranges of list (or sourceStart..sourceEnd when there is none) to drop;
// false when nothing was dropped (a move onto the moved text, nothing to write or paste).
bool DragDropText(TDoc& doc, const TCompoundFragment* list, const TTextPos& sourceStart, uint32_t flags,
                  const TTextPos& drop, const TTextPos& sourceEnd);

// Installs the method of kind DragDropText.
void InstallDragDropOperationMethods();
