#pragma once
// The reader of DOCX (WordprocessingML) packages, run by the loader once format detection has
// unpacked the package into its folder.

#include "formats/ReaderFrame.h"

// Fills the context's document; false when the package has no readable main part.
[[nodiscard]] bool ReadDocxFile(TDocLoadContext& context);
