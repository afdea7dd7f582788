#pragma once
// Names for new documents: "Doc01.rtf" and on in the user's documents folder, never the name of
// an open document.

#include <cstdint>
#include <filesystem>
#include <string>

class TDoc;

// The number the next new document's name takes (1..99, cycling).
extern int32_t NewDocumentCounter;

// A free name for the document in the user's documents folder with its format's extension.
std::filesystem::path MakeNewDocName(const TDoc& doc);

enum class TNameUse : uint8_t { FileName, Title };
// A name from the first sentence of the main text (end punctuation dropped, characters a file
// name cannot hold made spaces): as a title, or as a file name in the default's folder with its
// extension. The default when the main text has no words.
std::u16string SuggestNameFromText(const TDoc& doc, const std::u16string& defaultName, TNameUse use);
// The title a web page or a book made of the document carries: the one given at its last Save As
// Web Page, else its title property, else its first sentence; the default when all are empty.
std::u16string DocumentTitle(const TDoc& doc, const std::u16string& defaultTitle);
