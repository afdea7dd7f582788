#pragma once
// What the selection holds and where the stories lie: the questions the user interface asks
// before it enables a command or fills a dialog, the story ranges the commands work on, and the
// repaint helpers that redraw only what a selection change touched.

#include <cstdint>
#include <functional>
#include <vector>

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"

class TDoc;
class TField;
class TPar;
class TShape;
enum class TStory : uint8_t;

// ---- Selection content.
// Exactly one non-empty range is selected and it holds exactly one object character.
bool IsSinglePictureSelected(TDoc& doc);
// The range holds exactly one character and it is a picture or shape.
bool IsSingleObjectRange(const TDoc& doc, const TTextRange& range);
// Bits of the kinds CountSelectedPictures counts.
enum TPictureKindBits : uint8_t { pkInline = 0x01, pkHorizontalRule = 0x02 };
// The object characters the selection covers in paragraphs flagged as holding pictures (bit 0)
// or horizontal rules (bit 1); each counted shape notes its paragraph and goes to shapes and its
// one character to ranges when they are given. Bit 0 also counts the selected floating shapes and
// those anchored in paragraphs the selection covers wholly.
int32_t CountSelectedPictures(TDoc& doc, std::vector<TShape*>* shapes, TCompoundFragment* ranges, uint8_t kindBits);
// The floating shapes anchored in paragraphs that a non-empty range covers up to their mark.
std::vector<TShape*> FloatingShapesInWholeParagraphs(const TDoc& doc, const TCompoundFragment& ranges);
// Some paragraph of the ranges has a built-in heading style.
bool FragmentHasHeadings(TDoc& doc, const TCompoundFragment& ranges);
bool SelectionHasHeadings(TDoc& doc);
// The range starts in a table row after the row's start or ends in one before the row's end,
// unless both ends lie in one cell before its end mark.
bool RangeSplitsTableRow(TDoc& doc, const TTextRange& range);
// A range ending in a note story covers the final paragraph mark of a note text.
bool RangeHasNoteEndMark(TDoc& doc, const TTextRange& range);
bool SelectionHasNoteEndMark(TDoc& doc);
// A range in a note story whose start and end paragraph lie in different note texts.
bool RangeCrossesNotes(TDoc& doc, const TTextRange& range);
bool SelectionCrossesNotes(TDoc& doc);
// The caret (no selection) or the start of a selected range lies in a note story.
bool SelectionInNotes(TDoc& doc);
// The position is the last character of the note text that holds it.
bool IsAtNoteEnd(TDoc& doc, const TTextPos& pos);
// The note texts of a note story in document order.
std::vector<TField*> ListNotesOfStory(TDoc& doc, TStory story);
// The shape of the object character at the position; null for any other character.
TShape* ShapeAt(TDoc& doc, const TTextPos& pos);
// A non-empty range object overlaps the range without lying around it (one that starts in an
// earlier and ends in a later paragraph is ignored); strict: only one that reaches out of the
// range's paragraphs counts.
bool RangeOverlapsFieldEdge(TDoc& doc, const TTextRange& range, bool strict);
// Both ends at a paragraph's edge or beside a non-word character, and not a single object.
bool IsWholeWordRange(TDoc& doc, const TTextRange& range);
bool FragmentsAreWholeWords(TDoc& doc, const TCompoundFragment& ranges);
// Some character of the range is below 32 in plain text (objects, tabs, breaks, marks).
bool RangeContainsControlChars(TDoc& doc, const TTextRange& range);
// Interaction bits of the document window for a mouse drag, and for a busy window.
constexpr uint32_t kTrackingInteractions = 0x0F0506A1;
constexpr uint32_t kBusyInteractions = 0x0F050681;
// A ruler of the window is being dragged; counts as both.
constexpr uint32_t kRulerTracking = 0x80000000;
bool IsMouseOrRulerTracking(const TDoc& doc);
bool IsWindowBusy(const TDoc& doc);

// ---- Selection copies and story ranges.
// A copy of the selection; the caret's whole paragraph when nothing is selected.
TFragmentPtr SelectionCopy(TDoc& doc);
int32_t FirstSelectedPar(const TDoc& doc);
// The position becomes the last character / the end of the paragraph; a negative paragraph
// means the one before the position's own.
void SetPosToParLastChar(const TDoc& doc, TTextPos& pos, int32_t par);
void SetPosToParEnd(const TDoc& doc, TTextPos& pos, int32_t par);
TTextRange GetParRange(const TDoc& doc, int32_t par);
TTextRange GetWholeDocRange(const TDoc& doc);
TTextRange StoryRange(const TDoc& doc, TStory story);
TTextRange MainTextRange(const TDoc& doc);
// The header or footer container being edited, null when none.
TField* EditedHeaderFooter(TDoc& doc);
TTextRange EditedHeaderFooterRange(TDoc& doc);
// The edited header or footer, else the story of the caret.
TTextRange CaretStoryRange(TDoc& doc);
// The edited header or footer, else main text, footnotes and endnotes.
TTextRange SearchRange(TDoc& doc);
// Where keyboard navigation moves: the search range while Find works in the document, else the
// caret's story range; it ends at the end of the last paragraph that is not hidden.
TTextRange GetNavigationRange(TDoc& doc);
// The edited header or footer, else one range for each of the stories 0 to 2 that has paragraphs.
void FillStoryRanges(TDoc& doc, TCompoundFragment& ranges);

// ---- Repainting.
// Repaints the lines of the ranges, or the whole window when a range covers the end of a cell or
// row; nothing for an empty selection.
void RepaintRange(TDoc& doc, const TCompoundFragment& ranges);
// Repaints what lies in only one of the old range and the selection's outer range.
void RepaintSelectionChange(TDoc& doc, const TTextRange& oldRange);
// The document has locked fragments and is shown in a window.
bool ShowsLockedFragments(const TDoc& doc);
// Exchanges the selection with the locked fragments' ranges; the painters call it before and
// after drawing the locked fragments as a second selection.
void SwapLockedSelection(TDoc& doc);
