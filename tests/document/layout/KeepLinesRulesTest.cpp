#include "document/layout/KeepLinesRules.h"

#include <gtest/gtest.h>

namespace {

// Places lines 0.. until the box holds `fit` lines, taking snapshots as line placement does, and
// returns the lines that stay in the box.
int32_t LinesKept(TKeepLinesPar par, int32_t fit) {
  bool widow = false;
  bool orphan = false;
  int32_t widowLine = -1;
  int32_t lastPlaced = par.firstToPlace - 1;
  for (int32_t k = par.firstToPlace; k <= par.lastToPlace; ++k) {
    orphan = orphan || TakesOrphanSnapshot(par, k);
    if (TakesWidowSnapshot(par, k)) {
      widow = true;
      widowLine = k;
    }
    if (k >= fit) break;
    lastPlaced = k;
  }
  switch (DecideKeepLines(par, widow, orphan, lastPlaced)) {
    case TKeepLinesAction::Keep: return lastPlaced + 1;
    case TKeepLinesAction::MoveLastTwo: return widowLine;
    case TKeepLinesAction::MoveWhole: return 0;
  }
  return -1;
}

TKeepLinesPar Par(int32_t lines, bool widow, bool keep, bool top = false) {
  return {lines, 0, lines - 1, widow, keep, top, true};
}

}  // namespace

TEST(KeepLinesRules, LinesThatStayWhenTheBoxRunsOut) {
  struct Case {
    const char* what;
    TKeepLinesPar par;
    int32_t fit;
    int32_t kept;
  } cases[] = {
      {"two lines, one fits: the orphan moves on", Par(2, true, false), 1, 0},
      {"five lines, four fit: three stay", Par(5, true, false), 4, 3},
      {"five lines, three fit: no widow", Par(5, true, false), 3, 3},
      {"without widow control anything stays", Par(5, false, false), 1, 1},
      {"everything fits", Par(5, true, false), 5, 5},
      {"keep together moves the paragraph", Par(5, false, true), 4, 0},
      {"keep together at the column top splits", Par(5, false, true, true), 4, 4},
      {"an orphan at the column top stays", Par(2, true, false, true), 1, 1},
      {"nothing fits", Par(4, true, false), 0, 0},
      {"rules off (Draft, headers)", TKeepLinesPar{5, 0, 4, true, true, false, false}, 4, 4},
  };
  for (const Case& c : cases) EXPECT_EQ(LinesKept(c.par, c.fit), c.kept) << c.what;
}

TEST(KeepLinesRules, AContinuedParagraphTakesNoOrphanSnapshot) {
  // Lines 3..5 of a six-line paragraph: the widow snapshot needs a line placed before it.
  const TKeepLinesPar rest{6, 4, 5, true, false, false, true};
  EXPECT_FALSE(TakesOrphanSnapshot(rest, 4));
  EXPECT_FALSE(TakesWidowSnapshot(rest, 4));
  const TKeepLinesPar later{6, 3, 5, true, false, false, true};
  EXPECT_TRUE(TakesWidowSnapshot(later, 4));
  // A range that ends before the paragraph's last line has no widow to guard.
  const TKeepLinesPar cut{6, 0, 4, true, false, false, true};
  EXPECT_FALSE(TakesWidowSnapshot(cut, 4));
}
