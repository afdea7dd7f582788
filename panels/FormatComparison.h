#pragma once
// Comparing the formatting of two fragments: the text the Reveal formatting page shows while a
// comparison runs, and what its links do (record the selection, end, apply one fragment's
// formatting to the other).

#include <cstdint>

#include "base/FormatProps.h"

class TDoc;
class TRevealLinks;
class TRevealMarkup;

constexpr const char* kMsgSelectDifferentFragment =
    "Please make a selection different from the first recorded selection.";

// The compared values of a recorded fragment: the common formats without the slots and
// attributes that never count (character style, language, list attributes).
struct TComparedFormats {
  TCharProps chars{};
  TParFormat par{};
};
TComparedFormats ComparedFormatsOf(TDoc& doc, int fragment);

// The comparison text for the document's state (1 to 3).
void WriteComparisonText(TDoc& doc, TRevealLinks& links, TRevealMarkup& out);

// Link 20000: records the selection as the first or second fragment; recording the first one
// again is refused with the message. True when recorded.
bool RecordComparisonSelection(TDoc& doc);
// Link 20001.
void EndComparison(TDoc& doc);
// Link 20005: fragment `from`'s formats (0 or 1) go to the other fragment as one undo step.
void ApplyComparedFormatting(TDoc& doc, int from);
