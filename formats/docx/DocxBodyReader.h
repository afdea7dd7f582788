#pragma once
// The paragraphs of a DOCX block (the body, a header or footer part, a note, a text box): text,
// runs and their formatting, simple and complex fields, hyperlinks, bookmarks, note references,
// drop caps and text boxes. Tables and pictures met on the way go to their own readers.

struct TDocxReadContext;
class TXML;

// Reads every child of the block into the current paragraph list; with progress (the body) the
// status bar follows the children.
void ReadDocxBlock(TDocxReadContext& context, const TXML* block, bool withProgress);
// One element of a block: the element switch, descending into every element it does not know.
void ReadDocxNode(TDocxReadContext& context, const TXML* node);
