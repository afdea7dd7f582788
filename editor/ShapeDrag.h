#pragma once
// Floating shapes dragged in the document window: the selected shapes moved (snapping to the
// page's box edges, and in the Draft and Web views to the left, centre or right of the column),
// resized by a handle of one of them, or given a new anchor. Each draws its outlines by
// inversion and commits as operation kind 85 at the release.

#include <cstdint>
#include <vector>

#include "platform/Geometry.h"

class TDocForm;
struct TBox;
struct TDocHitInfo;

void StartShapeMove(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client);
void BeginShapeResize(TDocForm& form, const TDocHitInfo& hit, platform::TPoint client);
void BeginAnchorMove(TDocForm& form);
void TrackShapeMove(TDocForm& form, platform::TPoint client);
void TrackShapeResize(TDocForm& form, platform::TPoint client);
void TrackAnchorMove(TDocForm& form, platform::TPoint client);
// Each true when the document changed.
bool CommitShapeMove(TDocForm& form);
bool CommitShapeResize(TDocForm& form);
bool CommitAnchorMove(TDocForm& form);

// ---- Snapping of moved shapes.
// Adds the coordinate to the list unless it holds it already.
void AddSnapPosition(int32_t coordinate, std::vector<int32_t>& list);
// The box's edges on the axis and those edges inset by its inner margins (twips, relative to
// the page), each for the shape's near edge and, less the shape's size, for its far edge.
void CollectBoxSnapPositions(const TBox& box, int32_t shapeSize, bool vertical, std::vector<int32_t>& list);
// The snap coordinates of every box of the page tree for a shape of that size on the axis.
std::vector<int32_t> GetShapeSnapPositions(const TBox& pageBox, int32_t shapeSize, bool vertical);

// The alignment in a column of that width nearest to a shape's left edge x (from the column's
// left): 1 left, 2 centre, 3 right (right only when nearer than both others, centre when nearer
// than left), and the left edge it gives.
struct TColumnAlignment {
  int32_t align = 1;
  int32_t left = 0;
};
TColumnAlignment NearestColumnAlignment(int32_t x, int32_t shapeWidth, int32_t columnWidth);
