#pragma once
// The reader of DOCX (WordprocessingML) packages, run by the loader over the package that format
// detection unpacked, or over a memory block it unpacks itself.

#include "formats/ReaderFrame.h"

// Fills the context's document; false when the package has no readable main part.
[[nodiscard]] bool ReadDocxFile(TDocLoadContext& context);
