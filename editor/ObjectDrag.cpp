// Object drags of the document window (bodies follow in the next commits).

#include "editor/ObjectDrag.h"

#include <algorithm>

#include "editor/DocForm.h"

TObjectPress BeginObjectDrag(TDocForm&, const TDocHitInfo&, platform::TPoint, TDragKeys) { return TObjectPress::NotObject; }
bool BeginShapeMove(TDocForm&, const TDocHitInfo&, platform::TPoint) { return false; }
void TrackObjectDrag(TDocForm&, platform::TPoint, TDragKeys) {}
bool EndObjectDrag(TDocForm&, platform::TPoint, TDragKeys) { return false; }
void CancelObjectDrag(TDocForm&) {}
bool IsObjectDragRunning(const TDocForm& form) { return (form.Flags & kObjectDragStates) != 0; }
int32_t ObjectDragCursor(const TDocForm&) { return 0; }
void AddSnapPosition(int32_t coordinate, std::vector<int32_t>& list) {
  if (std::find(list.begin(), list.end(), coordinate) == list.end()) list.push_back(coordinate);
}
void CollectBoxSnapPositions(const TBox&, int32_t, bool, std::vector<int32_t>&) {}
std::vector<int32_t> GetShapeSnapPositions(const TBox&, int32_t, bool) { return {}; }
TColumnAlignment NearestColumnAlignment(int32_t x, int32_t, int32_t) { return {1, x}; }
