#pragma once
// Fills a document with given paragraphs (content, story, table cell) and range objects, for
// tests of the queries and operations that read them.

#include <initializer_list>
#include <vector>

#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"

struct TParDescription {
  TContentBuilder content;
  TStory story = TStory::Main;
  bool inCell = false;
  int32_t style = 0;
};

// Replaces the document's paragraphs; the document takes the range objects.
inline void FillParagraphs(TDoc& doc, const std::vector<TParDescription>& pars,
                           std::initializer_list<TField*> fields = {}) {
  while (doc.ParCount() > 0) doc.RemovePar(0);
  for (size_t i = 0; i < pars.size(); ++i) {
    std::unique_ptr<TPar> par = NewPar(doc);
    par->Format() = DefaultParFormat();
    if (pars[i].inCell) SetParProp(par->Format(), ppInTable, 1);
    SetParProp(par->Format(), ppStyle, pars[i].style);
    pars[i].content.Into(*par);
    doc.InsertPar(static_cast<int32_t>(i), std::move(par), pars[i].story);
  }
  for (TField* field : fields) doc.AddRangeObject(field);
  doc.Flags().Set(TDocFlag::SectionRangesStale);
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
}

inline TTextPos PosAt(int32_t par, int32_t character) {
  TTextPos pos;
  SetTextPos(pos, par, character);
  return pos;
}

inline TTextRange RangeOf(int32_t startPar, int32_t startChar, int32_t endPar, int32_t endChar) {
  TTextRange range;
  SetTextRange(range, startPar, startChar, endPar, endChar);
  return range;
}
