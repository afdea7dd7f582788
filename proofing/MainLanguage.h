#pragma once
// The language a document is mostly written in, by paragraphs.

#include <cstdint>

class TDoc;

// The language at the start of the most paragraphs of the main text and the notes; among equal
// counts the one met later walking back from the last endnote paragraph wins.
int32_t MainLanguage(TDoc& doc);
