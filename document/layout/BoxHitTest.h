#pragma once
// Which box of a tree lies at a point, or nearest to it, with how far the point lies outside it.

#include "document/layout/BoxTree.h"

enum class TAnyBox : uint8_t { LinesOnly, Any };
// The box at (x, y), pixels relative to the root: a box that contains the point, else the
// candidate whose nearest containing ancestor is deepest, then the one overshooting least. Each
// visited box gets its depth and overshoots; the caller reads them from the result.
TBox* FindBoxAt(TBox& root, int32_t x, int32_t y, TStorySet stories, TAnyBox candidates);
