#pragma once
// Typing: text put in at the caret or over the selection, with the rules of a word processor's
// keyboard: typed text takes the look of the text it replaces, overtype never takes a paragraph
// mark, Enter gives the new paragraph the next style and ends a list in an empty item, and a
// selection that cannot be replaced as one range is typed at its end. They run inside an
// operation.

#include <cstdint>
#include <string_view>

#include "document/model/TextRange.h"

class TDoc;
class TMemory;

// Deletes start .. end and types the plain text in its place, in the look of the first
// character replaced; returns the position after the text.
TTextPos TypeText(TDoc& doc, TTextPos start, TTextPos end, uint32_t flags, std::u16string_view text);
// Deletes start .. end and puts the formatted text with parEnds paragraph ends in its place.
TTextPos ReplaceRange(TDoc& doc, TTextPos start, TTextPos end, uint32_t flags, int32_t parEnds, TMemory& text);
// Before typing: a selection of one whole cell loses the cell's end mark; a selection that
// cannot be replaced as one range (several ranges, a note's last mark, part of a table row)
// gives way to the caret at the end of its first range.
void TrimSelectionForTyping(TDoc& doc);
// Plain text over the selection or at the caret, with overtype and the Enter rules.
void InsertTextAtCaret(TDoc& doc, std::u16string_view text, uint32_t flags);
// Formatted text over the selection or at the caret.
void InsertFragmentAtCaret(TDoc& doc, TMemory& text, int32_t parEnds, uint32_t flags);
