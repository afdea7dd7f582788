#include "document/model/LayoutServices.h"

#include <algorithm>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"

TLayoutServices::~TLayoutServices() = default;

void TLayoutServices::ClearAllParLines(TDoc& doc) {
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TPar& par = doc.Par(i);
    par.ReleaseLines();
    par.ClearFlags(pfLinesValid);
  }
}

void TLayoutServices::ClearPages(TDoc& doc) {
  for (TPage* page : doc.Pages()) FreePageBox(page);
  doc.Pages().clear();
  doc.Flags().Clear(TDocFlag::AllPagesExist);
}

void TLayoutServices::SetCaretPos(TDoc& doc, const TTextPos& pos, uint32_t) { SetTextPos(doc.caret, pos.paragraph, pos.character); }

void TLayoutServices::PaginateToPar(TDoc& doc, int32_t par) { NumberTableRows(doc, par); }
