/*
 * Searches the tree depth first from the root's children, moving the point into each box's pixel
 * coordinates and passing down the depth of the nearest box that contains it. The root is never a
 * result. Depth and overshoots are written into the boxes, so the next search overwrites them.
 */
#include "document/layout/BoxHitTest.h"

namespace {

struct THitSearch {
  TStorySet stories;
  TAnyBox candidates;
  TBox* best = nullptr;
  int32_t bestContainingDepth = -1;
  int32_t bestOvershoot = 0;
};

// Positions run from 0 to size - 1: for size 100, a v of 100 gives 1 and -3 gives 3.
int32_t Overshoot(int32_t v, int32_t size) {
  if (v < 0) return -v;
  if (v >= size) return v - size + 1;
  return 0;
}

void Visit(TBox& box, int32_t x, int32_t y, int32_t depth, int32_t containingDepth, THitSearch& search) {
  if (box.HasFlag(bfHiddenCell)) return;
  if (search.stories != 0 && box.story != kNoStory && (search.stories & StoryBit(box.story)) == 0) return;
  box.overshootX = Overshoot(x, box.pixelRect.Width());
  box.overshootY = Overshoot(y, box.pixelRect.Height());
  box.depth = static_cast<uint8_t>(depth);
  const bool contains = box.overshootX == 0 && box.overshootY == 0;
  if (contains) containingDepth = depth;
  if (search.candidates == TAnyBox::Any || !box.lines.empty()) {
    const int32_t overshoot = box.overshootX + box.overshootY;
    // Children are visited after their parent and in reverse order, so a containing child replaces
    // its parent, and between equal siblings the earlier one wins.
    const bool better = contains || !search.best || containingDepth > search.bestContainingDepth ||
                        (containingDepth == search.bestContainingDepth && overshoot <= search.bestOvershoot);
    if (better) {
      search.best = &box;
      search.bestContainingDepth = containingDepth;
      search.bestOvershoot = overshoot;
    }
  }
  for (auto it = box.children.rbegin(); it != box.children.rend(); ++it) {
    TBox& child = **it;
    Visit(child, x - child.pixelRect.left, y - child.pixelRect.top, depth + 1, containingDepth, search);
  }
}

}  // namespace

TBox* FindBoxAt(TBox& root, int32_t x, int32_t y, TStorySet stories, TAnyBox candidates) {
  THitSearch search{stories, candidates};
  for (auto it = root.children.rbegin(); it != root.children.rend(); ++it) {
    TBox& child = **it;
    Visit(child, x - child.pixelRect.left, y - child.pixelRect.top, 1, -1, search);
  }
  return search.best;
}
