#pragma once
// Indexes: the text of an index composed from the index entries (XE fields) and their pages,
// sorted by the index's language, and the editing method that writes it into the document as
// an INDEX field of Index-styled paragraphs; marking entries.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "document/model/FieldCodes.h"
#include "document/model/TextRange.h"

class TDoc;

// An index entry as generation sees it.
struct TIndexSource {
  std::u16string code;       // the XE field's code
  int32_t page = 0;          // 0-based page of the entry
  TTextPos pos;              // where it stands, to order equal pages
  bool rangeMissing = false; // its "\r" bookmark does not exist
  int32_t rangeFirst = -1;   // pages of its "\r" bookmark, -1 without one
  int32_t rangeLast = -1;
};

enum class TIndexLineKind : uint8_t { Entry, Heading, Message };
// One paragraph of the index. Texts carry the markers: a tab and "0" bold on, "1" bold off, "2"
// italic on, "3" italic off, "4" red, "5" colour back.
struct TIndexLine {
  TIndexLineKind kind = TIndexLineKind::Entry;
  int level = 0;  // Index 1..9 as 0..8
  std::u16string text;
  bool tab = false;         // a tab before the page text, else ", " (empty page text: neither)
  std::u16string pages;
};

constexpr std::u16string_view kNoIndexEntries = u"No index entries found.";
constexpr int kMaxIndexRebuilds = 5;

// The index's paragraphs; pageText gives the number a page index shows.
using TPageText = std::function<std::u16string(int32_t page)>;
std::vector<TIndexLine> ComposeIndex(const TIndexOptions& options, const std::vector<TIndexSource>& entries,
                                     const TPageText& pageText);
// The two texts ordered part by part (parts between colons) under the language's rules.
int CompareIndexEntries(std::u16string_view a, std::u16string_view b, int languageId);

// Installs the methods of kinds MarkIndexEntry, MarkAllIndexEntries and BuildIndex; an index
// whose entries moved to other pages is built again, at most five times in all. An index in
// columns (outside tables) is written into a continuous section of its own.
void InstallIndexOperationMethods();
