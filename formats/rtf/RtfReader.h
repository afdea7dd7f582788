#pragma once
// The RTF reader: turns the RTF in a loader context's input window into the context's document.
// Also reads the program's own storage documents, which are RTF with words of its own.

#include "formats/ReaderFrame.h"

// Groups nested deeper than this save no state of their own: plain groups are read as part of the
// group at this depth, destinations are skipped.
constexpr int kMaxRtfGroupDepth = 512;

// What the reader takes from the user's settings; the shell sets it from them at start.
struct TRtfReaderSettings {
  // "ColH": 0 collapsible headings on and kept in documents, 1 on but not kept, 2 off.
  int32_t collapsedHeadings = 0;
};
TRtfReaderSettings& RtfReaderSettings();

// Reads to the end of the outermost group or of the data. False when the data could not be
// read to its end (the document keeps what was read); a failed file read throws EFileMessage.
[[nodiscard]] bool ReadRtfFile(TDocLoadContext& context);
