#pragma once
// A Word file's document-wide settings (its settings record, DOP) and its document properties:
// the information texts of its string table and, in Word 97-2003 files, the summary
// information property sets, which win over the texts.

#include <cstdint>
#include <span>

#include "formats/word/WordDefaults.h"

class TDoc;

namespace platform {
class TCompoundFile;
}

// The settings record: view zoom, default tab width, hyphenation, the language for new text,
// the first section's note settings, facing pages and mirror margins, and the dates and counts
// of the document properties. Bytes past the record's 500 are passed over; an empty record
// changes nothing.
void ReadWordDop(std::span<const uint8_t> dop, TWordVersion version, TDoc& doc);

// The information texts (the string table "SttbfAssoc"): title, subject, keywords, comments,
// author and last modified by, where not empty. A table that breaks off keeps what was read.
void ReadWordAssocTexts(std::span<const uint8_t> table, TWordVersion version, TDoc& doc);

// The "SummaryInformation" and "DocumentSummaryInformation" property sets of the file, in that
// order. Only sets in code pages 1250-1257 and 65001 are read; a missing or damaged set
// changes nothing.
void ReadWordSummaryInformation(const platform::TCompoundFile& file, TDoc& doc);

// What a load for the document's properties only reads: the information texts, then, for
// Word 97-2003, the property sets.
void ReadWordDocumentProperties(std::span<const uint8_t> assocTexts, TWordVersion version,
                                const platform::TCompoundFile& file, TDoc& doc);
