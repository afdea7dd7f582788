#pragma once
// Finding text formatted like the selection: its character format, its paragraph format, or
// both.

class TDoc;

// Selects, in the main text, every stretch formatted like the selection: with font, the
// characters whose properties match those the selection has in common; with paragraph, the
// paragraphs whose format matches the one the selected paragraphs have in common (whole
// paragraphs, or with font too the matching characters in them). Properties the selection mixes
// match anything; row-end marks are left out. The caret goes to the end of the last stretch.
// False, with the selection left alone, when nothing matches.
bool FindSimilarFormatting(TDoc& doc, bool font, bool paragraph);
