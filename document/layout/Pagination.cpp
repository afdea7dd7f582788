#include "document/layout/Pagination.h"

#include <algorithm>
#include <climits>
#include <memory>

#include "document/layout/BoxTree.h"
#include "document/layout/PageArrangement.h"
#include "document/layout/PageHeaders.h"
#include "document/layout/PageSnapshots.h"
#include "document/layout/PlacedText.h"
#include "document/layout/SectionFilling.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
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

// The header or footer being edited keeps the lines of the page it is edited on: pagination lays
// its paragraphs out on every page that shows it, so their state is set aside meanwhile and the
// container paginated like any other. Callers that set Paginating keep the state themselves.
class TEditedHeaderFooterSetAside {
 public:
  explicit TEditedHeaderFooterSetAside(TDoc& doc) : m_doc(doc) {
    TField* container = EditedContainer(doc);
    if (!container || doc.Flags().Test(TDocFlag::Paginating)) return;
    const TTextRange range = FieldRange(doc, *container);
    m_firstPar = range.start.paragraph;
    m_parCount = range.end.paragraph - range.start.paragraph + 1;
    m_states = std::make_unique<TParState[]>(static_cast<size_t>(m_parCount));
    for (int32_t i = 0; i < m_parCount; ++i) doc.Par(m_firstPar + i).SaveState(m_states[static_cast<size_t>(i)]);
    m_container = container->Handle();
    doc.Navigation().headerFooter.container = kNoHandle;
  }

  // Whether the page it is edited on was built again (from the first page not kept on).
  bool PutBack(int32_t keep) {
    if (!m_states) return false;
    for (int32_t i = 0; i < m_parCount && m_firstPar + i < m_doc.ParCount(); ++i)
      m_doc.Par(m_firstPar + i).RestoreState(m_states[static_cast<size_t>(i)]);
    m_states.reset();
    THeaderFooterEditState& editing = m_doc.Navigation().headerFooter;
    editing.container = m_container;
    RefreshFieldList(m_doc);
    std::vector<TPage*>& pages = m_doc.Pages();
    if (editing.page < 0 || editing.page >= static_cast<int32_t>(pages.size())) return false;
    TPage* page = pages[static_cast<size_t>(editing.page)];
    for (TShape* shape : page->floatingShapes) shape->page = page;
    return editing.page >= keep;
  }

 private:
  TDoc& m_doc;
  std::unique_ptr<TParState[]> m_states;
  int32_t m_firstPar = 0;
  int32_t m_parCount = 0;
  THandle m_container = kNoHandle;
};

void PaginationCompleted(TDoc& doc, int32_t keep) {
  doc.Flags().Set(TDocFlag::AllPagesExist);
  const auto count = static_cast<int32_t>(doc.Pages().size());
  doc.layoutState.keepPageTotalShown = false;
  if (!doc.View().IsDraft()) doc.layoutState.lastCompletePageCount = count;
  // Page-count fields show the new total; they need updating when pages were added.
  doc.headerFooterValues.pageCount = count;
  if (count > keep) doc.Flags().Set(TDocFlag::PageFieldsStale);
}

}  // namespace

void Paginate(TDoc& doc, int32_t keep, int32_t lastPage) {
  doc.BeginGuardedChange();
  TEditedHeaderFooterSetAside editedHeaderFooter(doc);
  RefreshFieldList(doc);  // header and footer containers give their ranges
  std::vector<TPage*>& pages = doc.Pages();
  keep = std::clamp(keep, 0, static_cast<int32_t>(pages.size()));
  // A complete document laid out again keeps showing its total until the new one is known.
  if (doc.Flags().Test(TDocFlag::AllPagesExist) && keep < static_cast<int32_t>(pages.size()))
    doc.layoutState.keepPageTotalShown = true;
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
      PaginationCompleted(doc, keep);
      break;
    }
    if (static_cast<int32_t>(pages.size()) > lastPage) break;
    BuildPage(doc);
    // One blank page may precede a section; a layout that places nothing twice would never end.
    TLine* line = FindLastPlacedMainLine(doc).line;
    pagesWithoutProgress = line == lastLine && !pages.back()->HasPendingNotes() ? pagesWithoutProgress + 1 : 0;
    lastLine = line;
    // Nothing more can be placed: the pages are all there are, else painting and idle pagination
    // would keep asking for more blank pages.
    if (pagesWithoutProgress > 1) {
      PaginationCompleted(doc, keep);
      break;
    }
  }
  const bool editedPageBuilt = editedHeaderFooter.PutBack(keep);
  doc.Layout().ArrangePages(doc);
  // The lines put back were placed on the page built again: they go onto the new one.
  if (editedPageBuilt) RelayoutEditedHeaderFooter(doc);
  doc.EndGuardedChange();
}

void PaginateAll(TDoc& doc) {
  if (!doc.Flags().Test(TDocFlag::AllPagesExist)) Paginate(doc, static_cast<int32_t>(doc.Pages().size()), INT_MAX);
}

TPageTotal StatusBarPageTotal(const TDoc& doc) {
  const auto count = static_cast<int32_t>(doc.Pages().size());
  const TDocLayoutState& state = doc.layoutState;
  const bool complete = doc.Flags().Test(TDocFlag::AllPagesExist);
  TPageTotal total{count, state.paginationSuspended || (!complete && count > kBackgroundPageCeiling)};
  if (state.keepPageTotalShown) total.count = std::max(count, state.lastCompletePageCount);
  return total;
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
