#pragma once
// Counts equal fixed-size records (formats met while writing a document) and keeps the most
// frequent one; ties keep the record that became best first.

#include <cstdint>
#include <span>
#include <vector>

class TFrequencyMemList {
 public:
  explicit TFrequencyMemList(size_t recordSize);

  // Adds the record's weight to an equal record's count, or appends a copy counted by weight.
  void Add(std::span<const uint8_t> record, uint32_t weight);
  // The index of an equal record (compared byte for byte, searched from the last), or -1.
  int IndexOf(std::span<const uint8_t> record) const;

  size_t RecordSize() const { return m_recordSize; }
  int Count() const { return static_cast<int>(m_counts.size()); }
  std::span<const uint8_t> Record(int index) const;
  uint32_t RecordCount(int index) const { return m_counts[static_cast<size_t>(index)]; }
  uint32_t MaxCount() const { return m_maxCount; }
  int BestIndex() const { return m_bestIndex; }  // -1 while empty

 private:
  size_t m_recordSize;
  std::vector<uint8_t> m_records;
  std::vector<uint32_t> m_counts;
  uint32_t m_maxCount = 0;
  int m_bestIndex = -1;
};
