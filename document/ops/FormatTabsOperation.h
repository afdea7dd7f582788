#pragma once
// The document's default tab width and the tab table of a stored selection's paragraphs as one
// undoable step: every run exchanges the tab width and toggles the paragraph formats it recorded
// on its first run.

#include <cstdint>
#include <memory>

#include "document/model/CompoundFragment.h"
#include "document/ops/Operation.h"
#include "document/ops/SubOperation.h"

constexpr int32_t kNoTabTable = 0x8000;

class TFormatTabsOperation : public TSubOperation {
 public:
  // tabTable: the index the paragraphs take, kNoTabTable to leave them alone.
  TFormatTabsOperation(TDoc& doc, int32_t defaultTabWidth, int32_t tabTable, TFragmentPtr selection);
  ~TFormatTabsOperation() override;
  void Undo() override;

 private:
  std::unique_ptr<TOperation> m_nested;
  bool m_applied = false;
  int32_t m_defaultTab;
  int32_t m_tabTable;
  TFragmentPtr m_selection;
};
