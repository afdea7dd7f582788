/*
 * Follows lines and boxes as TNullLayout hands them out, takes them back into pools and hands them
 * out again, and checks how a paragraph loses its lines through the layout. An object from the
 * pool keeps its address, so its old links and contents must be gone by the time it is reused.
 */
#include "document/model/NullLayout.h"

#include <gtest/gtest.h>

#include "tests/support/ContentBuilder.h"
#include "document/model/Document.h"
#include "platform/ProcessMemory.h"

TEST(NullLayout, LinesAndBoxesComeFromPools) {
  TNullLayout layout;
  TLine* line = layout.NewLine();
  line->CharCount = 5;
  line->Positions.Assign(std::vector<int32_t>(6, 1));
  TBox* page = layout.NewBox(TBoxKind::Page);
  ASSERT_EQ(page->kind, TBoxKind::Page);
  TBox* cell = layout.NewBox(TBoxKind::Cell);
  cell->parent = page;
  page->children.push_back(cell);
  line->Box = cell;
  cell->lines.push_back(line);
  // Empties the fragment pool first, so that the count of 1 further down can only be the page's
  // footnote fragment.
  TrimFragmentPool();
  static_cast<TPage*>(page)->pendingFootnotes = NewCompoundFragment();

  // Freeing the page takes its child cell and footnote fragment along, but the line is only
  // detached: it stays out of the pool and is used again below.
  layout.FreePageBox(page);
  EXPECT_EQ(line->Box, nullptr);
  EXPECT_EQ(layout.PooledBoxCount(TBoxKind::Page), 1u);
  EXPECT_EQ(layout.PooledBoxCount(TBoxKind::Cell), 1u);
  EXPECT_EQ(PooledFragmentCount(), 1);

  TBox* again = layout.NewBox(TBoxKind::Cell);
  EXPECT_EQ(again, cell);
  EXPECT_EQ(again->parent, nullptr);
  EXPECT_TRUE(again->lines.empty());
  again->lines.push_back(line);
  line->Box = again;
  layout.ReleaseLine(line);
  EXPECT_TRUE(again->lines.empty());
  EXPECT_EQ(layout.PooledLineCount(), 1u);
  TLine* reused = layout.NewLine();
  EXPECT_EQ(reused, line);
  EXPECT_EQ(reused->CharCount, 0);
  // A reused line starts with lfShadeFields set, not with all flags clear.
  EXPECT_EQ(reused->Flags, uint32_t{lfShadeFields});
  EXPECT_TRUE(reused->Positions.empty());

  // One byte more than 1 GiB: above this use of memory, released lines and boxes are not kept in
  // the pools.
  platform::OverrideProcessMemoryBytes(int64_t{0x40000001});
  layout.ReleaseLine(reused);
  layout.FreePageBox(again);
  EXPECT_EQ(layout.PooledLineCount(), 0u);
  EXPECT_EQ(layout.PooledBoxCount(TBoxKind::Cell), 0u);
  // Ends the override, which would otherwise stay in force for later tests in the same process.
  platform::OverrideProcessMemoryBytes(std::nullopt);
}

TEST(NullLayout, DropsAndRebuildsParagraphLines) {
  TNullLayout layout;
  // The layout is declared before the document that uses it, so it is destroyed after it.
  TDoc doc(&layout);
  doc.InsertPar(0, NewPar(doc));
  TPar& par = doc.Par(0);
  TContentBuilder().Token(cpBold, 0).Text(u"a").Mark().Into(par);
  auto layOut = [&] {
    par.Lines().push_back(layout.NewLine());
    par.SetFlags(pfLinesValid | pfNormalized);
  };

  layOut();
  doc.InvalidateParLayout(0);
  EXPECT_TRUE(par.Lines().empty());
  EXPECT_FALSE(par.HasFlag(pfLinesValid));
  EXPECT_EQ(layout.PooledLineCount(), 1u);

  layOut();
  layout.RebuildParLines(par, TRebreak::DropOnly, 0);
  EXPECT_TRUE(par.Lines().empty());
  EXPECT_FALSE(par.HasFlag(pfLinesValid));
  EXPECT_FALSE(par.HasFlag(pfNormalized));

  // Rebreaking normalizes the content, which removes the bold token of value 0; dropping alone had
  // cleared pfNormalized.
  layout.RebuildParLines(par, TRebreak::Rebreak, 0);
  EXPECT_TRUE(par.HasFlag(pfNormalized));
  EXPECT_EQ(DescribeContent(par.Content()), "a<mark>");
}
