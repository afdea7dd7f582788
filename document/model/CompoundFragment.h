#pragma once
// TCompoundFragment: a list of text ranges with a block flag. It is the selection (several
// non-contiguous ranges, or one range per paragraph for a column block), every saved selection
// and every range set that operations pass around. Its current range, the one holding the active
// end, is the last. Fragments come from a program-wide pool.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/model/TextRange.h"

enum class TFragmentShape : uint8_t { Ranges = 0, Block = 1 };

class TCompoundFragment {
 public:
  // One empty range at (0, 0).
  TCompoundFragment();
  virtual ~TCompoundFragment();
  TCompoundFragment(const TCompoundFragment&) = delete;
  TCompoundFragment& operator=(const TCompoundFragment&) = delete;

  int32_t GetCount() const { return static_cast<int32_t>(m_ranges.size()); }
  // New ranges are empty at (0, 0).
  void SetCount(int32_t n);
  TTextRange& GetRange(int32_t i) { return m_ranges.at(i); }
  const TTextRange& GetRange(int32_t i) const { return m_ranges.at(i); }
  // The last range; the fragment must not be without ranges.
  TTextRange& Current() { return m_ranges.back(); }
  const TTextRange& Current() const { return m_ranges.back(); }

  TFragmentShape Shape() const { return m_shape; }
  void SetShape(TFragmentShape shape) { m_shape = shape; }

  // True for no range or one empty range.
  bool IsEmpty() const;
  // One empty range at (0, 0), not a block.
  void Clear();
  // One range, not a block.
  void SetRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar);
  void InsertRange(int32_t i, const TTextRange& r);
  void DeleteRange(int32_t i);
  void AddRanges(const TCompoundFragment& f);
  // Copies f's ranges and shape.
  virtual void Assign(const TCompoundFragment& f);
  // Same count and the same ranges index by index.
  bool SameAs(const TCompoundFragment& f) const;
  // First range's start .. last range's end.
  TTextRange GetOuterRange() const;
  // The last range that holds all of r, or -1.
  int32_t IndexOfContainingRange(const TTextRange& r) const;
  bool ContainsAll(const TCompoundFragment& f) const;

  // Sorts the ranges, merges those that overlap or touch and drops empty ones while more than
  // one range remains.
  void Normalize();
  // Removes the parts that f covers.
  void Subtract(const TCompoundFragment& f);
  // Follows the replacement of oldLength characters at pos by newLength characters.
  void ShiftRanges(const TTextPos& pos, int32_t oldLength, int32_t newLength);
  // Follows a deletion and then an insertion; text inserted at a range's start stays outside it,
  // text inserted at its end (or at an empty range) joins it.
  void AdjustForEdit(const TTextRange& deleted, const TTextRange& inserted);

  // Bytes reserved for ranges.
  size_t CapacityBytes() const { return m_ranges.capacity() * sizeof(TTextRange); }
  // Gives the range storage back to the heap.
  void FreeBlock();

 private:
  std::vector<TTextRange> m_ranges;
  TFragmentShape m_shape = TFragmentShape::Ranges;
};

// p lies in some range of f (end exclusive / inclusive).
bool PosInFragment(const TTextPos& p, const TCompoundFragment& f);
bool PosInFragmentInclusive(const TTextPos& p, const TCompoundFragment& f);

// Gives a fragment back to the pool when its owner lets go of it.
struct TFragmentReleaser {
  void operator()(TCompoundFragment* f) const;
};
using TFragmentPtr = std::unique_ptr<TCompoundFragment, TFragmentReleaser>;

// A pooled fragment reset to one empty range at (0, 0), not a block.
TFragmentPtr NewCompoundFragment();
TFragmentPtr NewCompoundFragmentFromRange(const TTextRange& r);
TFragmentPtr CloneCompoundFragment(const TCompoundFragment& f);
// Back to the pool: destroyed while memory is high; storage over 256 bytes is freed first.
void ReleaseCompoundFragment(std::unique_ptr<TCompoundFragment> f);
int32_t PooledFragmentCount();
// Frees the pooled fragments (the memory trim).
void TrimFragmentPool();
