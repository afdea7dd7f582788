#pragma once
// Word-boundary classes of the places between characters, and the smart-space adjustment that
// insertion and deletion run where text was put in or taken out: doubled spaces go, a missing
// one between two words comes.

#include <cstdint>
#include <string_view>

#include "document/model/TextRange.h"

class TDoc;
struct TSmartSpaceOptions;

// Classes of a character next to a place.
enum TSpacingClass : uint8_t {
  scWhitespace = 0,
  scOpening = 1,  // SL set or the paragraph's start
  scClosing = 2,  // SR set or the paragraph's end
  scOther = 3,
  scWord = 4,  // word character or punctuation
};

struct TSpacingClasses {
  uint8_t before = 0;
  uint8_t after = 0;
  uint8_t opensAfter = 0;   // the character after is in the SL set
  uint8_t closesAfter = 0;  // at the paragraph's end, or the character after is in the SR set
  uint8_t neither = 0;      // neither of the two
};

// The classes at index i of the paragraph's plain text (with its mark); options null: the
// AutoCorrect options of the language in effect there.
TSpacingClasses GetSpacingClasses(TDoc& doc, int32_t par, int32_t i, std::u16string_view text,
                                  const TSmartSpaceOptions* options);

struct TSmartSpaceResult {
  int32_t before = 0;    // spaces removed before the position
  int32_t after = 0;     // spaces removed after it
  int32_t inserted = 0;  // 1 when a space was put in
};

// Removes doubled spaces at the position, or puts in a space where two words touch, as steps
// of the operation under way.
TSmartSpaceResult AdjustSpacesAt(TDoc& doc, const TTextPos& pos);
