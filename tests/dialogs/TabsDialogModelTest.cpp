/*
 * Checks the tab stop dialog's rules on the model alone, with no window. A test interns a
 * TTabTable, hands its number to TEditTabsModel inside a TTabSettings, acts on the selected stop
 * and then reads the model's table, its button state or the result of Finish. Stops are compared
 * by index in position order, so after an edit the selection and the table have to be read
 * together.
 */
#include "dialogs/TabsDialogModel.h"

#include <gtest/gtest.h>

namespace {

int Intern(std::initializer_list<TTabStop> stops) {
  TTabTable table;
  for (const TTabStop& stop : stops) table.AddTabStop(stop.position, stop.alignment, stop.leader);
  table.SortTabStops();
  return TabManager().InternTable(table);
}

std::vector<TTabStop> Stops(const TEditTabsModel& model) {
  std::vector<TTabStop> stops;
  for (const uint32_t packed : model.Table().Stops()) stops.push_back(UnpackTabStop(packed));
  return stops;
}

bool operator==(const TTabStop& a, const TTabStop& b) {
  return a.position == b.position && a.alignment == b.alignment && a.leader == b.leader;
}

}  // namespace

TEST(TabsDialogModel, DeletingEveryStopReturnsTableZeroAndTheWidthAsShown) {
  const TTabSettings passed{360, Intern({{720, TTabAlign::Left, TTabLeader::None}, {1440, TTabAlign::Right, TTabLeader::Dots}}), 77};
  TEditTabsModel model(passed, kNoTabSelection);
  EXPECT_EQ(model.Selected(), 0);
  // Two calls empty the table because the first leaves the remaining stop selected; otherwise the
  // second would have nothing to delete.
  model.DeleteSelected();
  model.DeleteSelected();
  EXPECT_EQ(model.Selected(), -1);
  EXPECT_FALSE(model.Buttons().modifyEnabled);
  EXPECT_FALSE(model.Buttons().alignment.has_value());
  // Finish takes the width from the box and the table from the model, while carried comes back
  // from the settings passed in: 360 becomes 500, 77 stays 77.
  const TTabSettings shown = model.Finish(passed, 500);
  EXPECT_EQ(shown.tabTable, 0);
  EXPECT_EQ(shown.defaultTabWidth, 500);
  EXPECT_EQ(shown.carried, 77);
  EXPECT_EQ(model.Finish(passed, std::nullopt).defaultTabWidth, 360) << "a hidden box gives the width back";
}

TEST(TabsDialogModel, AddingAndMovingKeepOneStopPerPosition) {
  const int table = Intern({{720, TTabAlign::Center, TTabLeader::Hyphens}, {1440, TTabAlign::Right, TTabLeader::Dots}});
  TEditTabsModel adding({720, table, 0}, 1);
  EXPECT_EQ(adding.Selected(), 1) << "the requested stop";
  // 720 is taken, so nothing is inserted; the existing stop becomes the selection, which moves
  // from index 1 to 0.
  EXPECT_EQ(adding.Add(720), TAddTabResult::AlreadyThere);
  EXPECT_EQ(adding.Selected(), 0);
  EXPECT_EQ(adding.Table().Count(), 2);
  EXPECT_EQ(adding.Add(1000), TAddTabResult::Added);
  EXPECT_EQ(adding.Selected(), 1) << "sorted in, and selected";
  EXPECT_TRUE((Stops(adding)[1] == TTabStop{1000, TTabAlign::Left, TTabLeader::None}));
  EXPECT_EQ(adding.Add(3), TAddTabResult::Added);
  EXPECT_EQ(Stops(adding)[0].position, kMinTabPosition) << "positions below 16 become 15";

  TEditTabsModel moving({720, table, 0}, 0);
  // The centred stop at 720 lands on the occupied 1440, so two stops become one and the formatting
  // already there wins. On the free 2000 the moved stop keeps what it has.
  moving.MoveSelected(1440);
  ASSERT_EQ(moving.Table().Count(), 1);
  EXPECT_TRUE((Stops(moving)[0] == TTabStop{1440, TTabAlign::Right, TTabLeader::Dots})) << "the other stop's alignment and leader";
  moving.MoveSelected(2000);
  EXPECT_TRUE((Stops(moving)[0] == TTabStop{2000, TTabAlign::Right, TTabLeader::Dots}));
}

TEST(TabsDialogModel, ABarStopHidesAndKeepsItsLeader) {
  TEditTabsModel model({720, Intern({{900, TTabAlign::Left, TTabLeader::Dots}}), 0}, kNoTabSelection);
  model.ClickRadio(TTabAlign::Bar, TTabLeader::Dots);
  TTabButtonsView buttons = model.Buttons();
  EXPECT_EQ(buttons.alignment, TTabAlign::Bar);
  EXPECT_FALSE(buttons.leaderEnabled);
  EXPECT_FALSE(buttons.leader.has_value());
  // The leader buttons show nothing now, which reads as underline; the bar stop keeps dots.
  model.ClickRadio(TTabAlign::Left, TTabLeader::Underline);
  buttons = model.Buttons();
  EXPECT_EQ(buttons.alignment, TTabAlign::Left);
  EXPECT_EQ(buttons.leader, TTabLeader::Dots);
  model.ClickRadio(TTabAlign::Decimal, TTabLeader::Hyphens);
  EXPECT_TRUE((Stops(model)[0] == TTabStop{900, TTabAlign::Decimal, TTabLeader::Hyphens}));
}

TEST(TabsDialogModel, AFullTableRefusesAnother) {
  TTabTable full;
  for (int i = 0; i < kMaxTabStops; ++i) full.AddTabStop(100 + 100 * i, TTabAlign::Left, TTabLeader::None);
  TEditTabsModel model({720, TabManager().InternTable(full), 0}, kNoTabSelection);
  EXPECT_TRUE(model.IsFull());
  // The stops sit at 100, 200 and so on, so 99 is a free position and the refusal can come only
  // from the count.
  EXPECT_EQ(model.Add(99), TAddTabResult::TooMany);
  EXPECT_EQ(model.Table().Count(), kMaxTabStops);
  model.DeleteSelected();
  EXPECT_FALSE(model.IsFull());
}
