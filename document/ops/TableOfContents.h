#pragma once
// Tables of contents: TOC styles made on demand, and the editing method that writes a TOC field
// of entry paragraphs, each a hyperlink to its heading's bookmark followed by a PAGEREF to it,
// replacing an old TOC at the same place.

#include <string_view>

#include "document/model/FieldCodes.h"
#include "document/model/TextRange.h"

class TDoc;

constexpr std::string_view kTocBookmarkName = "_Table Of Contents";
constexpr std::u16string_view kMsgNoHeadings = u"No heading paragraphs can be found in this document.";
constexpr std::u16string_view kMsgCreateHeadings =
    u" Please create headings by applying outline styles (commonly \"Heading 1\", \"Heading 2\", etc).";

// Makes sure the document has TOC Title and TOC 1..levels, as one style-sheet change inside the
// open operation: taken first from the style source (overwriting styles of the same name unless
// the TOC is rebuilt with its code), then the missing ones from the format's template; those still
// missing are made, TOC n from TOC n-1 with 240 twips more left indent, else based on Normal.
void EnsureTocStyles(TDoc& doc, const TDoc* styleSource, const TDoc* formatTemplate, int levels, bool rebuilding);

// Reads the page-number layout back from an existing TOC: right-aligned (with the leader) when its
// first TOC-styled paragraph has a right tab and a tab in its text; page numbers when a PAGEREF
// starts inside it.
void ReadTocLayout(TDoc& doc, const TTextRange& toc, TTocOptions& options);

// Installs the method of kind BuildTableOfContents.
void InstallTableOfContentsMethods();
