/*
 * Moves the caret into a page's header or footer container, keeps that container laid out while it
 * is edited, and puts the caret back afterwards. The shared state is
 * doc.Navigation().headerFooter: the container's handle, the page it is shown on and the caret to
 * return to; kNoHandle means that nothing is edited. EditHeaderFooter sets it, and switching or
 * stepping to another header or footer goes through it again. RefreshEditedHeaderFooter and
 * LeaveHeaderFooterEditing can clear the handle.
 */
#include "document/model/HeaderFooterEditing.h"

#include <algorithm>

#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/LayoutBox.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/NavigationOptions.h"
#include "document/model/PageFieldUpdate.h"
#include "document/model/Section.h"

namespace {

constexpr int32_t kScrollRoomPixels = 50;
constexpr int32_t kScrollXOffsetPixels = 15;

// The page the edited container is shown on; null when it is not laid out (yet).
TPage* EditedPage(TDoc& doc) {
  const int32_t page = doc.Navigation().headerFooter.page;
  return page >= 0 && page < static_cast<int32_t>(doc.Pages().size()) ? doc.Pages()[static_cast<size_t>(page)]
                                                                       : nullptr;
}

// The box's vertical offset from the top of the ancestor (boxes keep positions within their parent).
int32_t OffsetBelow(const TBox& box, const TBox& ancestor) {
  // Sums the tops from the box up to, but without, the ancestor: a box at 30 in a parent at 100
  // directly inside the ancestor gives 130. The ancestor itself gives 0.
  int32_t y = 0;
  for (const TBox* b = &box; b != nullptr && b != &ancestor; b = b->parent) y += b->rect.top;
  return y;
}

// The box's rectangle in the page's coordinates.
TRect RectOnPage(const TBox& box) {
  TRect r = box.rect;
  for (const TBox* b = box.parent; b != nullptr && b->kind != TBoxKind::Page; b = b->parent) {
    r.left += b->rect.left;
    r.right += b->rect.left;
    r.top += b->rect.top;
    r.bottom += b->rect.top;
  }
  return r;
}

// The first line laid out in the box or its descendants, top to bottom.
const TLine* FirstLineIn(const TBox& box) {
  if (!box.lines.empty()) return box.lines.front();
  for (const TBox* child : box.children)
    if (const TLine* line = FirstLineIn(*child)) return line;
  return nullptr;
}

}  // namespace

TField* EditedContainer(TDoc& doc) {
  const THandle handle = doc.Navigation().headerFooter.container;
  return handle == kNoHandle ? nullptr : FieldHandles().Lookup(handle);
}

bool IsEditingHeaderFooter(TDoc& doc) { return EditedContainer(doc) != nullptr; }

void EditHeaderFooter(TDoc& doc, TField& container, int32_t page) {
  THeaderFooterEditState& state = doc.Navigation().headerFooter;
  // Taken on entry alone: going from header to footer finds a container already set, and saving
  // again would replace the caret to return to with one inside the header.
  if (state.container == kNoHandle) state.savedCaret = doc.caret;
  state.container = container.Handle();
  state.page = page;
  const auto built = static_cast<int32_t>(doc.Pages().size());
  if (page >= built) doc.Layout().Paginate(doc, built, page);
  // The caret goes into the container's lines on that page.
  doc.Layout().RelayoutHeaderFooterBox(doc, page, container);
  TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
  doc.View().RequestSpotlightCentering();
  doc.Layout().SetCaretPos(doc, FieldRange(doc, container).start, 0);
  ScrollToHeaderFooter(doc);
  doc.Layout().Paint(doc, nullptr);
}

bool SwitchHeaderAndFooter(TDoc& doc) {
  TField* edited = EditedContainer(doc);
  TPage* page = EditedPage(doc);
  if (edited == nullptr || page == nullptr) return false;
  TField* other = page->headerContainer == edited ? page->footerContainer : page->headerContainer;
  if (other == nullptr) return false;
  EditHeaderFooter(doc, *other, page->pageIndex);
  return true;
}

bool ShowAdjacentHeaderFooter(TDoc& doc, bool forwards) {
  TField* edited = EditedContainer(doc);
  const TPage* current = EditedPage(doc);
  if (edited == nullptr || current == nullptr) return false;
  const bool footer = current->footerContainer == edited;
  const TSection* section = current->section;
  const int32_t step = forwards ? 1 : -1;
  // Going backwards from page 0 starts at -1, so the loop body is skipped and the result is false.
  for (int32_t index = current->pageIndex + step; index >= 0; index += step) {
    // Stepping past the built pages lays out more on demand; when the count still does not reach
    // the index, the search ends.
    if (index >= static_cast<int32_t>(doc.Pages().size())) {
      if (doc.Flags().Test(TDocFlag::AllPagesExist)) return false;
      doc.Layout().Paginate(doc, static_cast<int32_t>(doc.Pages().size()), index);
      if (index >= static_cast<int32_t>(doc.Pages().size())) return false;
    }
    const TPage& page = *doc.Pages()[static_cast<size_t>(index)];
    TField* shown = footer ? page.footerContainer : page.headerContainer;
    // Pages of one section that repeat the edited container are passed over, while the same
    // container in another section counts as a new stop. With container H on pages 0 to 2 of one
    // section and on page 3 of the next, going forwards from page 0 opens page 3.
    if (shown != nullptr && (shown != edited || page.section != section)) {
      EditHeaderFooter(doc, *shown, index);
      return true;
    }
  }
  return false;
}

void ScrollToHeaderFooter(TDoc& doc) {
  TField* container = EditedContainer(doc);
  TPage* page = EditedPage(doc);
  if (container == nullptr || page == nullptr) return;
  const TBox* box = page->footerContainer == container ? page->footerBox : page->headerBox;
  const std::optional<TRect> pageRect = doc.Layout().GetPageRect(doc, page->pageIndex);
  if (box == nullptr || !pageRect) return;
  TDocView& view = doc.View();
  const TRect onPage = view.TwipsRectToPixels(RectOnPage(*box));
  // A low window gets less room: a client height of 240 gives 30 pixels, one of 600 gives 75, cut
  // to 50.
  const int32_t room = std::min(kScrollRoomPixels, view.ClientRect().Height() / 8);
  const int32_t x = view.ScrollPos().x + kScrollXOffsetPixels;
  doc.Layout().ScrollToShow(doc, {x, pageRect->top + onPage.top - room, x, pageRect->top + onPage.bottom + room});
}

void RefreshEditedHeaderFooter(TDoc& doc) {
  THeaderFooterEditState& state = doc.Navigation().headerFooter;
  TField* container = EditedContainer(doc);
  if (container == nullptr) return;
  TPage* page = EditedPage(doc);
  // After a new layout the page may be gone or show another container; editing then ends here with
  // the caret left where it is.
  if (page == nullptr || (page->headerContainer != container && page->footerContainer != container)) {
    state.container = kNoHandle;
    return;
  }
  // Read before the update, which can change the text's length; comparing it with the range read
  // afterwards shows whether the caret needs a check.
  const TTextRange before = FieldRange(doc, *container);
  UpdateFieldsForPage(doc, state.page, before);
  const TTextRange after = FieldRange(doc, *container);
  // A page number of another length moves the container's end: keep the caret inside it.
  if (!SameRange(before, after) && !PosInRangeInclusive(doc.caret, after)) {
    doc.Selection().Clear();
    doc.Layout().SelectionChanged(doc);
    TFlagGuard keepView(doc.Flags(), TDocFlag::KeepView);
    doc.Layout().SetCaretPos(doc, after.start, 0);
  }
  doc.Layout().RelayoutHeaderFooterBox(doc, state.page, *container);
}

void RelayoutEditedHeaderFooter(TDoc& doc) {
  TField* container = EditedContainer(doc);
  const TPage* page = EditedPage(doc);
  if (container == nullptr || page == nullptr) return;
  if (page->headerContainer == container || page->footerContainer == container)
    doc.Layout().RelayoutHeaderFooterBox(doc, page->pageIndex, *container);
}

int32_t GetFooterExtent(TDoc& doc) {
  TField* container = EditedContainer(doc);
  TPage* page = EditedPage(doc);
  if (container == nullptr || page == nullptr || page->footerContainer != container || page->footerBox == nullptr)
    return 0;
  const TLine* first = FirstLineIn(*page->footerBox);
  if (first == nullptr || first->Box == nullptr) return 0;
  const int32_t bottomMargin = page->section ? page->section->pageSettings.marginBottom : 0;
  return page->footerBox->rect.top + OffsetBelow(*first->Box, *page->footerBox) + first->Top + bottomMargin -
         page->rect.top;
}

void LeaveHeaderFooterEditing(TDoc& doc, const TTextPos* caret) {
  THeaderFooterEditState& state = doc.Navigation().headerFooter;
  // Tests the handle itself, so the state is also reset when looking up the container gives null.
  if (state.container == kNoHandle) return;
  doc.Selection().Clear();
  doc.Layout().SelectionChanged(doc);
  // Cleared before the caret moves and the document is painted, so that both find header and
  // footer editing already off.
  state.container = kNoHandle;
  if (caret) state.savedCaret = *caret;
  doc.Layout().SetCaretPos(doc, state.savedCaret, 0);
  doc.Layout().Paint(doc, nullptr);
}

bool IsParDimmed(TDoc& doc, int32_t par) {
  if (doc.Flags().Test(TDocFlag::DialogPreview) || doc.View().PrintPreview() || !NavigationOptions().dimInactiveText)
    return false;
  const bool inHeaderFooter = doc.StoryOfPar(par) == TStory::HeadersFooters;
  // The story not being edited is dimmed: the body during header and footer editing, headers and
  // footers otherwise.
  return IsEditingHeaderFooter(doc) ? !inHeaderFooter : inHeaderFooter;
}
