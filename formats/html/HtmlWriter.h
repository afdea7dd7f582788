#pragma once
// The web page of a document: declaration, head with title, author, keywords
// and the page's default style, the main text, footnotes and endnotes, and the
// fragment markers of a clipboard copy. Formats found most often become the
// page's defaults, so paragraphs and runs carry only what differs.

#include <cstdint>

#include "formats/html/HtmlParagraphs.h"

class TDoc;
class TDocWriteContext;

// The background colour of the page being exported ("BkClr" of the export's
// options), kNoPageBackground for none; a copy to the clipboard has none.
uint32_t &WebPageBackground();

// The most frequent paragraph and character formats of the main text, footnotes
// and endnotes, automatic colours resolved against the page's background.
THtmlPageDefaults FindDefaultHtmlFormats(TDoc &doc, uint32_t pageBackground);
// The CSS of the page's rule for "p": what the defaults change from the
// program's defaults, with space before and after, font and size always.
std::string DefaultStyleText(const THtmlPageDefaults &defaults);

// 0 on success, 2 when the write failed. Writes the page through the
// context's output; a write error ends it as for every format.
uint8_t WriteHtml(TDocWriteContext &context);
