#pragma once
// Deletion of text: the range a deletion may take (a story keeps its last paragraph mark, a
// cell's end mark never goes alone, wholly selected cells lose only their content, paragraphs
// join in the first one's format) and what goes with it (note texts of deleted references,
// header and footer links of merged sections, range objects at the start of a story deleted
// whole, smart spaces). It runs inside an operation.

#include <cstdint>

#include "base/FormatProps.h"
#include "document/model/TextRange.h"

class TDoc;
class TCompoundFragment;

// Bits of the deletion flags.
enum TDeleteFlag : uint32_t {
  dfNoObjects = 0x0004,          // the text carries no objects; no drop-cap check
  dfKeepJoinFormat = 0x0008,     // joined paragraphs keep the later one's format
  dfLeaveNotes = 0x0010,         // note texts, header and footer containers and sections stay
  dfDetachFromEnd = 0x0020,      // range objects are detached from the range's end
  dfSmartSpaces = 0x0040,        // smart spaces at the deletion point
  dfSmartSpacesForWords = 0x0080,  // smart spaces for each range of whole words
  dfWholeLastPar = 0x0100,       // a range to the main text's end may take its last paragraph whole
  dfKeepRangeAsIs = 0x0200,      // never change the range for the paragraph marks it holds
  dfListFormatCarry = 0x0800,    // a list paragraph's format carries over from character 0 too
  dfKeepSectionLinks = 0x1000,   // merged sections keep their header links and formats
  dfSelectedShapes = 0x8000,     // the selected floating shapes go too
};

// The character properties a deletion leaves for typing: of the first removed character and of
// the character after the range (both those at the start when nothing was removed).
struct TDeletedProps {
  TCharProps atStart{};
  TCharProps after{};
};

// Deletes every range of the list (or start .. end when there is none); true when something
// was deleted. The caret goes to the start of what was deleted.
bool DeleteRange(TDoc& doc, const TCompoundFragment* list, TTextPos start, uint32_t flags, TTextPos end,
                 TDeletedProps* props = nullptr);
