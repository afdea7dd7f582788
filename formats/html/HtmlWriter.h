#pragma once
// The web page of a document: declaration, head with title, author, keywords
// and the page's default style, the main text, footnotes and endnotes, and the
// fragment markers of a clipboard copy. Formats found most often become the
// page's defaults, so paragraphs and runs carry only what differs.

#include <cstdint>
#include <filesystem>

#include "document/model/DocProps.h"

#include "formats/html/HtmlParagraphs.h"

class TDoc;
class TDocWriteContext;

// What one export of a web page asks for beyond the document ("SaveAsWeb" of
// the options); a copy to the clipboard has no background.
struct TWebPageSettings {
  uint32_t background = kNoPageBackground;   // "BkClr"
  std::filesystem::path backgroundPicture;    // "BkImg": tiled behind the page
  bool separateFolder = true;                 // "SepFldr": pictures in "<page>_files"
};
// The settings of the export under way; set for one export and put back after it.
TWebPageSettings &WebPageSettings();

// The title, keywords and author the page's head shows: the web info the
// Save As Web Page dialog set, else the document's properties.
TSaveAsWebInfo WebInfoOrProperties(const TDoc &doc);

// The most frequent paragraph and character formats of the main text, footnotes
// and endnotes, automatic colours resolved against the page's background.
THtmlPageDefaults FindDefaultHtmlFormats(TDoc &doc, uint32_t pageBackground);
// The CSS of the page's rule for "p": what the defaults change from the
// program's defaults, with space before and after, font and size always.
std::string DefaultStyleText(const THtmlPageDefaults &defaults);

// 0 on success, 2 when the write failed (a picture that cannot be written, a
// write error). Writes the page through the context's output in the Draft view,
// laid out whole; pictures go beside the page (the clip folder for a copy).
uint8_t WriteHtml(TDocWriteContext &context);
