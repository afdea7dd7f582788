#pragma once
// A shown document (so that operations commit) built from paragraphs of test content with their
// stories and table flags, and the range objects they name, with the text operation methods
// installed; operations on it are checked to undo and redo exactly.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "document/model/Field.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/UndoRedoCheck.h"

// A shown document (so that operations commit) holding the paragraphs and range objects.
struct TTextDoc {
  TTextDoc(const std::vector<TParDescription>& pars, std::initializer_list<TField*> fields = {}) {
    InstallTextOperationMethods();
    FillParagraphs(*shown.doc, pars, fields);
  }
  TDoc& doc() { return *shown.doc; }
  // Performs the kind, then checks that undo restores the text and redo repeats the change.
  std::string PerformUndoRedo(TOperationKind kind, const TOperationArgs& args) {
    return PerformCheckingUndoRedo(doc(), kind, args);
  }
  TShownDocument shown;
};

inline TContentBuilder Text(std::u16string_view text) { return TContentBuilder().Text(text); }

inline TTextPos At(int32_t par, int32_t character) {
  TTextPos pos;
  SetTextPos(pos, par, character);
  return pos;
}

