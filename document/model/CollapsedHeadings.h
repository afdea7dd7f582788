#pragma once
// Collapsed headings: a heading of the main text whose collapsed mark is set hides the
// paragraphs below it up to the next heading of its level or higher. The hidden stretches are
// derived from the marks and rebuilt when stale.

#include <cstdint>
#include <utility>
#include <vector>

#include "document/model/TextRange.h"

class TDoc;
class TCompoundFragment;

// First and last hidden paragraph of each collapsed heading, in document order.
struct TCollapsedRanges {
  std::vector<std::pair<int32_t, int32_t>> pairs;
  bool built = false;
};

constexpr int32_t kBodyTextLevel = 9;

// The paragraph's outline level: 0..8 headings, 9 body text.
int32_t OutlineLevelOf(const TDoc& doc, int32_t par);
bool IsCollapsedHeading(const TDoc& doc, int32_t par);
// A main-text heading that has something below it to hide (never with collapsing off).
bool IsCollapsibleHeading(const TDoc& doc, int32_t par);
// Rebuilds the hidden stretches when stale; their count.
int32_t UpdateCollapsedRanges(TDoc& doc);
// The hidden stretch holding the paragraph; first -1 when none does or the document has no window.
std::pair<int32_t, int32_t> CollapsedRangeOfPar(TDoc& doc, int32_t par);
// Flips the heading's collapsed mark at the position and lays the pages out again from the
// position's page.
void ToggleCollapsed(TDoc& doc, const TTextPos& pos);
// Opens every collapsed heading that hides part of the ranges (nested ones too); true when it
// opened any.
bool ExpandCollapsedInFragment(TDoc& doc, const TCompoundFragment& fragments);
// Opens the collapsed headings that hide the paragraph (or a note's reference); the earliest
// heading opened, -1 when none hid it.
int32_t ExpandCollapsedAroundPar(TDoc& doc, int32_t par);
// The heading that hides the paragraph, else the paragraph or the first one back that is no
// hidden note.
int32_t VisibleParAtOrBefore(TDoc& doc, int32_t par);
// The position, or the end of the visible paragraph that stands for its hidden paragraph.
TTextPos ClampToVisible(TDoc& doc, const TTextPos& pos);
// A note paragraph whose reference lies in hidden text.
bool IsNoteOfCollapsedText(TDoc& doc, int32_t par);
// Hidden by a collapsed heading, or a note of hidden text.
bool IsParHidden(TDoc& doc, int32_t par);
