#pragma once
// The routines every addition of text ends in: formatted text spliced in at a position as one
// undoable step, plain text converted to formatted text (line ends, special characters, fonts
// that show each character) on the way. They run inside an operation that the caller began.

#include <cstdint>
#include <string_view>

#include "base/FormatProps.h"
#include "base/Memory.h"
#include "document/model/TextRange.h"

class TDoc;
class TSection;
struct TRegFont;
enum class TSectionBreak : uint8_t;
enum class TStory : uint8_t;

// Bits of the insertion flags.
enum TInsertFlag : uint32_t {
  ifEndsWithProps = 0x01,   // the text already restates the properties that follow it
  ifSelectInserted = 0x02,  // the inserted text becomes the selection
  ifNoObjects = 0x04,       // the text carries no objects
  ifSmartSpaces = 0x40,     // smart spaces at both ends of the inserted text
  ifCellAsText = 0x4000,    // page and column breaks stay breaks in a table cell
  ifNoFallbackFonts = 0x10000,
  ifSectionBreaks = 0x20000,  // the program's own text: 12, 0, kind makes a section break
};

// Splices formatted text with parEnds paragraph ends in at the position of the story (the text
// gets the restating property tokens appended unless it has them), keeping range objects at the
// place, hyperlinks that show their address and the order of the notes; returns the position
// after it (moved by smart spaces), which also becomes the post-actions caret.
TTextPos InsertFragment(TDoc& doc, TMemory& text, const TTextPos& at, uint32_t flags, TStory story, int32_t parEnds);
// A section for a break inserted at the position: a copy of the section in effect there with the
// break kind; the insertion of its break token hands it to the document. With takeLinks it takes
// over that section's header and footer links, so that they stay with the text before the break.
TSection& NewSectionAt(TDoc& doc, const TTextPos& at, TSectionBreak kind, bool takeLinks);
// Puts the note texts of the footnote and endnote stories into the order of their references;
// nothing while range objects are held apart for an edit or state flag NoNoteReordering is set.
void ReorderNotes(TDoc& doc);
// Checks formatted text from outside (files, clipboard) before it goes in and replaces its
// forbidden text units; false when it breaks the rules of formatted text.
[[nodiscard]] bool AdmitOutsideFragment(TMemory& text);
// Plain text in the typing attributes at the position: CR, LF and their pairs end paragraphs,
// control units become special characters or are dropped, and characters the font lacks switch
// to a font that has them; typing, when given, replaces the typing attributes, which the caller
// updates for the position first (UpdateTypingAttrs). Only with
// ifSectionBreaks and outside table cells, the units 12, 0, kind make a section break of kind
// 0..3 whose section takes the format and the header links of the section at the position.
// Returns the position after the text.
TTextPos InsertPlainText(TDoc& doc, std::u16string_view text, const TTextPos& at, uint32_t flags,
                         const TCharProps* typing = nullptr);
// An installed font that shows the code point, tried in order, each once: the current one, the
// fonts the document uses (from its end), the favourite fonts, the fallback fonts, every
// installed font; null when none does. A symbol font may show a private-use code at the
// character's own code, which code then becomes.
TRegFont* ChooseFallbackFont(TDoc& doc, char32_t& code, TRegFont* current);
