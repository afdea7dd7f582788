/*
 * Tallies weights for equal byte records, which lie back to back in one buffer with their counts
 * in a parallel vector. Add finds a record through IndexOf, raises or appends its count, then
 * refreshes the running best.
 */
#include "base/FrequencyMemList.h"

#include <algorithm>
#include <cassert>

TFrequencyMemList::TFrequencyMemList(size_t recordSize) : m_recordSize(recordSize) {}

std::span<const uint8_t> TFrequencyMemList::Record(int index) const {
  return {m_records.data() + static_cast<size_t>(index) * m_recordSize, m_recordSize};
}

int TFrequencyMemList::IndexOf(std::span<const uint8_t> record) const {
  assert(record.size() == m_recordSize && "records of one list have one size");
  for (int i = Count() - 1; i >= 0; --i) {
    const std::span<const uint8_t> stored = Record(i);
    if (std::equal(stored.begin(), stored.end(), record.begin(), record.end())) return i;
  }
  return -1;
}

void TFrequencyMemList::Add(std::span<const uint8_t> record, uint32_t weight) {
  int index = IndexOf(record);
  if (index >= 0) {
    m_counts[static_cast<size_t>(index)] += weight;
  } else {
    m_records.insert(m_records.end(), record.begin(), record.end());
    m_counts.push_back(weight);
    index = Count() - 1;
  }
  // Counts only grow, so checking the one just changed is enough. With A at 5, raising B from 3 to
  // 5 leaves A best; 6 makes B best.
  if (m_counts[static_cast<size_t>(index)] > m_maxCount) {
    m_maxCount = m_counts[static_cast<size_t>(index)];
    m_bestIndex = index;
  }
}
