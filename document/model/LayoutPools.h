#pragma once
// The pools of lines and boxes a layout hands out: lines and boxes are taken and given back for
// nearly every edit and repaint, so each layout keeps its released ones for reuse.

#include <array>
#include <cstddef>

#include "document/model/LayoutBox.h"
#include "document/model/Line.h"
#include "document/model/ObjectPool.h"

class TLayoutPools {
 public:
  TLayoutPools();
  ~TLayoutPools();
  TLayoutPools(const TLayoutPools&) = delete;
  TLayoutPools& operator=(const TLayoutPools&) = delete;

  // A line from the pool, reset.
  TLine* NewLine();
  // Unlinks the line from its box, frees its positions and pools it.
  void ReleaseLine(TLine* line);
  // A box of that kind (a TPage for pages) from its pool, reset.
  TBox* NewBox(TBoxKind kind);
  // Gives the box tree back, taken out of its parent; lines that still name a box of the tree
  // are unlinked.
  void FreeBoxTree(TBox* box);
  // Frees every pooled line and box (the memory trim).
  void Trim();

  size_t PooledLineCount() const { return m_linePool.Count(); }
  size_t PooledBoxCount(TBoxKind kind) const { return m_boxPools[static_cast<size_t>(kind)].Count(); }

 private:
  TObjectPool<TLine> m_linePool;
  std::array<TObjectPool<TBox>, kBoxKinds> m_boxPools;
};
