#pragma once
// The layout of documents that are never shown: lines and boxes come from its pools but it
// breaks no paragraph into lines.

#include <array>

#include "document/model/LayoutServices.h"
#include "document/model/ObjectPool.h"

class TNullLayout : public TLayoutServices {
 public:
  TNullLayout();
  ~TNullLayout() override;

  TLine* NewLine() override;
  void ReleaseLine(TLine* line) override;
  TBox* NewBox(TBoxKind kind) override;
  void FreePageBox(TBox* box) override;
  // Drops the paragraph's lines.
  void InvalidateParLayout(TDoc& doc, int32_t parIndex) override;
  // Drops the lines; Rebreak normalises the content and makes no lines.
  void RebuildParLines(TPar& par, TRebreak rebreak, int32_t width) override;
  void TrimPools() override;

  size_t PooledLineCount() const { return m_linePool.Count(); }
  size_t PooledBoxCount(TBoxKind kind) const { return m_boxPools[static_cast<int>(kind)].Count(); }

 private:
  TObjectPool<TLine> m_linePool;
  std::array<TObjectPool<TBox>, kBoxKinds> m_boxPools;
};

// The program's null layout, shared by every document made without a layout.
TNullLayout& NullLayout();
