#pragma once
// Fills a document with given paragraphs (content, story, table cell) and range objects, for
// tests of the queries and operations that read them.

#include <initializer_list>
#include <vector>

#include "base/FormatRecords.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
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

// Every paragraph's lines exactly this high, with no space before or after, so layout tests
// can count lines into pages.
inline void UseExactLineHeights(TDoc& doc, int32_t lineTwips) {
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TParFormat& format = doc.Par(i).Format();
    SetParProp(format, ppLineSpacing, -lineTwips);
    SetParProp(format, ppLineSpacingMode, 0);
    SetParProp(format, ppSpaceBefore, 0);
    SetParProp(format, ppSpaceAfter, 0);
  }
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

// A floating shape of the size at the corner of its reference frame, wrapped by the kind, with the
// anchor object that puts it into the text; the document takes both once the anchor is filled in.
struct TFloatingShape {
  TShape* shape = nullptr;
  TField* anchor = nullptr;
};
inline TFloatingShape AddFloatingShape(TDoc& doc, int32_t width, int32_t height, int32_t wrapKind) {
  auto* shape = new TShape(&doc);
  doc.AddShape(shape);
  TShapeProps& props = shape->Props();
  props.naturalWidth = width;
  props.naturalHeight = height;
  props.wrapKind = wrapKind;
  props.position = {0, 0, width, height};
  auto* anchor = new TField(TFieldKind::ShapeAnchor);
  anchor->SetAnchoredShape(shape->Handle());
  return {shape, anchor};
}
