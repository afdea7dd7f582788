/*
 * Checks the arithmetic on text positions and ranges: setting, comparing, intersecting and taking
 * the symmetric difference. Ranges are half-open and ordered by paragraph first, then by
 * character. Positions also carry page and line hints, which comparisons ignore and which only
 * some functions reset. The expected values are themselves built with the setters through two
 * small helpers.
 */
#include "document/model/TextRange.h"

#include <gtest/gtest.h>

namespace {

TTextRange R(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
  TTextRange r;
  SetTextRange(r, sp, sc, ep, ec);
  return r;
}

TTextPos P(int32_t par, int32_t ch) {
  TTextPos p;
  SetTextPos(p, par, ch);
  return p;
}

}  // namespace

TEST(TextRange, SettersKeepHintsAndComparisonsIgnoreThem) {
  TTextPos p;
  p.page = 7;
  p.line = 3;
  SetTextPos(p, 2, 5);
  EXPECT_EQ(p.page, 7);
  EXPECT_EQ(p.line, 3);
  TTextPos q = P(2, 5);
  EXPECT_EQ(ComparePositions(p, q), 0);
  // The paragraph decides before the character: 1:9 lies before 2:0 although 9 is greater than 0.
  EXPECT_EQ(ComparePositions(P(1, 9), P(2, 0)), -1);
  EXPECT_EQ(ComparePositions(P(2, 6), P(2, 5)), 1);
  SetParStartPos(p, 4);
  EXPECT_TRUE(SamePos(p, P(4, 0)));

  TTextRange r;
  // Clearing also resets the page hint, whereas SetTextPos above kept it.
  r.start.page = 1;
  ClearTextRange(r);
  EXPECT_EQ(r.start.page, 0);
  SetCharRange(r, 3, 4);
  EXPECT_TRUE(SameRange(r, R(3, 4, 3, 5)));
  SetCollapsedRange(r, 3, 4);
  EXPECT_TRUE(IsRangeEmpty(r));
  SetRangeInPar(r, 1, 2, 6);
  EXPECT_TRUE(SameRange(r, R(1, 2, 1, 6)));
  MakeTextRange(r, P(0, 1), P(2, 3));
  EXPECT_TRUE(SameRange(r, R(0, 1, 2, 3)));
  // Paragraph 5, first character 2, length 3: the end is 2 + 3 = 5, exclusive. The position checks
  // below use this range, so it has to be the last one assigned to r.
  SpanToRange({5, 2, 3}, r);
  EXPECT_TRUE(SameRange(r, R(5, 2, 5, 5)));

  EXPECT_TRUE(PosInRange(P(5, 2), r));
  EXPECT_FALSE(PosInRange(P(5, 5), r));
  EXPECT_TRUE(PosInRangeInclusive(P(5, 5), r));
  EXPECT_FALSE(PosInRangeInclusive(P(5, 1), r));
}

TEST(TextRange, Intersect) {
  struct Case {
    const char* name;
    TTextRange a, b;
    bool overlap;
    TTextRange expected;
  };
  // The result takes the later start and the earlier end. For ranges that lie apart this gives a
  // start after the end, 1:0 to 0:2, so dest is usable only when the function returns true.
  const Case cases[] = {
      {"overlap", R(0, 0, 0, 5), R(0, 3, 0, 8), true, R(0, 3, 0, 5)},
      {"touching ranges do not intersect", R(0, 0, 0, 5), R(0, 5, 0, 8), false, R(0, 5, 0, 5)},
      {"apart: dest still written", R(0, 0, 0, 2), R(1, 0, 1, 3), false, R(1, 0, 0, 2)},
      {"inside", R(0, 0, 3, 0), R(1, 2, 1, 4), true, R(1, 2, 1, 4)},
  };
  for (const Case& c : cases) {
    // Values that match no expected result show that dest is written even without an overlap, and
    // the page hint of 4 shows that the old hints are replaced.
    TTextRange dest = R(9, 9, 9, 9);
    dest.start.page = 4;
    EXPECT_EQ(IntersectRanges(&dest, c.a, c.b), c.overlap) << c.name;
    EXPECT_TRUE(SameRange(dest, c.expected)) << c.name;
    EXPECT_EQ(dest.start.page, 0) << c.name;
    // With a null dest the function only answers whether the ranges overlap.
    EXPECT_EQ(IntersectRanges(nullptr, c.a, c.b), c.overlap) << c.name;
  }
}

TEST(TextRange, SymmetricDifference) {
  struct Case {
    const char* name;
    TTextRange a, b;
    int count;
    TTextRange out1, out2;
  };
  const TTextRange none;
  // The pieces come out in document order whichever argument is first. For 0-9 and 3-5 they are
  // 0-3 and 5-9; a shared start or end leaves one piece, and an empty range adds none.
  const Case cases[] = {
      {"overlapping", R(0, 0, 0, 5), R(0, 3, 0, 8), 2, R(0, 0, 0, 3), R(0, 5, 0, 8)},
      {"overlapping, b first", R(0, 3, 0, 8), R(0, 0, 0, 5), 2, R(0, 0, 0, 3), R(0, 5, 0, 8)},
      {"a holds b", R(0, 0, 0, 9), R(0, 3, 0, 5), 2, R(0, 0, 0, 3), R(0, 5, 0, 9)},
      {"apart", R(0, 0, 0, 2), R(0, 4, 0, 6), 2, R(0, 0, 0, 2), R(0, 4, 0, 6)},
      {"same end", R(0, 0, 0, 9), R(0, 4, 0, 9), 1, R(0, 0, 0, 4), none},
      {"same start, a longer", R(0, 0, 0, 9), R(0, 0, 0, 4), 1, R(0, 4, 0, 9), none},
      {"same start, b longer", R(0, 0, 0, 4), R(0, 0, 0, 9), 1, R(0, 4, 0, 9), none},
      {"one empty", R(0, 2, 0, 2), R(1, 0, 1, 3), 1, R(1, 0, 1, 3), none},
      {"both empty", R(0, 2, 0, 2), R(1, 0, 1, 0), 0, none, none},
      {"same range", R(0, 2, 1, 2), R(0, 2, 1, 2), 0, none, none},
  };
  for (const Case& c : cases) {
    TTextRange out1, out2;
    // The count says how many outputs are meaningful, so a wrong count stops the test before they
    // are compared.
    ASSERT_EQ(RangeSymmetricDifference(out1, out2, c.a, c.b), c.count) << c.name;
    if (c.count >= 1) {
      EXPECT_TRUE(SameRange(out1, c.out1)) << c.name;
    }
    if (c.count == 2) {
      EXPECT_TRUE(SameRange(out2, c.out2)) << c.name;
    }
  }
}
