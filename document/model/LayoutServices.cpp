/*
 * Tears down a document's layout in bulk: paragraphs lose their lines and their valid flag, and
 * pages are given back before the list naming them is emptied.
 */
#include "document/model/LayoutServices.h"

#include "document/model/Document.h"
#include "document/model/Paragraph.h"

TLayoutServices::~TLayoutServices() = default;

void DropAllParLines(TDoc& doc) {
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    TPar& par = doc.Par(i);
    par.ReleaseLines();
    par.ClearFlags(pfLinesValid);
  }
}

void FreeAllPages(TDoc& doc) {
  for (TPage* page : doc.Pages()) doc.Layout().FreePageBox(page);
  doc.Pages().clear();
  doc.Flags().Clear(TDocFlag::AllPagesExist);
}
