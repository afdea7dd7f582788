#pragma once
// One chapter of an EPUB as an XHTML 1.1 file: paragraphs and headings with the style sheet's
// classes, runs as run classes, tables on the web page's grid, pictures copied into
// "Ops/images" (equal pictures once), note references linked to the notes files and back, and
// links to web, mail and bookmark targets only.

#include <cstdint>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "formats/epub/EpubState.h"

class TField;
class TPar;
class TShape;

// Writes the chapter of the unmerged topic into "Ops"; the file's size in bytes.
int64_t WriteEbookChapter(TEpubState &state, int topic);

// The target a link keeps: web and mail addresses (a bare address gets "mailto:", "www." gets
// "http://") and the bookmark; empty for any other scheme or a file path.
std::u16string EbookLinkTarget(std::u16string_view address, std::u16string_view bookmark);

// "#a%d" with the bookmark's number, after its chapter's file unless that is the current
// topic's; empty when the bookmark does not exist.
std::string BookmarkHref(TEpubState &state, std::u16string_view name, int currentTopic);
// The chapter file that holds the field's start and "#a" with its number.
std::string NoteHref(TEpubState &state, const TField &field);
