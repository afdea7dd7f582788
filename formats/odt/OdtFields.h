#pragma once
// ODF text fields as the program's fields, notes as note references with their text in the
// note stories, and tables of contents as TOC fields whose links get bookmarks at their
// headings once the body is read.

#include <string>
#include <string_view>

class TXML;
struct TOdtReadContext;

// A field element of the body (its keyword): the field with the element's content as result.
void ReadOdtField(TXML* element, int keyword, TOdtReadContext& context);
// A "text:note": the reference in the text and the note's paragraphs in its story.
void ReadOdtNote(TXML* element, TOdtReadContext& context);
// The date or time picture of a data style ("dd.MM.yyyy"); empty when there is none.
std::u16string OdfDateStyleToFormat(std::u16string_view styleName, const TOdtReadContext& context);
// Links of a table of contents that name headings by outline get bookmarks at those headings.
void LinkOdtTocEntries(TOdtReadContext& context);
// Chapter fields name the heading style the document uses most at their level.
void RetargetOdtChapterFields(TOdtReadContext& context);
