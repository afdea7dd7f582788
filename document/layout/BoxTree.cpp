/*
 * Makes and releases boxes through the document's layout and answers questions about a tree. Some
 * queries climb parent links to find an enclosing column, cell or table; others descend through
 * children in order to reach the lines, filtered by story. Both depend on the parent, page and doc
 * links that NewBox sets.
 */
#include "document/layout/BoxTree.h"

#include <algorithm>

#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/NullLayout.h"
#include "document/model/Paragraph.h"

namespace {

// A box without a story passes any filter. The set 0x5 accepts stories 0 and 2.
bool InStorySet(const TBox& box, TStorySet stories) {
  return box.story == kNoStory || stories == 0 || (stories & StoryBit(box.story)) != 0;
}

// Depth first in order; a box with lines outside the set ends its branch with nothing.
TLine* FirstLine(const TBox& box, TStorySet stories) {
  if (!box.lines.empty()) return InStorySet(box, stories) ? box.lines.front() : nullptr;
  for (const TBox* child : box.children)
    if (TLine* line = FirstLine(*child, stories)) return line;
  return nullptr;
}

TLine* LastLine(const TBox& box, TStorySet stories) {
  if (!box.lines.empty()) return InStorySet(box, stories) ? box.lines.back() : nullptr;
  for (auto it = box.children.rbegin(); it != box.children.rend(); ++it)
    if (TLine* line = LastLine(**it, stories)) return line;
  return nullptr;
}

template <typename Visit>
void ForEachLine(const TBox& box, TStorySet stories, Visit&& visit) {
  // A box outside the set drops its whole branch even when it has no lines itself, whereas
  // FirstLine and LastLine would still search below it.
  if (!InStorySet(box, stories)) return;
  for (TLine* line : box.lines) visit(*line);
  for (const TBox* child : box.children) ForEachLine(*child, stories, visit);
}

// The -1 sorts a line without a paragraph before the others and puts it outside any range that
// starts at 0 or later.
int32_t ParIndexOf(const TLine& line) { return line.Par ? line.Par->GetIndex() : -1; }

}  // namespace

TBox* NewBox(TBox& parent, TBoxKind kind) {
  TBox* box = parent.doc->Layout().NewBox(kind);
  box->parent = &parent;
  // A parent that has no parent is taken to be the page itself, so a box must be attached to its
  // tree before boxes are made under it.
  box->page = parent.parent ? parent.page : static_cast<TPage*>(&parent);
  box->doc = parent.doc;
  return box;
}

TBox* AppendNewBox(TBox& parent, TBoxKind kind) {
  TBox* box = NewBox(parent, kind);
  parent.children.push_back(box);
  return box;
}

TPage* NewPage(TDoc& doc) {
  auto* page = static_cast<TPage*>(doc.Layout().NewBox(TBoxKind::Page));
  page->doc = &doc;
  return page;
}

void ReleaseBox(TBox* box) {
  if (!box) return;
  if (box->doc) {
    box->doc->Layout().FreePageBox(box);
    return;
  }
  // A box never given a document is not from a pool the document knows.
  NullLayout().FreePageBox(box);
}

// The loop ends only because releasing a box also removes it from this list.
void ReleaseChildBoxes(TBox& box) {
  while (!box.children.empty()) ReleaseBox(box.children.back());
}

bool IsEmptyTree(const TBox& box) {
  if (!box.lines.empty()) return false;
  return std::all_of(box.children.begin(), box.children.end(), [](const TBox* c) { return IsEmptyTree(*c); });
}

bool HasAncestor(const TBox& box, const TBox& other) {
  for (const TBox* b = box.parent; b; b = b->parent)
    if (b == &other) return true;
  return false;
}

bool IsInStartedCell(const TBox& box) {
  for (const TBox* b = box.parent; b; b = b->parent)
    if (b->HasFlag(bfCellStarts)) return true;
  return false;
}

bool IsAtColumnTop(const TBox& box) {
  if (!IsEmptyTree(box)) return false;
  const TBox* column = FindColumnBox(const_cast<TBox*>(&box));
  if (!column) return true;
  if (const TBox* part = column->parent; part && part->parent) {
    // An earlier section part counts as something above the column, whether or not it holds lines.
    for (const TBox* sibling : part->parent->children) {
      if (sibling == part) break;
      if (sibling->HasFlag(bfSectionPart)) return false;
    }
  }
  for (const TBox* b = &box; b != column; b = b->parent) {
    const TBox& parent = *b->parent;
    // Cells are compared by position, not order, because the cells of a row are siblings: with
    // tops of 0, 0 and 300 the second cell is still at the top and the third is not. Any other box
    // must be its parent's first child.
    if (b->kind == TBoxKind::Cell) {
      const bool higherCell = std::any_of(parent.children.begin(), parent.children.end(), [b](const TBox* c) {
        return c != b && c->kind == TBoxKind::Cell && c->rect.top < b->rect.top;
      });
      if (higherCell) return false;
    } else if (parent.children.empty() || parent.children.front() != b) {
      return false;
    }
  }
  return true;
}

// This and the next two searches test the box itself before its ancestors, so a column finds
// itself; a null box gives null.
TBox* FindColumnBox(TBox* box) {
  for (; box; box = box->parent)
    if (box->HasFlag(bfColumn)) return box;
  return nullptr;
}

TCellBox* FindCellBox(TBox* box) {
  for (; box; box = box->parent)
    if (box->HasFlag(bfCell)) return static_cast<TCellBox*>(box);
  return nullptr;
}

TTableBox* FindTableBox(TBox* box) {
  for (; box; box = box->parent)
    if (box->HasFlag(bfTable)) return static_cast<TTableBox*>(box);
  return nullptr;
}

TBox* FindTextFlowBox(TBox* box) {
  // The whole chain is searched for a column first, so an area inside a column is passed over in
  // favour of that column.
  if (TBox* column = FindColumnBox(box)) return column;
  for (; box; box = box->parent)
    if (box->HasFlag(bfArea) && !box->HasFlag(bfTable | bfCell)) return box;
  return nullptr;
}

TBox& GetStoryArea(TBox& box, uint8_t story) {
  // The box must lie in a column or be one, since the result is dereferenced unchecked. Only the
  // column's direct children are searched.
  TBox& column = *FindColumnBox(&box);
  for (TBox* child : column.children)
    if (child->HasFlag(bfArea) && child->story == story) return *child;
  // A new area goes after the column's existing children, whatever its story.
  TBox* area = AppendNewBox(column, TBoxKind::Plain);
  area->flags = bfArea;
  area->story = story;
  area->rect.right = column.Width();
  area->insets.left = column.insets.left;
  area->insets.right = column.insets.right;
  return *area;
}

TLine* GetFirstBoxLine(const TBox& box, TStorySet stories) { return FirstLine(box, stories); }

TLine* GetLastBoxLine(const TBox& box, TStorySet stories) { return LastLine(box, stories); }

std::vector<TLine*> CollectBoxLines(const TBox& box, TStorySet stories) {
  std::vector<TLine*> lines;
  ForEachLine(box, stories, [&lines](TLine& line) { lines.push_back(&line); });
  return lines;
}

int32_t CountBoxLines(const TBox& box, TStorySet stories) {
  int32_t count = 0;
  ForEachLine(box, stories, [&count](TLine&) { ++count; });
  return count;
}

bool BoxLinesWithinRange(const TBox& box, TStorySet stories, const TTextRange& range) {
  bool within = true;
  ForEachLine(box, stories, [&](TLine& line) {
    const int32_t par = ParIndexOf(line);
    // Only paragraph numbers are compared, not positions within the first or last paragraph. A
    // tree without matching lines counts as within.
    if (par < range.start.paragraph || par > range.end.paragraph) within = false;
  });
  return within;
}

int32_t GetLineOrdinal(const TBox& box, const TLine& line) {
  const bool headerFooter = line.Box && line.Box->story == static_cast<uint8_t>(TStory::HeadersFooters);
  int32_t count = 0;
  bool found = false;
  ForEachLine(box, 0, [&](TLine& l) {
    if (found) return;
    const bool lineInHeaderFooter = l.Box && l.Box->story == static_cast<uint8_t>(TStory::HeadersFooters);
    if (lineInHeaderFooter != headerFooter) return;
    if (&l == &line) found = true;
    else ++count;
  });
  // A line that is not in the tree yields the count of all lines on its side, header and footer or
  // other.
  return count;
}

int32_t GetParFirstLineIndex(const TBox& box, int32_t parIndex) {
  int32_t first = kUnlimitedHeight;
  const TDoc* doc = box.doc;
  if (!doc || parIndex < 0 || parIndex >= doc->ParCount()) return first;
  // Walking only the paragraph's own story skips branches that belong to other stories.
  const TStorySet stories = StoryBit(static_cast<uint8_t>(doc->StoryOfPar(parIndex)));
  ForEachLine(box, stories, [&](TLine& line) {
    if (ParIndexOf(line) == parIndex) first = std::min(first, line.Index);
  });
  return first;
}

TSection* GetBoxSection(const TBox& box) {
  const TLine* line = GetFirstBoxLine(box, StoryBit(0) | StoryBit(1) | StoryBit(2));
  if (!line || !line->Par || !box.doc) return nullptr;
  return &box.doc->SectionOfPar(line->Par->GetIndex());
}

bool CompareBoxLines(const TLine* a, const TLine* b) {
  const int32_t pa = ParIndexOf(*a), pb = ParIndexOf(*b);
  if (pa != pb) return pa < pb;
  // Lines with equal paragraph and index compare false both ways, as a strict order for sorting
  // requires.
  return a->Index < b->Index;
}
