#pragma once
// The copy of a selection that the clipboard and the Zorida Vuro take: a windowless document
// holding what is selected and nothing else. The ranges of a multiple selection each start a
// paragraph of their own; of a selection of whole table columns only the selected cells are kept.

#include <memory>

#include "document/model/TextRange.h"

class TDoc;
class TMemory;

// Null when the selection is empty or a range cannot be copied.
std::unique_ptr<TDoc> CopySelectionToHolder(TDoc& source);
// What the holder took: its main text without the final paragraph mark, which only closes it.
TTextRange HolderContentRange(const TDoc& holder);
// Where the main text's final paragraph mark stands.
TTextPos MainTextFinalMark(const TDoc& doc);
// The range written as RTF the way a copy writes it; false when nothing was written.
bool WriteRangeAsRtfCopy(TDoc& doc, const TTextRange& range, TMemory& rtf);
