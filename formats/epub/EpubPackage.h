#pragma once
// A document as an EPUB 2 book: topics cut at headings, forced page breaks, full-page pictures
// and a size limit, merged into chapter files, the style sheet, "content.opf" with the metadata,
// manifest, spine and guide, "toc.ncx" and the container, zipped with the stored "mimetype"
// entry first. Headers and footers are not exported.

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "formats/epub/EpubState.h"

class TDoc;

constexpr int32_t kNoEbookLimit = 0x7FFFFFFF;

struct TEpubResult {
  int32_t softStarts = 0;   // topics after the first that neither are image topics nor start chapters
  int64_t totalSize = 0;    // bytes of the chapter files
  int64_t largestSize = 0;  // bytes of the largest chapter file
};

// Writes the book to the path with the topic size limit in characters. Throws EFileMessage or
// std::exception when a file cannot be written; an existing file of the path then stays.
TEpubResult WriteEpubPackage(TDoc &doc, const TSaveDocAsEbook_Options &options, const TEbookExportSettings &settings,
                             const std::filesystem::path &path, int32_t limit);
// The same under the chapter size rule: with the limit on, written at 245,000 characters and
// rescaled until no chapter file passes 250,000 bytes or the size stops changing.
TEpubResult WriteEpubWithSizeRule(TDoc &doc, const TSaveDocAsEbook_Options &options,
                                  const TEbookExportSettings &settings, const std::filesystem::path &path,
                                  bool limitOn);

// A heading of the main text whose first character is struck through, or a paragraph of a page
// break alone: it gives a topic (and a heading its navigation point) but is not written.
bool IsHiddenEbookPar(TDoc &doc, int32_t par);
// Page break before, a column or page break at the start, a page-break paragraph before, a
// section break that starts a page, or the last heading before the notes.
bool StartsEbookChapter(TDoc &doc, int32_t par);
// 9 for a paragraph that is no heading, else its heading number less the smallest in use.
int EbookHeadingDepth(TDoc &doc, int32_t par, int smallestHeading);

// "John Ronald Reuel Tolkien Jr." files as "Tolkien, John Ronald Reuel Jr.".
std::u16string AuthorSortName(std::u16string_view author);
// The ISO 639-1 code of a Windows primary language id; "en" when unknown.
std::string EbookLanguageCode(int primaryLanguage);
// "Title page" in the book's language.
std::u16string TitlePageText(int primaryLanguage);
