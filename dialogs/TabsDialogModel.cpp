/*
 * Edits a working copy of one tab table while the dialog is open and hands back an interned index
 * at the end. Stops sit in the table as packed values, so an operation unpacks the selected one,
 * changes it and stores it again. Adding and moving send a typed position through PackTabStop and
 * UnpackTabStop first, so that lookups compare it in the form the table holds. The selected row is
 * kept valid after each change, with -1 for an empty table.
 */
#include "dialogs/TabsDialogModel.h"

TEditTabsModel::TEditTabsModel(const TTabSettings& settings, int32_t selectStop)
    : m_table(TabManager().Table(settings.tabTable)) {
  m_selected = m_table.Count() == 0 ? -1 : 0;
  if (selectStop >= 0 && selectStop < m_table.Count()) m_selected = selectStop;
}

void TEditTabsModel::Select(int row) {
  if (row >= 0 && row < m_table.Count()) m_selected = row;
}

TTabButtonsView TEditTabsModel::Buttons() const {
  TTabButtonsView view;
  if (m_selected < 0) return view;
  const TTabStop stop = UnpackTabStop(m_table[m_selected]);
  view.alignmentEnabled = true;
  view.modifyEnabled = true;
  view.alignment = stop.alignment;
  if (stop.alignment == TTabAlign::Bar) return view;
  view.leaderEnabled = true;
  view.leader = stop.leader;
  return view;
}

void TEditTabsModel::ClickRadio(TTabAlign alignment, TTabLeader leaderButtons) {
  if (m_selected < 0) return;
  const TTabStop old = UnpackTabStop(m_table[m_selected]);
  // A bar stop shows no leader, so the buttons say nothing about it and the stored leader is kept.
  const TTabLeader leader = old.alignment == TTabAlign::Bar ? old.leader : leaderButtons;
  std::vector<uint32_t> stops = m_table.Stops();
  stops[static_cast<size_t>(m_selected)] = PackTabStop(old.position, alignment, leader);
  // The stops go back in their old order with positions unchanged, so the selected row still names
  // the same stop.
  m_table.Clear();
  for (const uint32_t packed : stops) m_table.AddPackedTabStop(packed);
}

void TEditTabsModel::SelectPosition(int32_t position) {
  m_selected = m_table.FindTabStop(UnpackTabStop(PackTabStop(position, TTabAlign::Left, TTabLeader::None)).position);
  if (m_selected < 0 && m_table.Count() > 0) m_selected = 0;
}

TAddTabResult TEditTabsModel::Add(int32_t position) {
  if (IsFull()) return TAddTabResult::TooMany;
  const TTabStop packed = UnpackTabStop(PackTabStop(position, TTabAlign::Left, TTabLeader::None));
  const bool there = m_table.HasTabStop(packed.position);
  if (!there) {
    m_table.AddTabStop(packed.position, TTabAlign::Left, TTabLeader::None);
    m_table.SortTabStops();
  }
  SelectPosition(packed.position);
  return there ? TAddTabResult::AlreadyThere : TAddTabResult::Added;
}

void TEditTabsModel::MoveSelected(int32_t position) {
  if (m_selected < 0) return;
  const TTabStop old = UnpackTabStop(m_table[m_selected]);
  // Removing the stop first lets a move to its own position find the place free and put it back.
  m_table.DeleteTabStopAt(old.position);
  const int32_t target = UnpackTabStop(PackTabStop(position, old.alignment, old.leader)).position;
  if (!m_table.HasTabStop(target)) {
    m_table.AddTabStop(target, old.alignment, old.leader);
    m_table.SortTabStops();
  }
  SelectPosition(target);
}

void TEditTabsModel::DeleteSelected() {
  if (m_selected < 0) return;
  m_table.DeleteTabStopAt(UnpackTabStop(m_table[m_selected]).position);
  // Deleting row 2 of three selects row 1; deleting the sole stop leaves -1.
  if (m_selected >= m_table.Count()) m_selected = m_table.Count() - 1;
}

TTabSettings TEditTabsModel::Finish(const TTabSettings& passed, std::optional<int32_t> shownDefaultWidth) const {
  TTabSettings result = passed;
  if (shownDefaultWidth) result.defaultTabWidth = *shownDefaultWidth;
  result.tabTable = TabManager().InternTable(m_table);
  return result;
}
