#pragma once
// Small questions about a laid-out line and its neighbours in the paragraph.

#include <cstdint>

#include "document/model/CompoundFragment.h"

enum class TNoteKind : uint8_t;
class TPar;
struct TLine;

// The lines of the paragraph, 0 without a line list.
int32_t GetParLineCount(const TPar& par);
// Only column and page breaks come before the line, and the line is not a lone such break.
bool IsFirstTextLine(const TLine& line);
// The line shows the paragraph's list label (not on the drop-cap line).
bool LineShowsListLabel(const TLine& line);
// The first and last piece of the line's row; the line itself when it is alone on its row.
TLine& FirstPieceOfRow(TLine& line);
TLine& LastPieceOfRow(TLine& line);
// The line covers the paragraph's last character.
bool IsLastLineOfPar(const TLine& line);
// The plain code of the line's k-th character; 0 outside the line.
char16_t LineChar(const TLine& line, int32_t k);
// The last character is a column, line or page break, or the one before it a page break.
bool LineEndsWithBreak(const TLine& line);
// The same for column and page breaks, and a section break whose section starts a page.
bool LineEndsWithPageOrColumnBreak(const TLine& line);
// One character, a page or column break.
bool IsLoneBreakLine(const TLine& line);
// The last character is a section break.
bool LineEndsWithSectionBreak(const TLine& line);
// A fit-to-page picture that stands on a page of its own: main text outside tables in a
// single-column section.
bool IsLoneFitPictureLine(const TLine& line);
// Text is drawn at exact layout positions (never here: no separate text engine).
bool IsDirectWriteLine(const TLine& line);
// Adds the text ranges of the notes of that kind referenced on the line to the fragment (made
// when null); a note that starts in the paragraph after the last range's end extends that range.
void CollectLineNotes(const TLine& line, TNoteKind noteKind, TFragmentPtr& fragment);
