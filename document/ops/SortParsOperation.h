#pragma once
// TSortParsOperation: puts a stretch of paragraphs in the order of their texts (the user's
// collation, ascending or descending). The first run records every exchange of two paragraphs;
// later runs replay them backwards and forwards. Cell-end marks stay where they were, so that
// sorting the paragraphs of a table's cells moves only their texts.

#include <cstdint>
#include <vector>

#include "document/ops/SubOperation.h"

class TSortParsOperation : public TSubOperation {
 public:
  TSortParsOperation(TDoc& doc, int32_t firstPar, int32_t lastPar, bool descending);
  void Undo() override;
  // Whether the paragraphs are out of order (asked before the first run).
  bool NeedsSorting() const;

 private:
  // The order wanted, as offsets of the paragraphs now in the stretch.
  std::vector<int32_t> WantedOrder() const;
  void Sort();
  void Exchange(int32_t a, int32_t b);

  bool m_sorted = false;
  std::vector<int32_t> m_swaps;  // pairs of paragraph indexes
  int32_t m_firstPar;
  int32_t m_lastPar;
  bool m_descending;
};
