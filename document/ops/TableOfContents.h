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

// Makes TOC Title and TOC 1..levels where the document lacks them: TOC n takes TOC n-1's format
// with 240 twips more left indent, TOC 1 is based on Normal.
void EnsureTocStyles(TDoc& doc, int levels);

// Reads the page-number layout back from an existing TOC: right-aligned (with the leader) when its
// first TOC-styled paragraph has a right tab and a tab in its text; page numbers when a PAGEREF
// starts inside it.
void ReadTocLayout(TDoc& doc, const TTextRange& toc, TTocOptions& options);

// Installs the method of kind BuildTableOfContents.
void InstallTableOfContentsMethods();
