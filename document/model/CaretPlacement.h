#pragma once
// Moving the caret as commands and keys do: to a paragraph and character (past the continuation
// cells of vertical merges), to the selection's start, and keyboard moves that place the caret
// or extend the selection from its anchor.

#include <cstdint>

#include "document/model/TextRange.h"

class TDoc;

// Clamps the character, locates the position and places the caret with the flags (TCaretFlag).
void MoveCaretTo(TDoc& doc, int32_t par, int32_t character, int32_t lineHint, uint32_t flags);
// The first range's start becomes the anchor and the caret goes there.
void MoveCaretToSelectionStart(TDoc& doc);

enum class TPlaceMode : uint8_t {
  Extend = 0,  // the selection runs from its anchor to the position
  Place = 1,   // the caret goes there and the selection goes
  Keep = 2,    // the caret goes there, the selection stays
};
// A keyboard move: hidden paragraphs are stepped over; the place joins the go-back ring.
void PlaceCaretAt(TDoc& doc, const TTextPos& pos, TPlaceMode mode);
