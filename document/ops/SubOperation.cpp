/*
 * Runs a sub-operation once, then hands its ownership to the document's undo history.
 */
#include "document/ops/SubOperation.h"

#include "document/model/Document.h"
#include "document/ops/UndoHistory.h"

TSubOperation::~TSubOperation() = default;

void Perform(std::unique_ptr<TSubOperation> sub) {
  sub->Redo();
  TDoc& doc = sub->Doc();
  doc.History().AddSubOperation(std::move(sub));
}
