#pragma once
// Deletion of text and typing over it: the range a deletion may take (a story keeps its last
// paragraph mark, joined paragraphs, whole paragraphs), what goes with it (note texts of deleted
// references, range objects at the start of a story deleted whole), and replacing a range by
// typed text in the look of the text it replaces. They run inside an operation.

#include <cstdint>
#include <string_view>

#include "document/model/TextRange.h"

class TDoc;
class TCompoundFragment;

// Bits of the deletion flags.
enum TDeleteFlag : uint32_t {
  dfNoObjects = 0x0004,       // the text carries no objects
  dfLeaveNotes = 0x0010,      // note texts of deleted references stay
  dfWholeLastPar = 0x0100,    // a range to the main text's end may take its last paragraph whole
  dfKeepRangeAsIs = 0x0200,   // never change the range for the paragraph marks it holds
};

// Deletes every range of the list (or start .. end when there is none); true when something
// was deleted. The caret goes to the start of what was deleted.
bool DeleteRange(TDoc& doc, const TCompoundFragment* list, TTextPos start, uint32_t flags, TTextPos end);
// Deletes start .. end and types the text in its place, in the look of the first character
// replaced; returns the position after the text.
TTextPos TypeText(TDoc& doc, TTextPos start, TTextPos end, uint32_t flags, std::u16string_view text);
