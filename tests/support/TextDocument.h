#pragma once
// A shown document (so that operations commit) built from paragraphs of test content with their
// stories and table flags, and the range objects they name, with the text operation methods
// installed; operations on it are checked to undo and redo exactly.

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "document/model/Field.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/UndoRedoCheck.h"

struct TParSpec {
  TContentBuilder content;
  TStory story = TStory::Main;
  bool inCell = false;
};

// A shown document (so that operations commit) holding the paragraphs and range objects.
struct TTextDoc {
  TTextDoc(const std::vector<TParSpec>& pars, std::initializer_list<TField*> fields = {}) {
    InstallTextOperationMethods();
    TDoc& d = *shown.doc;
    while (d.ParCount() > 0) d.RemovePar(0);
    for (size_t i = 0; i < pars.size(); ++i) {
      std::unique_ptr<TPar> par = NewPar(d);
      par->Format() = DefaultParFormat();
      if (pars[i].inCell) SetParProp(par->Format(), ppInTable, 1);
      pars[i].content.Into(*par);
      d.InsertPar(static_cast<int32_t>(i), std::move(par), pars[i].story);
    }
    for (TField* field : fields) d.AddRangeObject(field);
    d.Flags().Set(TDocFlag::SectionRangesStale);
    d.Flags().Set(TDocFlag::RangeObjectsStale);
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

