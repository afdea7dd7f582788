#pragma once
// Filling one section part of a page: its columns with main text and the notes whose references
// were placed, endnotes where the sections put them, and balancing the columns of a section that
// ends on the page at a continuous break.

#include <cstdint>

#include "document/model/TextRange.h"

struct TBox;
struct TPage;

enum class TPartResult : uint8_t {
  SectionEnded = 0,  // ended at a continuous break: the page can take the next section
  PageDone = 1,
  Relayout = 2,      // a floating shape was anchored
};

// Fills a new section part with a height limit (twips) up to endLimit.
TPartResult FillPageSection(TPage& page, int32_t heightLimit, const TTextPos& endLimit);
// The same with balanced columns, then sizes the part, its columns and their note areas.
TPartResult FillPageSectionBalanced(TPage& page, const TTextPos& endLimit);
// Places the page's pending notes of the story (1 footnotes, 2 endnotes) into the column;
// TFillResult frNothingPlaced, frComplete or frBoxFull.
uint8_t PlaceNotes(TBox& column, uint8_t story);
