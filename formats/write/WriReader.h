#pragma once
// Reading Windows Write files: the text, fonts with the code pages their names imply, character
// runs (font, size, bold, italic, underline, raised and lowered text), paragraph runs
// (alignment, indents, line spacing, tab stops) and Windows metafile pictures. Headers, footers
// and embedded objects are skipped; Write files are only read, never saved.

struct TDocLoadContext;

// Fills the context's document from the whole Write file (or memory block); true also when the
// document is loaded for its properties only, which a Write file does not hold. False when the
// file is damaged.
[[nodiscard]] bool ReadWriFile(TDocLoadContext& context);
