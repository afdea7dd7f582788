#pragma once
// The list tables of a Word file: one definition per used list with its levels, one override
// per list that names it, and an empty name per list.

#include <cstdint>
#include <vector>

#include "formats/word/WordFib.h"
#include "formats/word/WordWriterResources.h"

class TDocWriteContext;

struct TWordListTables {
  TWordTableSpan definitions;  // PlfLst with the levels
  TWordTableSpan overrides;    // PlfLfo
  TWordTableSpan names;        // SttbListNames
};

// Appends the list tables of the used lists to the table stream; nothing (all spans empty)
// when no list is used. A list's Word number is its number in context.usedLists.
TWordListTables WriteWordLists(TDocWriteContext& context, const TWordWriterResources& resources,
                               const TWordModifierEncoders& encoders, std::vector<uint8_t>& tableStream);
