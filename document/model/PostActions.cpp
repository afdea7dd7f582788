#include "document/model/PostActions.h"

TPostActions::TPostActions() : selection(NewCompoundFragment()) { Reset(); }

void TPostActions::Reset() {
  firstPageToRepaginate = kNoPage;
  scrollX = kNoScrollX;
  ClearTextRange(repaintRange);
  selection->Clear();
}
