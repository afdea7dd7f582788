#pragma once
// The reader of Word 97-2003 and Word 6/95 binary documents (".doc"), run by the loader after
// the Word test left the compound file, its "WordDocument" stream and header in the context.

#include "formats/ReaderFrame.h"

// Fills the context's document; false when the file cannot be read (the loader reports it),
// or when it is encrypted (this reader has shown why). The compound file is released either way.
[[nodiscard]] bool ReadDocFile(TDocLoadContext& context);
