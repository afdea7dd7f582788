#pragma once
// The Word test of format detection: is the file a compound file whose "WordDocument" stream
// begins with the identifier of Word 6/95 or Word 97-2003?

#include "formats/ReaderFrame.h"

// True when the file is a Word binary document; then the context holds the compound file, the
// stream and its first bytes for the reader. Runs once per load and never writes to the file:
// the document keeps its own handle and lock.
[[nodiscard]] bool TestWordFile(TDocLoadContext& context);
