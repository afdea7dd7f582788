#pragma once
// The paragraphs of a DOCX block (the body, a header or footer part, a note, a text box): text,
// runs and their formatting, simple and complex fields, hyperlinks, bookmarks, note references,
// drop caps and text boxes. Tables and pictures met on the way go to their own readers.

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "formats/docx/DocxPackage.h"
#include "formats/docx/DocxReadContext.h"

class TPar;
class TXML;

// Reads every child of the block into the current paragraph list.
void ReadDocxBlock(TDocxReadContext& context, const TXML* block);
// Opens the main part with openMainPart, reading the children of every "w:body" of its root in
// turn as they are parsed, the status bar following the parse; the sections made go into the
// document in order. The part opened, its bodies emptied.
TDocxPart ReadDocxBody(TDocxReadContext& context, const std::function<TDocxPart(const TDocxPartStream&)>& openMainPart);
// One element of a block: the element switch, descending into every element it does not know.
void ReadDocxNode(TDocxReadContext& context, const TXML* node);

// The next paragraph of the current list (the body or the story being read), with the format.
void StartDocxParagraph(TDocxReadContext& context, const TParFormat& format);

enum class TDocxStoryKind : uint8_t { Note, HeaderFooter, TextBox };
// Reads a block of the part into a paragraph list of its own, the first paragraph beginning with
// the start token of the container (none for 0), the empty paragraph after the last mark dropped;
// the current paragraph, list, part and table are as before afterwards.
std::vector<std::unique_ptr<TPar>> ReadDocxStory(TDocxReadContext& context, const TXML* block, const TDocxPart& part,
                                                 TDocxStoryKind kind, int32_t containerHandle);
