#pragma once
// Making, releasing and searching the layout's box trees: boxes come from the layout's pools,
// lines are only listed by boxes, and the queries walk a page's tree in order.

#include <cstdint>
#include <vector>

#include "document/model/LayoutBox.h"

class TSection;

// A set of story numbers 0 to 7, one bit each; empty means no filter where said.
using TStorySet = uint8_t;
constexpr TStorySet StoryBit(uint8_t story) { return static_cast<TStorySet>(1u << story); }
constexpr TStorySet kMainTextOnly = 0x1;

// A fresh box of the kind from the pool, under the parent (not yet appended).
TBox* NewBox(TBox& parent, TBoxKind kind);
// The same, appended as the parent's last child.
TBox* AppendNewBox(TBox& parent, TBoxKind kind);
TPage* NewPage(TDoc& doc);
// Takes the box out of its parent and gives its tree back to the pools.
void ReleaseBox(TBox* box);
void ReleaseChildBoxes(TBox& box);

// No lines in the box or below it.
bool IsEmptyTree(const TBox& box);
// The other box is the parent or a further ancestor.
bool HasAncestor(const TBox& box, const TBox& other);
// Some ancestor holds the start of its cell's content.
bool IsInStartedCell(const TBox& box);
// The tree is empty and nothing precedes the box in its column; true without a column.
bool IsAtColumnTop(const TBox& box);
TBox* FindColumnBox(TBox* box);
TCellBox* FindCellBox(TBox* box);
TTableBox* FindTableBox(TBox* box);
// The column, else the nearest story area outside tables and cells.
TBox* FindTextFlowBox(TBox* box);
// The column's area of the story, made when missing.
TBox& GetStoryArea(TBox& box, uint8_t story);

TLine* GetFirstBoxLine(const TBox& box, TStorySet stories);
TLine* GetLastBoxLine(const TBox& box, TStorySet stories);
std::vector<TLine*> CollectBoxLines(const TBox& box, TStorySet stories);
int32_t CountBoxLines(const TBox& box, TStorySet stories);
// Every line of the boxes of the stories lies in a paragraph of the range.
bool BoxLinesWithinRange(const TBox& box, TStorySet stories, const TTextRange& range);
// Lines before the line in the tree, counting header and footer boxes apart from the others.
int32_t GetLineOrdinal(const TBox& box, const TLine& line);
// The smallest index of the paragraph's lines in the tree; 0x7FFFFFFF when none.
int32_t GetParFirstLineIndex(const TBox& box, int32_t parIndex);
// The section of the first line of stories 0 to 2 in the tree; null when none.
TSection* GetBoxSection(const TBox& box);
// Order of two lines of a box by paragraph, then by line index.
bool CompareBoxLines(const TLine* a, const TLine* b);
