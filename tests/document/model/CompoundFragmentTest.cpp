/*
 * Exercises the list of text ranges that stands for selections and other pieces of a document:
 * tidying and cutting ranges, keeping them in place while text changes, comparing and searching
 * them, and recycling the fragments through a pool. The table-driven tests build a fragment, apply
 * one change and compare the ranges that result. The pool is shared by the whole process, so its
 * test empties it first and counts from zero. The last test checks that resetting the post actions
 * brings back their initial values, including an empty selection fragment.
 */
#include "document/model/CompoundFragment.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/model/PostActions.h"
#include "platform/ProcessMemory.h"

namespace {

TTextRange R(int32_t sp, int32_t sc, int32_t ep, int32_t ec) {
  TTextRange r;
  SetTextRange(r, sp, sc, ep, ec);
  return r;
}

// Sets the count first, then writes through the references GetRange returns. The ranges stay
// exactly in the order given, unsorted and unmerged, which the Normalize cases rely on.
TFragmentPtr Fragment(std::vector<TTextRange> ranges) {
  TFragmentPtr f = NewCompoundFragment();
  f->SetCount(static_cast<int32_t>(ranges.size()));
  for (size_t i = 0; i < ranges.size(); ++i) f->GetRange(static_cast<int32_t>(i)) = ranges[i];
  return f;
}

// Each range ends with a space, the last one too, so the expected strings also end with one.
std::string Describe(const TCompoundFragment& f) {
  std::string out;
  for (int32_t i = 0; i < f.GetCount(); ++i) {
    const TTextRange& r = f.GetRange(i);
    out += "(" + std::to_string(r.start.paragraph) + "," + std::to_string(r.start.character) + ")-(" +
           std::to_string(r.end.paragraph) + "," + std::to_string(r.end.character) + ") ";
  }
  return out;
}

}  // namespace

TEST(CompoundFragment, NormalizeSubtractShift) {
  struct Case {
    const char* name;
    std::vector<TTextRange> ranges;
    void (*change)(TCompoundFragment&);
    std::string expected;
  };
  // Normalize sorts by start, joins ranges that touch or overlap and drops empty ones, but keeps
  // one empty range when there is nothing else. With (0,0)-(2,0), (1,0)-(1,5) and (1,6)-(3,1), the
  // second lies inside the first and the third carries the end on to (3,1).
  const Case cases[] = {
      {"touching ranges merge", {R(0, 5, 0, 9), R(0, 0, 0, 5)}, [](TCompoundFragment& f) { f.Normalize(); },
       "(0,0)-(0,9) "},
      {"three empty ranges leave one", {R(0, 9, 0, 9), R(0, 1, 0, 1), R(2, 0, 2, 0)},
       [](TCompoundFragment& f) { f.Normalize(); }, "(0,1)-(0,1) "},
      {"empty ranges go, apart ranges stay", {R(3, 0, 3, 4), R(0, 2, 0, 2), R(1, 0, 1, 1)},
       [](TCompoundFragment& f) { f.Normalize(); }, "(1,0)-(1,1) (3,0)-(3,4) "},
      {"overlap keeps the later end", {R(0, 0, 2, 0), R(1, 0, 1, 5), R(1, 6, 3, 1)},
       [](TCompoundFragment& f) { f.Normalize(); }, "(0,0)-(3,1) "},
      {"subtract splits", {R(0, 0, 0, 9)},
       [](TCompoundFragment& f) { f.Subtract(*NewCompoundFragmentFromRange(R(0, 3, 0, 4))); },
       "(0,0)-(0,3) (0,4)-(0,9) "},
      {"subtract the head and the tail", {R(0, 0, 0, 9), R(1, 0, 1, 9)},
       [](TCompoundFragment& f) {
         TFragmentPtr cut = NewCompoundFragmentFromRange(R(0, 0, 0, 2));
         // This cut reaches past the end of the second range, so only (1,7)-(1,9) is taken from
         // it.
         cut->InsertRange(1, R(1, 7, 2, 0));
         f.Subtract(*cut);
       },
       "(0,2)-(0,9) (1,0)-(1,7) "},
      {"shift inside and after the replaced text", {R(4, 10, 4, 12), R(4, 20, 5, 3), R(3, 12, 3, 20)},
       [](TCompoundFragment& f) {
         TTextPos pos;
         SetTextPos(pos, 4, 10);
         // Five characters at (4,10) become two. The start at (4,20) moves back by three to
         // (4,17), while (5,3) is in another paragraph and stays. An end inside the replaced text,
         // (4,12), lands at (4,11), within the new text. The result also comes out sorted.
         f.ShiftRanges(pos, 5, 2);
       },
       "(3,12)-(3,20) (4,10)-(4,11) (4,17)-(5,3) "},
      {"shift with equal lengths does nothing", {R(4, 12, 4, 20), R(0, 0, 0, 1)},
       [](TCompoundFragment& f) {
         TTextPos pos;
         SetTextPos(pos, 4, 10);
         // Equal lengths leave the list untouched, even its unsorted order.
         f.ShiftRanges(pos, 3, 3);
       },
       "(4,12)-(4,20) (0,0)-(0,1) "},
  };
  for (const Case& c : cases) {
    TFragmentPtr f = Fragment(c.ranges);
    c.change(*f);
    EXPECT_EQ(Describe(*f), c.expected) << c.name;
  }
}

TEST(CompoundFragment, AdjustForEdit) {
  struct Case {
    const char* name;
    TTextRange range, deleted, inserted;
    TTextRange expected;
  };
  const TTextRange none = R(0, 0, 0, 0);
  // A position after the edit on its last paragraph changes both numbers: deleting (2,4)-(3,1)
  // turns (3,6) into (2,9), that is 4 + 6 - 1. Positions in later paragraphs change only their
  // paragraph, so (5,0) becomes (4,0). Positions inside the deletion fall to its start.
  const Case cases[] = {
      {"after a deletion across paragraphs", R(3, 6, 5, 0), R(2, 4, 3, 1), R(2, 4, 2, 4), R(2, 9, 4, 0)},
      {"inside a deletion", R(2, 5, 3, 0), R(2, 4, 3, 1), R(2, 4, 2, 4), R(2, 4, 2, 4)},
      {"before a deletion", R(1, 0, 2, 4), R(2, 4, 3, 1), R(2, 4, 2, 4), R(1, 0, 2, 4)},
      {"insertion at a range's start stays outside", R(1, 2, 1, 8), R(1, 2, 1, 2), R(1, 2, 1, 5), R(1, 2, 1, 11)},
      {"insertion at a range's end joins it", R(1, 0, 1, 2), R(1, 2, 1, 2), R(1, 2, 1, 5), R(1, 0, 1, 5)},
      {"insertion at an empty range joins it", R(1, 2, 1, 2), R(1, 2, 1, 2), R(1, 2, 1, 5), R(1, 2, 1, 5)},
      {"paragraphs inserted", R(1, 7, 4, 1), R(1, 2, 1, 2), R(1, 2, 3, 4), R(3, 9, 6, 1)},
      {"replacement", R(0, 8, 0, 9), R(0, 2, 0, 6), R(0, 2, 0, 3), R(0, 5, 0, 6)},
      {"equal ranges do nothing", R(0, 8, 0, 9), none, none, R(0, 8, 0, 9)},
  };
  for (const Case& c : cases) {
    TFragmentPtr f = NewCompoundFragmentFromRange(c.range);
    f->AdjustForEdit(c.deleted, c.inserted);
    EXPECT_TRUE(SameRange(f->GetRange(0), c.expected)) << c.name << ": " << Describe(*f);
  }
}

TEST(CompoundFragment, Queries) {
  TFragmentPtr f = Fragment({R(0, 0, 0, 5), R(2, 0, 3, 4)});
  EXPECT_FALSE(f->IsEmpty());
  EXPECT_TRUE(SameRange(f->GetOuterRange(), R(0, 0, 3, 4)));
  EXPECT_TRUE(SameRange(f->Current(), R(2, 0, 3, 4)));
  EXPECT_EQ(f->IndexOfContainingRange(R(2, 3, 3, 0)), 1);
  // The range starts in one stored range and ends in the next; the gap between them rules out
  // both.
  EXPECT_EQ(f->IndexOfContainingRange(R(0, 4, 2, 1)), -1);
  EXPECT_TRUE(f->ContainsAll(*Fragment({R(0, 1, 0, 2), R(3, 0, 3, 4)})));
  EXPECT_FALSE(f->ContainsAll(*Fragment({R(0, 1, 0, 6)})));
  TTextPos p;
  SetTextPos(p, 0, 5);
  // The end of a range is exclusive here and counts only in the inclusive query below.
  EXPECT_FALSE(PosInFragment(p, *f));
  EXPECT_TRUE(PosInFragmentInclusive(p, *f));

  TFragmentPtr clone = CloneCompoundFragment(*f);
  clone->SetShape(TFragmentShape::Block);
  // SameAs compares the ranges and not the shape, while Assign further down copies the shape too.
  EXPECT_TRUE(clone->SameAs(*f));
  clone->DeleteRange(0);
  EXPECT_FALSE(clone->SameAs(*f));
  clone->AddRanges(*f);
  // AddRanges only appends: (2,0)-(3,4) is now in the list twice.
  EXPECT_EQ(clone->GetCount(), 3);
  f->Assign(*clone);
  EXPECT_EQ(f->Shape(), TFragmentShape::Block);
  EXPECT_TRUE(f->SameAs(*clone));

  f->SetRange(1, 1, 1, 1);
  EXPECT_TRUE(f->IsEmpty());
  EXPECT_EQ(f->Shape(), TFragmentShape::Ranges);
  f->SetCount(0);
  EXPECT_TRUE(f->IsEmpty());
  EXPECT_EQ(f->IndexOfContainingRange(R(0, 0, 0, 0)), -1);
}

TEST(CompoundFragment, PoolRecyclesSmallFragmentsAndFreesUnderMemoryPressure) {
  TrimFragmentPool();
  TCompoundFragment* first = nullptr;
  {
    TFragmentPtr f = Fragment({R(1, 1, 1, 2), R(2, 2, 2, 3)});
    f->SetShape(TFragmentShape::Block);
    // Kept only to compare addresses; the fragment goes back to the pool at the end of this block.
    first = f.get();
  }
  EXPECT_EQ(PooledFragmentCount(), 1);
  {
    TFragmentPtr again = NewCompoundFragment();
    EXPECT_EQ(again.get(), first);
    EXPECT_EQ(again->GetCount(), 1);
    EXPECT_TRUE(again->IsEmpty());
    EXPECT_TRUE(SameRange(again->GetRange(0), R(0, 0, 0, 0)));
    EXPECT_EQ(again->Shape(), TFragmentShape::Ranges);
    EXPECT_EQ(PooledFragmentCount(), 0);

    again->SetCount(20);  // 640 bytes of ranges
  }
  ASSERT_EQ(PooledFragmentCount(), 1);
  {
    TFragmentPtr big = NewCompoundFragment();
    // Twenty ranges took 640 bytes, 32 each. A fragment from the pool may hold room for eight at
    // most, so the large buffer must not come back with it.
    EXPECT_LE(big->CapacityBytes(), 256u);
    EXPECT_EQ(big->GetCount(), 1);
  }

  // One byte above 0x40000000; at this size a destroyed fragment is freed instead of pooled.
  platform::OverrideProcessMemoryBytes(int64_t{0x40000001});
  { TFragmentPtr a = NewCompoundFragment(); }  // taken from the pool, then destroyed
  EXPECT_EQ(PooledFragmentCount(), 0);
  { TFragmentPtr b = NewCompoundFragment(); }
  EXPECT_EQ(PooledFragmentCount(), 0);
  // An empty value removes the override, and pooling works again.
  platform::OverrideProcessMemoryBytes(std::nullopt);
  { TFragmentPtr c = NewCompoundFragment(); }
  EXPECT_EQ(PooledFragmentCount(), 1);
  TrimFragmentPool();
  EXPECT_EQ(PooledFragmentCount(), 0);
}

TEST(CompoundFragment, PostActionsReset) {
  TPostActions actions;
  EXPECT_EQ(actions.firstPageToRepaginate, kNoPage);
  EXPECT_EQ(actions.scrollX, kNoScrollX);
  ASSERT_TRUE(actions.selection);
  EXPECT_TRUE(actions.selection->IsEmpty());

  actions.firstPageToRepaginate = 3;
  actions.scrollX = 100;
  SetTextRange(actions.repaintRange, 1, 0, 2, 0);
  actions.selection->SetRange(0, 1, 0, 4);
  actions.Reset();
  EXPECT_EQ(actions.firstPageToRepaginate, kNoPage);
  EXPECT_EQ(actions.scrollX, kNoScrollX);
  EXPECT_TRUE(IsRangeEmpty(actions.repaintRange));
  EXPECT_TRUE(actions.selection->IsEmpty());
}
