/*
 * Packs tab stops into 32-bit words, keeps them in tables, and pools equal tables so that a
 * paragraph stores just an index. For layout, PrepareTabs expands a paragraph's table into a work
 * table that continues with default stops. The program shares one manager, so the work table holds
 * the paragraph prepared last, and another paragraph's call overwrites it.
 */
#include "base/TabTable.h"

#include <algorithm>
#include <cstddef>

namespace {

// Paragraph attribute 17 is a signed 16-bit word whose 0x8000 marks "unset".
constexpr int kMaxTableIndex = 0x7FFF;
constexpr int32_t kWorkTableLimit = 31680;  // 22 inches

int32_t PositionOf(uint32_t packed) { return static_cast<int32_t>(packed & 0xFFFFFF); }
bool IsBarTab(uint32_t packed) { return (packed >> 24 & 0xF) == static_cast<uint32_t>(TTabAlign::Bar); }

}  // namespace

// Bits 0 to 23 hold the position, 24 to 27 the alignment and 28 to 31 the leader: position 720
// with alignment value 1 and leader value 2 gives 0x210002D0. Raising low positions first keeps a
// negative one from being masked into a huge one.
uint32_t PackTabStop(int32_t position, TTabAlign alignment, TTabLeader leader) {
  if (position <= kMinTabPosition) position = kMinTabPosition;
  return (static_cast<uint32_t>(position) & 0xFFFFFF) | (static_cast<uint32_t>(alignment) & 0xF) << 24 |
         (static_cast<uint32_t>(leader) & 0xF) << 28;
}

TTabStop UnpackTabStop(uint32_t packed) {
  return {PositionOf(packed), static_cast<TTabAlign>(packed >> 24 & 0xF), static_cast<TTabLeader>(packed >> 28)};
}

int TTabTable::FindTabStop(int32_t position) const {
  for (int i = Count() - 1; i >= 0; --i) {
    if (PositionOf(m_stops[static_cast<size_t>(i)]) == position) return i;
  }
  return -1;
}

// The position is raised before the duplicate test, so the stored form is what gets compared.
// Whole words are compared: two stops at one position with different alignments both stay.
void TTabTable::Append(uint32_t packed, int limit) {
  if (Count() >= limit) return;
  if (PositionOf(packed) < kMinTabPosition) packed = (packed & 0xFF000000) | kMinTabPosition;
  if (std::find(m_stops.begin(), m_stops.end(), packed) != m_stops.end()) return;
  m_stops.push_back(packed);
}

void TTabTable::AddPackedTabStop(uint32_t packed) { Append(packed, kMaxTabStops); }

void TTabTable::AddTabStop(int32_t position, TTabAlign alignment, TTabLeader leader) {
  AddPackedTabStop(PackTabStop(position, alignment, leader));
}

void TTabTable::DeleteTabStopAt(int32_t position) {
  const int index = FindTabStop(position);
  if (index >= 0) m_stops.erase(m_stops.begin() + index);
}

// Compares positions alone, since the leader and alignment in the high bits would otherwise decide
// the order.
void TTabTable::SortTabStops() {
  std::stable_sort(m_stops.begin(), m_stops.end(),
                   [](uint32_t a, uint32_t b) { return PositionOf(a) < PositionOf(b); });
}

// Takes the first match in stored order, so the stops must be sorted by position. A stop exactly
// at position is passed over, which lets a tab advance.
uint32_t TTabTable::NextTabStop(int32_t position) const {
  for (uint32_t packed : m_stops) {
    if (!IsBarTab(packed) && PositionOf(packed) > position) return packed;
  }
  return PackTabStop(kNoTabPosition, TTabAlign::Left, TTabLeader::None);
}

// Indices start at 1 because 0 means no table; a full pool also answers 0, and the paragraph then
// gets default stops alone.
int TTabManager::InternTable(const TTabTable& table) {
  if (table.Count() == 0) return 0;
  if (const auto found = m_indexByStops.find(table.m_stops); found != m_indexByStops.end()) return found->second;
  if (TableCount() >= kMaxTableIndex) return 0;
  m_tables.push_back(std::make_unique<TTabTable>(table));
  const int index = TableCount();
  m_indexByStops.emplace(table.m_stops, index);
  return index;
}

const TTabTable& TTabManager::Table(int index) const {
  static const TTabTable kEmpty;
  if (index < 1 || index > TableCount()) return kEmpty;
  return *m_tables[static_cast<size_t>(index - 1)];
}

void TTabManager::PrepareTabs(int32_t defaultTabWidth, const TParFormat& parFormat) {
  // Readers and page setup should keep the width positive; a damaged one must not divide by 0.
  const int32_t width = defaultTabWidth > 0 ? defaultTabWidth : kDefaultTabWidth;
  const int32_t tableValue = GetParProp(parFormat, ppTabTable);
  const int index = tableValue == kUnsetProp || tableValue < 0 ? 0 : tableValue;
  const int32_t rightIndentValue = GetParProp(parFormat, ppRightIndent);
  const int32_t rightIndent = rightIndentValue == kUnsetProp ? 0 : rightIndentValue;
  // The limit depends on the right indent, so it belongs to what the table was built for.
  if (m_prepared && m_preparedIndex == index && m_preparedDefaultTab == width && m_preparedRightIndent == rightIndent)
    return;
  m_prepared = true;
  m_preparedIndex = index;
  m_preparedDefaultTab = width;
  m_preparedRightIndent = rightIndent;

  m_workTable.Clear();
  const int32_t limit = kWorkTableLimit - rightIndent;
  int64_t current = 0;
  for (uint32_t packed : Table(index).m_stops) {
    if (IsBarTab(packed)) continue;
    current = PositionOf(packed);
    // The first stop is kept even past the limit. A stop that ends the loop leaves current at or
    // beyond the limit, so no default stops follow.
    if (current >= limit && m_workTable.Count() > 0) break;
    m_workTable.Append(packed, INT32_MAX);
  }
  // Default stops follow the last own stop, never between own stops. They rise, so only the own
  // stops and the last one can hold the same value; a tiny width from a damaged file stays linear.
  std::vector<uint32_t>& stops = m_workTable.m_stops;
  // Kept as a count, not an iterator, because push_back below may reallocate the stops.
  const auto ownCount = static_cast<std::ptrdiff_t>(stops.size());
  for (;;) {
    // The next multiple of width strictly above current: with width 720 and a last own stop at
    // 1000, 720 * (1720 / 720) gives 1440. An empty table receives one default stop whatever the
    // limit.
    const int64_t next = width * ((current + width) / width);
    if (!stops.empty() && next > limit) break;
    const uint32_t packed = PackTabStop(static_cast<int32_t>(next), TTabAlign::Left, TTabLeader::None);
    const bool repeated = (!stops.empty() && stops.back() == packed) ||  // widths below 15 twips
                          std::find(stops.begin(), stops.begin() + ownCount, packed) != stops.begin() + ownCount;
    if (!repeated) stops.push_back(packed);
    current = next;
  }
}

TTabManager& TabManager() {
  static TTabManager manager;
  return manager;
}
