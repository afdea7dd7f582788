#pragma once
// Names for new documents: "Doc01.rtf" and on in the user's documents folder, never the name of
// an open document.

#include <cstdint>
#include <filesystem>

class TDoc;

// The number the next new document's name takes (1..99, cycling).
extern int32_t NewDocumentCounter;

// A free name for the document in the user's documents folder with its format's extension.
std::filesystem::path MakeNewDocName(const TDoc& doc);
