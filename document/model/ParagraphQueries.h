#pragma once
// What the layout, painting, spelling and the editing operations ask of a paragraph: its style,
// the line holding a character, list labels, breaks and note marks, the word-break test, and the
// spell-check bookkeeping each paragraph keeps.

#include <cstdint>
#include <string>
#include <vector>

#include "base/FormatProps.h"

class TPar;
class TStyle;
struct TLine;

// The style at the paragraph's style index in its document's style list; null when invalid.
const TStyle* GetParStyle(const TPar& par);

enum class TPreferPrevious : uint8_t { No, Yes };
// The index of the line that holds the character (-1 without lines). At the first character of a
// line, with a hint below that line, the previous line is meant when preferred or when it ends
// without a column, line or page break (a soft wrap).
int32_t FindLine(const TPar& par, int32_t character, int32_t lineHint, TPreferPrevious prefer);
// Every character before index i is a column or page break.
bool OnlyBreaksBefore(const TPar& par, int32_t i);
// The lines are valid and the first one is placed in a layout box.
bool IsPlaced(const TPar& par);
// The left indent in pixels at the zoom of the line starting at firstChar: the first-line indent
// counts for the first line and for a line preceded only by breaks. Draft views shift a
// paragraph that reaches left of the margin back to it (list labels excepted).
int32_t GetLineIndent(const TPar& par, int32_t firstChar);
// Twips below the text for the bottom border (the last paragraph of a group with the same border
// set) or the between border; 0 without borders and for list labels.
int32_t GetBottomBorderSpace(const TPar& par);

// Not a label itself and owns a label paragraph.
bool HasListLabel(const TPar& par);
// In a list, on a level that shows a number (or nothing).
bool IsNumberedListPar(const TPar& par);
// The label shown before a numbered paragraph as text (renumbering first when numbers are
// stale): the number without its follower, and a space when the paragraph has text.
std::u16string GetListLabelText(TPar& par);

enum class TCountSectionBreak : uint8_t { No, Yes };
// A column or page break character, or (when counted) a section break at the end.
bool HasPageOrColumnBreak(const TPar& par, TCountSectionBreak countSectionBreak);
// Holds an automatic note-number mark.
bool ContainsNoteMark(const TPar& par);
// Holds characters besides the token that ends it.
bool HasTextBeforeEnd(const TPar& par);
// The indexes of the text units drawn in a symbol font or inside a SYMBOL field (normalises).
std::vector<int32_t> GetSymbolCharIndexes(TPar& par);
// Numbers the note references from the line's start to the paragraph's end, footnotes from
// footnote on and endnotes from endnote on (both advance): automatic references take the number
// in their section's format, and their note texts are laid out again when it changed (true then);
// a reference with its own mark keeps the number before it.
bool UpdateNoteNumbers(TPar& par, const TLine& line, int32_t& footnote, int32_t& endnote);
// In a note text whose reference numbers itself, every note-number mark of the paragraph takes
// the reference's number text; true when a text changed.
bool UpdateNoteNumberMarks(TPar& par);
// The character properties in effect at the paragraph mark.
TCharProps ParMarkCharProps(const TPar& par);

// Character c ends a word at that position: a separator, or an apostrophe in French or Italian.
bool IsWordBreakChar(const TPar& par, char16_t c, int32_t position);

// Drops the spelling data when the spell-checker set or the paragraph's text changed since it
// was gathered.
void ResetSpellMarksIfCheckersChanged(TPar& par);
// Widens the checked span by a..b when it overlaps, touches or covers it (or nothing is
// checked yet); a disjoint span is not recorded.
void AddCheckedSpan(TPar& par, int32_t a, int32_t b);
// Records a mark unless one with the same two keys exists.
void AddSpellMark(TPar& par, uint32_t key, uint32_t key2, uint32_t value);
// The data are of the current checkers and text, and the checked span covers a..b.
bool IsSpellCheckValid(const TPar& par, int32_t a, int32_t b);
