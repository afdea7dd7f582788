#pragma once
// How far pagination has got: the last main-text line placed on the pages and what follows it.

#include <cstdint>

#include "document/model/TextRange.h"

class TDoc;
struct TLine;
struct TPage;

struct TLastPlaced {
  TLine* line = nullptr;  // null when nothing is placed yet
  TPage* page = nullptr;
  int32_t par = -1;       // the last placed paragraph; past a collapsed range the line ends before
  bool endsPar = false;   // the line ends its paragraph
};
TLastPlaced FindLastPlacedMainLine(TDoc& doc);
// The paragraph ends with a section break.
bool EndsWithSectionBreak(const TDoc& doc, int32_t par);
// The main text's last visible paragraph is placed up to its end.
bool MainTextPlacedCompletely(TDoc& doc);
bool IsEmptyRange(const TTextRange& range);
