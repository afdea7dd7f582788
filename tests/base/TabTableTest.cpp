/*
 * Checks tab stops at three stages: packed into a 32-bit value, collected in a table, and shared
 * through a manager that gives equal tables one index. Paragraph formats store that index, with 0
 * standing for no table. From the index, the right indent and a default width, PrepareTabs fills
 * the manager's single work table, which each call replaces, so results are read before the next
 * call.
 */
#include "base/TabTable.h"

#include <gtest/gtest.h>

namespace {

// Alignment and leader are dropped, but the table's storage order is kept, so unsorted tables show
// up as such.
std::vector<int32_t> Positions(const TTabTable& table) {
  std::vector<int32_t> positions;
  for (uint32_t packed : table.Stops()) positions.push_back(UnpackTabStop(packed).position);
  return positions;
}

TParFormat ParagraphWith(int tableIndex, int32_t rightIndent) {
  TParFormat format;
  SetParProp(format, ppTabTable, tableIndex);
  SetParProp(format, ppRightIndent, rightIndent);
  return format;
}

}  // namespace

TEST(TabTable, PackingAndTableEditing) {
  // Positions below 15, negative ones included, are raised to 15 when packed.
  EXPECT_EQ(UnpackTabStop(PackTabStop(0, TTabAlign::Center, TTabLeader::Hyphens)).position, 15);
  EXPECT_EQ(UnpackTabStop(PackTabStop(-100, TTabAlign::Left, TTabLeader::None)).position, 15);
  const TTabStop stop = UnpackTabStop(PackTabStop(5000, TTabAlign::Decimal, TTabLeader::Underline));
  EXPECT_EQ(stop.position, 5000);
  EXPECT_EQ(stop.alignment, TTabAlign::Decimal);
  EXPECT_EQ(stop.leader, TTabLeader::Underline);
  EXPECT_EQ(PackTabStop(0x1000010, TTabAlign::Left, TTabLeader::None), 0x10u);  // position keeps 24 bits

  TTabTable table;
  table.AddTabStop(2000, TTabAlign::Right, TTabLeader::Dots);
  table.AddTabStop(1000, TTabAlign::Left, TTabLeader::None);
  table.AddTabStop(2000, TTabAlign::Right, TTabLeader::Dots);  // the same value again
  table.AddTabStop(2000, TTabAlign::Left, TTabLeader::None);
  table.AddPackedTabStop(0x02000005);  // position below 15 is raised, alignment kept
  // Five additions leave four stops: only an identical packed value is dropped, while the same
  // position with another alignment is kept. Nothing is sorted until SortTabStops runs.
  EXPECT_EQ(Positions(table), (std::vector<int32_t>{2000, 1000, 2000, 15}));
  EXPECT_EQ(UnpackTabStop(table[3]).alignment, TTabAlign::Right);
  // Two stops sit at 2000, at indices 0 and 2, and the later one is returned.
  EXPECT_EQ(table.FindTabStop(2000), 2);
  EXPECT_EQ(table.FindTabStop(3000), -1);

  table.SortTabStops();
  EXPECT_EQ(Positions(table), (std::vector<int32_t>{15, 1000, 2000, 2000}));
  EXPECT_EQ(UnpackTabStop(table[2]).alignment, TTabAlign::Right);  // equal positions keep their order
  // One call removes a single stop of the two at 2000; a position without a stop changes nothing.
  table.DeleteTabStopAt(2000);
  table.DeleteTabStopAt(4444);
  EXPECT_EQ(Positions(table), (std::vector<int32_t>{15, 1000, 2000}));

  table.AddTabStop(1500, TTabAlign::Bar, TTabLeader::None);
  // The search is strictly beyond the given position, so the stop at 1000 itself is passed over
  // too.
  EXPECT_EQ(UnpackTabStop(table.NextTabStop(1000)).position, 2000);  // bar tabs are no stops for text
  EXPECT_EQ(UnpackTabStop(table.NextTabStop(0)).position, 15);
  // Past the last stop the caller gets a left tab at kNoTabPosition instead of an error.
  EXPECT_EQ(table.NextTabStop(2000), PackTabStop(kNoTabPosition, TTabAlign::Left, TTabLeader::None));

  TTabTable full;
  for (int i = 1; i <= 60; ++i) full.AddTabStop(i * 100, TTabAlign::Left, TTabLeader::None);
  EXPECT_EQ(full.Count(), kMaxTabStops);
}

TEST(TabTable, InterningSharesEqualTables) {
  TTabManager manager;
  EXPECT_EQ(manager.InternTable(TTabTable()), 0);
  EXPECT_EQ(manager.TableCount(), 0);

  TTabTable a;
  a.AddTabStop(1440, TTabAlign::Left, TTabLeader::None);
  a.AddTabStop(720, TTabAlign::Center, TTabLeader::None);
  // Tables compare stop by stop in order, so without sorting, this one would not share an index
  // with b.
  a.SortTabStops();
  TTabTable b;
  b.AddTabStop(720, TTabAlign::Center, TTabLeader::None);
  b.AddTabStop(1440, TTabAlign::Left, TTabLeader::None);
  const int index = manager.InternTable(a);
  EXPECT_EQ(index, 1);
  EXPECT_EQ(manager.InternTable(b), index);
  EXPECT_EQ(manager.Table(index), a);

  TTabTable c = a;
  c.AddTabStop(2000, TTabAlign::Right, TTabLeader::None);
  EXPECT_EQ(manager.InternTable(c), 2);
  EXPECT_EQ(manager.TableCount(), 2);
  // Index 0 and indices out of range all read as an empty table, so a bad index needs no check by
  // the caller.
  EXPECT_EQ(manager.Table(0).Count(), 0);
  EXPECT_EQ(manager.Table(99).Count(), 0);
  EXPECT_EQ(manager.Table(-5).Count(), 0);

  // Indices are 16-bit words whose 0x8000 marks "unset": the manager stops short of it.
  for (int i = 3; i <= 0x7FFF; ++i) {
    TTabTable t;
    t.AddTabStop(i + 100, TTabAlign::Left, TTabLeader::None);
    ASSERT_EQ(manager.InternTable(t), i);
  }
  // 0x9000 is 36864, above the loop's highest position of 32867, so this table is new. With no
  // index left it falls back to 0, while tables already stored are still found.
  TTabTable overflow;
  overflow.AddTabStop(0x9000, TTabAlign::Left, TTabLeader::None);
  EXPECT_EQ(manager.InternTable(overflow), 0);
  EXPECT_EQ(manager.InternTable(c), 2);
}

TEST(TabTable, WorkingTableAddsDefaultStops) {
  TTabManager manager;
  TTabTable own;
  own.AddTabStop(3000, TTabAlign::Bar, TTabLeader::None);
  own.AddTabStop(5000, TTabAlign::Right, TTabLeader::None);
  const int rightAt5000 = manager.InternTable(own);
  TTabTable far;
  far.AddTabStop(40000, TTabAlign::Left, TTabLeader::None);
  const int farAway = manager.InternTable(far);

  manager.PrepareTabs(720, ParagraphWith(0, 0));
  std::vector<int32_t> expected;
  for (int32_t p = 720; p <= 31680; p += 720) expected.push_back(p);
  // 31680 / 720 = 44, so the last default stop falls exactly on the limit.
  EXPECT_EQ(expected.size(), 44u);
  EXPECT_EQ(Positions(manager.WorkTable()), expected);

  // The bar tab at 3000 is left out. Default stops begin at the first multiple of 720 after the
  // last own stop: 7 * 720 = 5040.
  manager.PrepareTabs(720, ParagraphWith(rightAt5000, 0));
  const std::vector<int32_t> positions = Positions(manager.WorkTable());
  ASSERT_GE(positions.size(), 3u);
  EXPECT_EQ(positions[0], 5000);
  EXPECT_EQ(UnpackTabStop(manager.WorkTable()[0]).alignment, TTabAlign::Right);
  EXPECT_EQ(positions[1], 5040);
  EXPECT_EQ(positions[2], 5760);
  EXPECT_EQ(positions.back(), 31680);

  // An own stop beyond 31680 leaves no room for default stops.
  manager.PrepareTabs(720, ParagraphWith(farAway, 0));
  EXPECT_EQ(Positions(manager.WorkTable()), std::vector<int32_t>{40000});

  // The right indent shortens the table even when index and width stay the same.
  manager.PrepareTabs(720, ParagraphWith(0, 1440));
  // 31680 - 1440 = 30240, which is 42 * 720.
  EXPECT_EQ(Positions(manager.WorkTable()).back(), 30240);
  manager.PrepareTabs(720, ParagraphWith(0, 0));
  EXPECT_EQ(Positions(manager.WorkTable()).back(), 31680);

  // A damaged default width counts as 720; an unknown table index as none.
  for (int32_t width : {0, -360}) {
    manager.PrepareTabs(width, ParagraphWith(0, 0));
    EXPECT_EQ(Positions(manager.WorkTable()), expected) << width;
  }
  manager.PrepareTabs(720, ParagraphWith(12345, 0));
  EXPECT_EQ(Positions(manager.WorkTable()), expected);

  // A width of one twip from a damaged file: every twip from 15 to the limit, each once.
  manager.PrepareTabs(1, ParagraphWith(0, -32000));
  // A negative right indent widens the limit to 63680. Positions 1 to 14 lie below the minimum,
  // leaving 63666 stops, so the work table is not bound by kMaxTabStops.
  EXPECT_EQ(manager.WorkTable().Count(), 31680 + 32000 - 14);
  EXPECT_EQ(UnpackTabStop(manager.WorkTable()[0]).position, 15);

  // Unset attributes count as no table and no right indent.
  manager.PrepareTabs(1440, TParFormat{});
  // The call with width 1440 fills the table differently first, so a stale result could not pass
  // here.
  manager.PrepareTabs(720, [] {
    TParFormat format;
    ClearParProp(format, ppTabTable);
    ClearParProp(format, ppRightIndent);
    return format;
  }());
  EXPECT_EQ(Positions(manager.WorkTable()), expected);
}
