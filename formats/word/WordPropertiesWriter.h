#pragma once
// The document-wide records of a Word file: its font table, its settings record (DOP), the
// information texts and the two summary-information property sets.

#include <cstdint>
#include <string>
#include <vector>

#include "formats/word/WordFib.h"
#include "formats/word/WordWriterResources.h"

class TDocWriteContext;

// The name Word files give as the program that wrote them.
extern const char kWordApplicationName[];

// Appends the font table: Times New Roman, Symbol, then the fonts of resources.fontOrder. Names
// longer than the record's size byte can tell are cut.
TWordTableSpan WriteWordFontTable(const TWordWriterResources& resources, std::vector<uint8_t>& tableStream);
// Appends the 500-byte settings record.
TWordTableSpan WriteWordDop(TDocWriteContext& context, std::vector<uint8_t>& tableStream);
// Appends the information texts (SttbfAssoc); an empty last-saved-by gives the author.
TWordTableSpan WriteWordAssocTexts(TDocWriteContext& context, std::vector<uint8_t>& tableStream);

struct TWordSummaryStreams {
  std::vector<uint8_t> summary;     // "\005SummaryInformation"
  std::vector<uint8_t> docSummary;  // "\005DocumentSummaryInformation"
};
// The two property-set streams of the document's properties.
TWordSummaryStreams WriteWordSummary(TDocWriteContext& context);
