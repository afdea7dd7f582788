#pragma once
// Tab stops, kept once for the whole program: paragraphs name an interned tab table by a 16-bit
// index (0 = no tab stops). A packed stop is 32 bits: position in twips in bits 0-23 (never
// below 15), alignment in bits 24-27, leader in bits 28-31.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "base/FormatProps.h"

// ListTab: the stop after a list label, which lists add and paragraphs do not keep.
enum class TTabAlign : uint8_t { Left = 0, Center = 1, Right = 2, Decimal = 3, Bar = 4, ListTab = 6 };
enum class TTabLeader : uint8_t { None = 0, Dots = 1, Hyphens = 2, Underline = 3 };

struct TTabStop {
  int32_t position = 0;
  TTabAlign alignment = TTabAlign::Left;
  TTabLeader leader = TTabLeader::None;
};

constexpr int kMaxTabStops = 50;
constexpr int32_t kMinTabPosition = 15;
constexpr int32_t kNoTabPosition = 0xFFFFFF;  // the position NextTabStop answers past the last stop
constexpr int32_t kDefaultTabWidth = 720;

// Positions of 15 or less (negative included) become 15; every field keeps its low bits.
uint32_t PackTabStop(int32_t position, TTabAlign alignment, TTabLeader leader);
TTabStop UnpackTabStop(uint32_t packed);

// The packed stops of one table; sorted by position once SortTabStops has run.
class TTabTable {
 public:
  int Count() const { return static_cast<int>(m_stops.size()); }
  uint32_t operator[](int index) const { return m_stops[static_cast<size_t>(index)]; }
  const std::vector<uint32_t>& Stops() const { return m_stops; }
  bool operator==(const TTabTable&) const = default;

  // Index of the stop at exactly that position (the last one), -1 when none.
  int FindTabStop(int32_t position) const;
  bool HasTabStop(int32_t position) const { return FindTabStop(position) >= 0; }
  // Appends the stop (position raised to 15) unless the table is full or holds the same value.
  void AddPackedTabStop(uint32_t packed);
  void AddTabStop(int32_t position, TTabAlign alignment, TTabLeader leader);
  void DeleteTabStopAt(int32_t position);
  // Sorts by position only; stops at one position keep their order.
  void SortTabStops();
  // The first stop in table order that is no bar tab and lies beyond position; else the packed
  // stop at kNoTabPosition.
  uint32_t NextTabStop(int32_t position) const;
  void Clear() { m_stops.clear(); }

 private:
  friend class TTabManager;
  void Append(uint32_t packed, int limit);

  std::vector<uint32_t> m_stops;
};

// The program-wide list of interned tab tables and the working table of the paragraph being
// laid out. Interned tables are never removed, so indices stay valid for the whole run.
class TTabManager {
 public:
  // 0 for an empty table; else the index of an equal interned table, or of a new copy. When all
  // 32767 indices are taken the table cannot be interned and 0 is answered.
  int InternTable(const TTabTable& table);
  // The interned table of an index; an empty table for 0 and for indices never given out.
  const TTabTable& Table(int index) const;
  int TableCount() const { return static_cast<int>(m_tables.size()); }

  // Builds WorkTable for a paragraph: its own stops (bar tabs left out) up to 22 inches less its
  // right indent, then default stops every defaultTabWidth twips after the last of them. A width
  // of 0 or less counts as 720.
  void PrepareTabs(int32_t defaultTabWidth, const TParFormat& parFormat);
  const TTabTable& WorkTable() const { return m_workTable; }

 private:
  std::vector<std::unique_ptr<TTabTable>> m_tables;  // entry i holds index i + 1
  std::map<std::vector<uint32_t>, int> m_indexByStops;
  TTabTable m_workTable;
  bool m_prepared = false;
  int m_preparedIndex = 0;
  int32_t m_preparedDefaultTab = 0;
  int32_t m_preparedRightIndent = 0;
};

// The program's tab manager.
TTabManager& TabManager();
