#pragma once
// The Word 97-2003 writer: the saved range and the stories it needs (footnotes, headers and
// footers, endnotes) as one piece of 8-bit or UTF-16 text, with their property runs, fields,
// bookmarks, notes, sections and the hidden bookmarks that carry the caret, the writing target
// and collapsed headings, in a compound file written to the writer context's output.

#include <cstdint>

class TDocWriteContext;

// 0 success, 2 failure; the document is as before the call in both cases.
uint8_t WriteWordDocument(TDocWriteContext& context);
