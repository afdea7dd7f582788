#pragma once
// After formatted text is pasted, its formatting meets the destination's: a picture takes the
// typing attributes at the place, and text the program inserts itself (clips, pictures: edit
// flag kEditFlagPreparedInsertion) takes the destination paragraph's format and character
// properties wherever its own are the defaults; size and language always, the font unless the
// caller keeps it.

#include <cstdint>

#include "base/FormatProps.h"
#include "document/model/TextRange.h"

class TDoc;

// Bits of the program-wide edit flags that steer the adaptation.
constexpr uint32_t kEditFlagKeepPastedFont = 0x100;
constexpr uint32_t kEditFlagNoFormatAdaptation = 0x200;

// What the pasted range is adapted against, taken at the place before the paste.
struct TPasteDestinationFormat {
  TParFormat par;
  TCharProps typing;
};
TPasteDestinationFormat CapturePasteDestination(TDoc& doc, const TTextPos& at);

// Adapts the pasted range as one or two undoable steps; the post-actions caret and selection
// stay as the paste left them.
void AdaptPastedFormatting(TDoc& doc, const TTextRange& pasted, const TPasteDestinationFormat& destination,
                           bool picture);
