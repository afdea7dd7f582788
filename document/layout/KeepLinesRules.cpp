/*
 * Decides from line counts alone when placement takes a snapshot and which one it returns to.
 */
#include "document/layout/KeepLinesRules.h"

bool TakesOrphanSnapshot(const TKeepLinesPar& par, int32_t k) {
  if (!par.applies || par.lineCount < 2 || k != 0) return false;
  // At the column top moving on gains nothing: the paragraph would meet the same column top.
  return (par.widowControl || par.keepTogether) && !par.atColumnTop;
}

bool TakesWidowSnapshot(const TKeepLinesPar& par, int32_t k) {
  if (!par.applies || par.lineCount < 2 || !par.widowControl || par.keepTogether) return false;
  // Of 5 lines only k = 3 qualifies; k >= 2 leaves at least two lines behind.
  return k == par.lineCount - 2 && k >= 2 && k > par.firstToPlace && par.lastToPlace == par.lineCount - 1;
}

TKeepLinesAction DecideKeepLines(const TKeepLinesPar& par, bool widowSnapshot, bool orphanSnapshot,
                                 int32_t lastPlaced) {
  if (widowSnapshot && lastPlaced < par.lastToPlace) return TKeepLinesAction::MoveLastTwo;
  if (!orphanSnapshot) return TKeepLinesAction::Keep;
  // With orphan control, 0 means the first line would stand alone; -1 means nothing was placed.
  if (lastPlaced <= 0 || (par.keepTogether && lastPlaced < par.lineCount - 1)) return TKeepLinesAction::MoveWhole;
  return TKeepLinesAction::Keep;
}
