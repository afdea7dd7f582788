#pragma once
// The hints of the document window when the pointer rests over it: a hyperlink's target, the
// text of a note, how to hide or show the white space between pages. The answer itself is
// TDocForm::CMHintShow.

#include <string>

class TDoc;
class TField;

// A HYPERLINK field's screen tip, else its address and bookmark; a PAGEREF's bookmark; a
// bookmark alone gives the text at it. Empty when the field names nothing.
std::u16string HyperlinkHintText(TDoc& doc, const TField& link);
// The first paragraphs of the note of the reference (kind note reference), cut at 1024
// characters; empty when the note has no text.
std::u16string NoteHintText(TDoc& doc, const TField& reference);
