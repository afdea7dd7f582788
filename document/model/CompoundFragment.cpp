/*
 * Edits a list of text ranges and recycles the fragments through a pool. Adding, inserting and
 * assigning keep the ranges as given, so they may overlap or be out of order until Normalize;
 * Subtract and ShiftRanges normalize at the end, whereas AdjustForEdit doesn't. Normalizing sorts,
 * so it can change which range is last and thus current. A fragment obtained here returns through
 * its TFragmentPtr's releaser, and is reset when taken out again, not when given back.
 */
#include "document/model/CompoundFragment.h"

#include <algorithm>
#include <tuple>

#include "document/model/ObjectPool.h"

TCompoundFragment::TCompoundFragment() : m_ranges(1) {}

TCompoundFragment::~TCompoundFragment() = default;

void TCompoundFragment::SetCount(int32_t n) { m_ranges.resize(std::max(n, 0)); }

bool TCompoundFragment::IsEmpty() const {
  return m_ranges.empty() || (m_ranges.size() == 1 && IsRangeEmpty(m_ranges[0]));
}

void TCompoundFragment::Clear() {
  m_ranges.assign(1, TTextRange{});
  m_shape = TFragmentShape::Ranges;
}

void TCompoundFragment::SetRange(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  Clear();
  SetTextRange(m_ranges[0], startPar, startChar, endPar, endChar);
}

void TCompoundFragment::InsertRange(int32_t i, const TTextRange& r) { m_ranges.insert(m_ranges.begin() + i, r); }

void TCompoundFragment::DeleteRange(int32_t i) { m_ranges.erase(m_ranges.begin() + i); }

void TCompoundFragment::AddRanges(const TCompoundFragment& f) {
  m_ranges.insert(m_ranges.end(), f.m_ranges.begin(), f.m_ranges.end());
}

void TCompoundFragment::Assign(const TCompoundFragment& f) {
  m_ranges = f.m_ranges;
  m_shape = f.m_shape;
}

bool TCompoundFragment::SameAs(const TCompoundFragment& f) const {
  return std::equal(m_ranges.begin(), m_ranges.end(), f.m_ranges.begin(), f.m_ranges.end(), SameRange);
}

TTextRange TCompoundFragment::GetOuterRange() const {
  TTextRange outer;
  if (!m_ranges.empty()) MakeTextRange(outer, m_ranges.front().start, m_ranges.back().end);
  return outer;
}

int32_t TCompoundFragment::IndexOfContainingRange(const TTextRange& r) const {
  for (int32_t i = GetCount() - 1; i >= 0; --i) {
    const TTextRange& m = m_ranges[i];
    if (ComparePositions(m.start, r.start) <= 0 && ComparePositions(m.end, r.end) >= 0) return i;
  }
  return -1;
}

// Each range of f must fit within a single range here: (0, 0)-(0, 8) isn't found in (0, 0)-(0, 5)
// plus (0, 5)-(0, 8) until Normalize joins them. An f without ranges passes.
bool TCompoundFragment::ContainsAll(const TCompoundFragment& f) const {
  return std::all_of(f.m_ranges.begin(), f.m_ranges.end(),
                     [this](const TTextRange& r) { return IndexOfContainingRange(r) >= 0; });
}

void TCompoundFragment::Normalize() {
  auto key = [](const TTextRange& r) {
    return std::tie(r.start.paragraph, r.start.character, r.end.paragraph, r.end.character);
  };
  std::sort(m_ranges.begin(), m_ranges.end(), [&](const TTextRange& a, const TTextRange& b) { return key(a) < key(b); });
  for (size_t i = 0; i < m_ranges.size(); ++i) {
    TTextRange& range = m_ranges[i];
    // After the sort it is enough to test the next range; each merge erases it and looks at the
    // new neighbour. (0, 2)-(0, 5) and (0, 5)-(0, 8) become (0, 2)-(0, 8), while a next range
    // lying inside leaves the end as it is.
    while (i + 1 < m_ranges.size() && ComparePositions(m_ranges[i + 1].start, range.end) <= 0) {
      if (ComparePositions(m_ranges[i + 1].end, range.end) > 0) range.end = m_ranges[i + 1].end;
      m_ranges.erase(m_ranges.begin() + static_cast<std::ptrdiff_t>(i) + 1);
    }
  }
  for (int32_t i = GetCount() - 1; i >= 0 && m_ranges.size() > 1; --i)
    if (IsRangeEmpty(m_ranges[i])) DeleteRange(i);
}

void TCompoundFragment::Subtract(const TCompoundFragment& f) {
  for (int32_t c = f.GetCount() - 1; c >= 0; --c) {
    const TTextRange cut = f.m_ranges[c];
    for (int32_t i = GetCount() - 1; i >= 0; --i) {
      TTextRange overlap;
      if (!IntersectRanges(&overlap, m_ranges[i], cut)) continue;
      TTextRange& m = m_ranges[i];
      if (SamePos(overlap.start, m.start)) {
        // A range covered whole becomes empty here, and Normalize drops it unless it is the last
        // one left.
        m.start = overlap.end;
      } else if (ComparePositions(overlap.end, m.end) < 0) {
        TTextRange rest;
        MakeTextRange(rest, overlap.end, m.end);
        // The end is set before push_back, which may reallocate and leave m dangling. The rest
        // lies behind the cut, so this pass needn't visit it. Taking (0, 3)-(0, 5) from (0, 0)-(0,
        // 10) leaves (0, 0)-(0, 3) and (0, 5)-(0, 10).
        m.end = overlap.start;
        m_ranges.push_back(rest);
      } else {
        m.end = overlap.start;
      }
    }
  }
  Normalize();
}

void TCompoundFragment::ShiftRanges(const TTextPos& pos, int32_t oldLength, int32_t newLength) {
  if (oldLength == newLength) return;
  // With 5 characters at 10 replaced by 2, a position at 15 moves to 12, one at 13 drops to 11,
  // and one at 10 or before stays.
  auto shift = [&](TTextPos& p) {
    if (p.paragraph != pos.paragraph || p.character <= pos.character) return;
    if (p.character < pos.character + oldLength)  // inside the replaced text
      p.character = std::min(p.character, pos.character + std::max(newLength - 1, 0));
    else
      p.character += newLength - oldLength;
  };
  for (TTextRange& r : m_ranges) {
    shift(r.start);
    shift(r.end);
  }
  Normalize();
}

void TCompoundFragment::AdjustForEdit(const TTextRange& deleted, const TTextRange& inserted) {
  // Equal ranges mean the text kept its extent, so positions inside it can stay instead of
  // collapsing to the deletion's start.
  if (SameRange(deleted, inserted)) return;
  auto afterDeletion = [&](TTextPos& p) {
    if (PosInRange(p, deleted)) {
      SetTextPos(p, deleted.start.paragraph, deleted.start.character);
    } else if (ComparePositions(p, deleted.end) >= 0) {
      // The character is fixed first, because the test needs the old paragraph number. With (2,
      // 4)-(4, 3) deleted, (4, 8) becomes (2, 9).
      if (p.paragraph == deleted.end.paragraph) p.character += deleted.start.character - deleted.end.character;
      p.paragraph += deleted.start.paragraph - deleted.end.paragraph;
    }
  };
  auto afterInsertion = [&](TTextPos& p) {
    if (p.paragraph == inserted.start.paragraph) {
      p.paragraph = inserted.end.paragraph;
      // Inserting (2, 4)-(3, 6) takes (2, 9) to (3, 11).
      p.character += inserted.end.character - inserted.start.character;
    } else {
      p.paragraph += inserted.end.paragraph - inserted.start.paragraph;
    }
  };
  for (TTextRange& r : m_ranges) {
    afterDeletion(r.start);
    afterDeletion(r.end);
    if (ComparePositions(r.start, inserted.start) > 0) afterInsertion(r.start);
    if (ComparePositions(r.end, inserted.start) >= 0) afterInsertion(r.end);
  }
}

// Swapping with an empty vector releases the storage, where clear() would keep the capacity. No
// range remains, so Current and GetRange need a reset first.
void TCompoundFragment::FreeBlock() { std::vector<TTextRange>().swap(m_ranges); }

bool PosInFragment(const TTextPos& p, const TCompoundFragment& f) {
  for (int32_t i = 0; i < f.GetCount(); ++i)
    if (PosInRange(p, f.GetRange(i))) return true;
  return false;
}

bool PosInFragmentInclusive(const TTextPos& p, const TCompoundFragment& f) {
  for (int32_t i = 0; i < f.GetCount(); ++i)
    if (PosInRangeInclusive(p, f.GetRange(i))) return true;
  return false;
}

// ---- Pool

namespace {

constexpr size_t kFragmentPoolRoom = 16384;
constexpr size_t kKeptFragmentBytes = 256;

// Never destroyed: documents that other statics own (the Format Palette's) give their fragments
// back while the program exits, after a destroyed pool would be gone.
TObjectPool<TCompoundFragment>& FragmentPool() {
  static auto* pool = new TObjectPool<TCompoundFragment>(kFragmentPoolRoom);
  return *pool;
}

}  // namespace

void TFragmentReleaser::operator()(TCompoundFragment* f) const {
  ReleaseCompoundFragment(std::unique_ptr<TCompoundFragment>(f));
}

TFragmentPtr NewCompoundFragment() {
  std::unique_ptr<TCompoundFragment> f = FragmentPool().Take();
  if (!f) return TFragmentPtr(new TCompoundFragment);
  // Also restores the one range that a freed block no longer has, which callers index at once.
  f->Clear();  // keeps a small block's capacity
  return TFragmentPtr(f.release());
}

TFragmentPtr NewCompoundFragmentFromRange(const TTextRange& r) {
  TFragmentPtr f = NewCompoundFragment();
  f->GetRange(0) = r;
  return f;
}

TFragmentPtr CloneCompoundFragment(const TCompoundFragment& source) {
  TFragmentPtr f = NewCompoundFragment();
  f->Assign(source);
  return f;
}

void ReleaseCompoundFragment(std::unique_ptr<TCompoundFragment> f) {
  if (!f) return;
  if (f->CapacityBytes() > kKeptFragmentBytes) f->FreeBlock();
  FragmentPool().Give(std::move(f));
}

int32_t PooledFragmentCount() { return static_cast<int32_t>(FragmentPool().Count()); }

void TrimFragmentPool() { FragmentPool().Trim(); }
