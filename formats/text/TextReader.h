#pragma once
// Reading plain text into a document: the encoding settled from a byte-order mark, a UTF-8 check
// or a letter score (and confirmed by the user where it is a guess), paragraphs split at line
// ends, and the line-end style the text mostly uses kept for saving it again.

#include <filesystem>

struct TDocLoadContext;

// What opening plain text follows besides the file.
struct TTextReaderOptions {
  // "Always show the "File &conversion" dialog when opening plain text files"
  bool alwaysAskEncoding = false;
};
TTextReaderOptions& TextReaderOptions();

// Fills the document from the loader context's source. False when the user cancelled the
// encoding question (the error is then already reported) or the text could not be read.
[[nodiscard]] bool ReadTextFile(TDocLoadContext& context);

// Forgets the encoding the user chose last (the program's start, and tests).
void ForgetChosenTextEncoding();
