#pragma once
// The language a document is mostly written in: the overused-words data and the eBook export
// take it.

#include <cstdint>

class TDoc;

// The language id at the start of most paragraphs of the main text, footnotes and endnotes;
// among equal counts the one met later walking back from the last paragraph.
int32_t MainLanguage(TDoc& doc);
