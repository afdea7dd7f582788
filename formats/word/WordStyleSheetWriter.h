#pragma once
// The style sheet of a Word file as the writer stores it: a fixed header, then one entry per
// Word style index, empty where no style has that index.

#include <cstdint>
#include <vector>

#include "formats/word/WordFib.h"
#include "formats/word/WordWriterResources.h"

class TDocWriteContext;

// Appends the style sheet to the table stream at the next multiple of 512 (the gap zero-filled)
// and returns where it lies. The styles carry their Word indices (AddWordNoteStyles).
TWordTableSpan WriteWordStyleSheet(TDocWriteContext& context, const TWordWriterResources& resources,
                                   const TWordModifierEncoders& encoders, std::vector<uint8_t>& tableStream);
