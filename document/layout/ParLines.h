#pragma once
// Breaking a paragraph into lines: new lines from the layout's pool, re-breaking a paragraph in
// place, and FormatParLines, which runs the line formatter once per line (plain, drop cap, or
// cut around floating shapes).

#include <cstdint>

class TLayoutContext;
class TPar;
struct TLine;
struct TWrapContext;

// A line from the pool for the paragraph, following its last line, starting from the current
// character state of the context; not yet in the paragraph's list.
TLine* NewLine(TLayoutContext& context, TPar& par);
// Gives the line back to its paragraph's layout (pooled, or freed under memory pressure).
void ReleaseLine(TLine* line);

enum class TFormatNow : uint8_t { No, Yes };
// Releases every line of the paragraph; with Yes breaks it again for the width (twips) less its
// right indent and marks it laid out, else clears its laid-out and normalised flags.
void RebuildParLines(TPar& par, TFormatNow formatNow, int32_t width);
// (Re)builds the paragraph's lines from line fromLine on for the width (twips); with a wrap
// context the lines are cut around its obstacles.
void FormatParLines(TLayoutContext& context, TPar& par, int32_t fromLine, int32_t width, TWrapContext* wrap);
