#pragma once
// Performs an operation kind and checks that each undo gives back the document as it was before
// and each redo the document as the operation left it.

#include <gtest/gtest.h>

#include <string>

#include "document/model/Document.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"

// Undoes and redoes the operation `rounds` times; returns the dump after it.
inline std::string PerformCheckingUndoRedo(TDoc& doc, TOperationKind kind, const TOperationArgs& args, int rounds = 1) {
  const std::string before = DumpDocument(doc);
  EXPECT_TRUE(PerformOperation(doc, kind, args));
  const std::string after = DumpDocument(doc);
  for (int i = 0; i < rounds; ++i) {
    doc.History().Undo();
    EXPECT_EQ(DumpDocument(doc), before);
    doc.History().Redo();
    EXPECT_EQ(DumpDocument(doc), after);
  }
  return after;
}
