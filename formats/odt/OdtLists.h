#pragma once
// ODF lists and list styles as the program's automatic lists: which list a "text:list"
// continues or starts, its levels from the list style, and the list membership and indents of
// the paragraphs of its items; also the outline numbering of the heading styles.

#include "base/FormatProps.h"

class TStyle;
class TXML;
struct TOdtReadContext;

// A "text:list": read after the paragraph when met inside one.
void ReadOdtList(TXML* element, TOdtReadContext& context);
// A "text:list-item": its first paragraph carries the number.
void ReadOdtListItem(TXML* element, TOdtReadContext& context);
// A "text:list-header": paragraphs of the list without a number.
void ReadOdtListHeader(TXML* element, TOdtReadContext& context);
// The list membership and indents of a paragraph of the style read inside a list.
void ApplyOdtListToParagraph(const TStyle& style, TParFormat& format, TOdtReadContext& context);
// The "text:outline-style" of the common styles as a list the outline-level styles belong to.
void ReadOdtOutlineNumbering(TOdtReadContext& context);
