#pragma once
// The Find page's background search: each document of the page's scope is searched in slices of
// about 100 ms, and each result keeps its reported range, its whole range and its line of the
// results list (the match in bold between dimmed parts of its context).

#include <cstdint>
#include <string>

#include "document/model/TextRange.h"

class TDoc;
struct TFindReplaceState;
struct TToken;

// A part of a result line longer than this loses whole words.
constexpr int32_t kResultPartLength = 32;
// Milliseconds one slice of the background search may take.
constexpr uint32_t kResultSliceMs = 100;

enum class TResultPart : uint8_t { Before, Match, After };
// Where the text of a part is cut when it is too long.
enum class TCutEnd : uint8_t { Start, End };

// A part longer than 32 characters loses whole words (a word a run of letters and digits, any
// other character one at a time) at the cut end while at least 9 characters would remain, and
// " ... " marks the cut.
std::u16string ShortenResultText(std::u16string_view text, TCutEnd end);
// One part of a result line as shown: special characters as spaces, shortened.
std::u16string GetResultTextPart(TDoc& doc, const TTextRange& match, TResultPart part);
// The result's line in the results list's markup (UTF-8): dimmed context before, the match in
// bold, dimmed context after. Text from the document can hold no markup.
std::string BuildResultText(TDoc& doc, const TTextRange& match);

// Results of the document are gone: the next slice searches it from its start.
void DropFindResults(TDoc& doc);
// The document is searched from its start: its results emptied, its searched flag set.
void PrepareFindResults(TDoc& doc);
// The document's results are complete.
bool FindResultsDone(const TDoc& doc);
// One slice of the search of the document with the compiled pattern and the state's options
// (forwards, whatever the direction) from its resume paragraph; the document's scope and search
// fragment are restored afterwards. Returns whether the document is done.
bool SearchDocumentForResults(TFindReplaceState& state, TToken& root, TDoc& doc, uint32_t sliceMs = kResultSliceMs);
