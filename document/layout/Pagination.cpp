#include "document/layout/Pagination.h"

#include <algorithm>
#include <climits>

#include "document/layout/BoxTree.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageHeaders.h"
#include "document/layout/PageSnapshots.h"
#include "document/layout/PlacedText.h"
#include "document/layout/SectionFilling.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionQueries.h"
#include "document/model/Shape.h"

namespace {

constexpr int32_t kDraftPageHeight = 126720;            // 88 inches
constexpr int32_t kDraftPageHeightWithShapes = 31680;   // 22 inches

bool IsComplete(TDoc& doc) {
  if (!MainTextPlacedCompletely(doc)) return false;
  const std::vector<TPage*>& pages = doc.Pages();
  return !pages.empty() && !pages.back()->HasPendingNotes();
}

bool IsHeaderFooterShape(const TDoc& doc, const TShape& shape) {
  const int32_t par = shape.AnchorParIndex();
  return par >= 0 && doc.StoryOfPar(par) == TStory::HeadersFooters;
}

// The shape's anchor as the end of the text a page may take before it.
TTextPos AnchorLimit(TDoc& doc, const TShape& shape) {
  const int32_t par = std::max(shape.AnchorParIndex(), 0);
  if (shape.AnchorChar() > 0 && shape.AnchorChar() < doc.Par(par).CharCount()) return {par, shape.AnchorChar()};
  if (par == 0) return {0, 0};
  return GetParRange(doc, par - 1).end;
}

void FillSectionParts(TPage& page, const TTextPos& endLimit, TPartResult& result) {
  do result = FillPageSectionBalanced(page, endLimit);
  while (result == TPartResult::SectionEnded);
}

// Fills the page again each time a floating shape is anchored, with the shape as an obstacle.
void FillPageAroundShapes(TPage& page, TTextPos endLimit) {
  TDoc& doc = *page.doc;
  page.shapesPlacedThisPass = std::make_unique<std::vector<TShape*>>();
  PushSnapshot(page);
  TShape* current = nullptr;
  // A document that keeps asking must not hang: each shape may ask once, plus two spare passes.
  for (size_t relayouts = 0;; ++relayouts) {
    TPartResult result;
    FillSectionParts(page, endLimit, result);
    const bool capped = relayouts >= page.floatingShapes.size() + 2;
    if (result == TPartResult::Relayout) {
      if (capped) break;
      if (current && current->AnchorPar() && !current->IsAnchorPlaced()) page.shapesPlacedThisPass->push_back(current);
      current = page.floatingShapes.empty() ? nullptr : page.floatingShapes.back();
      page.flags |= bfKeepShapesOnRestore;
      RestoreSnapshot(page);
      page.flags &= ~bfKeepShapesOnRestore;
      continue;
    }
    if (!current || current->IsAnchorPlaced() || capped) break;
    endLimit = AnchorLimit(doc, *current);
    page.shapesPlacedThisPass->push_back(current);
    page.flags |= bfKeepShapesOnRestore;
    RestoreSnapshot(page);
    page.flags &= ~bfKeepShapesOnRestore;
    std::erase_if(page.floatingShapes,
                  [&doc](const TShape* s) { return !IsHeaderFooterShape(doc, *s) && !s->IsAnchorPlaced(); });
  }
  DropTopSnapshot(page);
  if (!DocShell().CopyInProgress())
    for (TShape* shape : page.floatingShapes) shape->requestedRect = {};
  page.shapesPlacedThisPass.reset();
}

void BuildPage(TDoc& doc) {
  std::vector<TPage*>& pages = doc.Pages();
  TPage* page = NewPage(doc);
  page->pageIndex = static_cast<int32_t>(pages.size());
  if (!pages.empty()) {
    const TPage& previous = *pages.back();
    if (previous.pendingFootnotes) page->pendingFootnotes = CloneCompoundFragment(*previous.pendingFootnotes);
    if (previous.pendingEndnotes) page->pendingEndnotes = CloneCompoundFragment(*previous.pendingEndnotes);
  }
  pages.push_back(page);

  const TLastPlaced last = FindLastPlacedMainLine(doc);
  int32_t sectionPar = std::max(last.par, doc.StoryFirstPar(TStory::Main));
  if (last.line && last.endsPar && EndsWithSectionBreak(doc, last.par) && !last.page->HasPendingNotes())
    sectionPar = std::min(sectionPar + 1, doc.StoryLastPar(TStory::Main));
  page->section = &doc.PageSectionOfPar(sectionPar);

  if (doc.View().IsDraft()) {
    const TDraftWidths widths = GetDraftLayoutWidths(doc);
    page->rect = {0, 0, 2 * widths.margin + widths.layoutWidth,
                  doc.HasFloatingShapes() ? kDraftPageHeightWithShapes : kDraftPageHeight};
  } else {
    const TPageSettings& s = page->section->pageSettings;
    page->rect = {0, 0, s.pageWidth, s.pageHeight};
    page->insets.top = s.marginTop;
    page->insets.bottom = s.marginBottom;
    if (!doc.Flags().Test(TDocFlag::PreviewDocument)) LayOutPageHeaders(*page);
  }

  const TTextPos endLimit = MainTextRange(doc).end;
  if (doc.HasFloatingShapes()) {
    FillPageAroundShapes(*page, endLimit);
  } else {
    TPartResult result;
    FillSectionParts(*page, endLimit, result);
  }
  MoveShapesToPageCoords(*page);

  // A page with only its header and footer is the blank page before an even- or odd-page section.
  const bool onlyHeaders = !page->children.empty() && page->children.size() <= 2 &&
                           page->children.front()->story == static_cast<uint8_t>(TStory::HeadersFooters) &&
                           page->children.back()->story == static_cast<uint8_t>(TStory::HeadersFooters);
  if (onlyHeaders) {
    ReleaseChildBoxes(*page);
    page->headerContainer = page->footerContainer = nullptr;
    page->headerBox = page->footerBox = nullptr;
  }
}

}  // namespace

void Paginate(TDoc& doc, int32_t keep, int32_t lastPage) {
  doc.BeginGuardedChange();
  RefreshFieldList(doc);  // header and footer containers give their ranges
  std::vector<TPage*>& pages = doc.Pages();
  keep = std::clamp(keep, 0, static_cast<int32_t>(pages.size()));
  while (static_cast<int32_t>(pages.size()) > keep) {
    ReleaseBox(pages.back());
    pages.pop_back();
  }
  doc.Flags().Clear(TDocFlag::AllPagesExist);
  doc.layoutState.paginationSuspended = false;

  TLine* lastLine = FindLastPlacedMainLine(doc).line;
  int32_t pagesWithoutProgress = 0;
  for (;;) {
    if (IsComplete(doc)) {
      doc.Flags().Set(TDocFlag::AllPagesExist);
      break;
    }
    if (static_cast<int32_t>(pages.size()) > lastPage) break;
    BuildPage(doc);
    // One blank page may precede a section; a layout that places nothing twice would never end.
    TLine* line = FindLastPlacedMainLine(doc).line;
    pagesWithoutProgress = line == lastLine && !pages.back()->HasPendingNotes() ? pagesWithoutProgress + 1 : 0;
    lastLine = line;
    if (pagesWithoutProgress > 1) break;
  }
  doc.Layout().ArrangePages(doc);
  doc.EndGuardedChange();
}

void PaginateAll(TDoc& doc) {
  if (!doc.Flags().Test(TDocFlag::AllPagesExist)) Paginate(doc, static_cast<int32_t>(doc.Pages().size()), INT_MAX);
}

bool PaginateInBackground(TDoc& doc) {
  if (doc.Flags().Test(TDocFlag::AllPagesExist) || doc.layoutState.paginationSuspended) return false;
  const auto count = static_cast<int32_t>(doc.Pages().size());
  if (count >= kBackgroundPageCeiling) {
    doc.layoutState.paginationSuspended = true;
    return false;
  }
  const bool onePage = doc.View().IsDraft() && doc.HasFloatingShapes();
  Paginate(doc, count, onePage ? count : count + kBackgroundPagesPerStep);
  if (static_cast<int32_t>(doc.Pages().size()) >= kBackgroundPageCeiling &&
      !doc.Flags().Test(TDocFlag::AllPagesExist))
    doc.layoutState.paginationSuspended = true;
  return !doc.Flags().Test(TDocFlag::AllPagesExist) && !doc.layoutState.paginationSuspended;
}
