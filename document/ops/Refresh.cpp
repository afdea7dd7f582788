/*
 * Turns the post-actions left by an operation into a current view, working in a fixed order: list
 * numbers, pagination, caret and selection, scrolling, painting, then the state flags. Each stage
 * reads what the one before it settled, so the post-actions are reset only after the last stage
 * that reads them. The document's flags tell the layout and the window how to behave meanwhile,
 * some held by guards for just part of the run. CommitWhenRecorded puts this refresh between
 * saving an operation's field results and handing the operation to the history.
 */
#include "document/ops/Refresh.h"

#include <algorithm>
#include <initializer_list>
#include <optional>

#include "base/ShellServices.h"
#include "document/model/ControlBoardHooks.h"
#include "document/model/DocShell.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/ListNumbering.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/TableRow.h"
#include "document/ops/UndoHistory.h"
#include "platform/TickClock.h"

namespace {

constexpr int32_t kPagesPastVisible = 5;
constexpr int32_t kScrollPointMargin = 50;  // pixels left of and above a scroll point

// The start of the first paragraph of stories 0 to 2 shown on the page, else the document's start.
TTextPos FirstTextPosOnPage(const TDoc& doc, int32_t page) {
  TTextPos pos;
  const int32_t end = doc.StoryFirstPar(TStory::HeadersFooters);
  for (int32_t i = 0; i < end; ++i) {
    if (doc.PageOfPar(i) != page) continue;
    SetParStartPos(pos, i);
    break;
  }
  // The page is set even when no paragraph was found on it, so the caret still names the page
  // asked for.
  pos.page = page;
  return pos;
}

// Headers and footers keep the caret only while the one holding it is edited.
void PlaceCaret(TDoc& doc, TPostActions& post) {
  if (TField* edited = EditedContainer(doc); edited && PosInRangeInclusive(post.caret, FieldRange(doc, *edited))) {
    doc.caret = post.caret;
    return;
  }
  if (doc.StoryOfPar(post.caret.paragraph) != TStory::HeadersFooters) {
    doc.caret = post.caret;
  } else {
    // The caret leaves the header for body text on the same page, and the pending selection is
    // emptied so that it is not assigned later in the refresh.
    doc.caret = FirstTextPosOnPage(doc, post.caret.page);
    post.selection->Clear();
  }
  if (doc.StoryOfPar(doc.caret.paragraph) == TStory::HeadersFooters || doc.caret.paragraph >= doc.ParCount()) return;
  // The caret must stand on an existing character: in a paragraph of 6 characters it is held to 0
  // to 5, and with none it is 0.
  const int32_t lastChar = std::max(doc.Par(doc.caret.paragraph).CharCount() - 1, 0);
  doc.caret.character = std::clamp(doc.caret.character, 0, lastChar);
}

// A request for context wins even when no scrolling is wanted, and is used up here. Otherwise the
// view follows the caret, or the given scroll point when one was set.
void ScrollAfterOperation(TDoc& doc, const TPostActions& post, bool scrollWanted) {
  TDocStateFlags& flags = doc.Flags();
  TLayoutServices& layout = doc.Layout();
  if (flags.Test(TDocFlag::ScrollCaretWithContext)) {
    flags.Clear(TDocFlag::ScrollCaretWithContext);
    layout.ScrollToCaret(doc, TScrollMode::Context);
    return;
  }
  if (!scrollWanted) return;
  if (post.scrollX == kNoScrollX) {
    layout.ScrollToCaret(doc, flags.Test(TDocFlag::Typing) ? TScrollMode::Typing : TScrollMode::Default);
    return;
  }
  const std::optional<TRect> line = layout.GetLineRect(doc, post.scrollAnchor);
  if (!line) return;
  const int32_t x = line->left + doc.View().TwipsToPixelsX(post.scrollX);
  const int32_t y = line->top + doc.View().TwipsToPixelsY(post.scrollY);
  // With the line's left edge at 200 and a scroll offset worth 30 pixels, x is 230 and the
  // rectangle to show runs from 180 to 230.
  layout.ScrollToShow(doc, {x - kScrollPointMargin, y - kScrollPointMargin, x, y});
}

}  // namespace

void RefreshAfterOperation(TDoc& doc) {
  TDocStateFlags& flags = doc.Flags();
  TLayoutServices& layout = doc.Layout();
  TDocView& view = doc.View();
  TDocWindow* window = doc.Window();
  TPostActions& post = doc.PostActions();

  flags.Set(TDocFlag::Refreshing);
  flags.Clear(TDocFlag::RefreshRequested);
  if (ControlBoard().FindPageExists()) {
    ControlBoard().RefreshFindHighlights(doc);
    if (DocShell().ActiveDocument() == &doc) ControlBoardChangeStamp = platform::TickCount();
  }
  if (flags.Test(TDocFlag::ListNumbersStale)) RenumberLists(doc);
  if (window) window->ForgetHitTestCache();
  flags.Set(TDocFlag::RefreshedSinceIdle);
  flags.Clear(TDocFlag::DraftLayoutFixed);
  // Until the view is placed again, scrolling only records and the window keeps its size.
  std::optional<TFlagGuard> noRulerUpdate(std::in_place, flags, TDocFlag::UpdateRulersAfterScroll, false);
  const auto refreshFlags = {TDocFlag::ScrollRecordsOnly, TDocFlag::RefreshingView, TDocFlag::KeepClientSize};
  std::optional<TFlagGuard> refreshing(std::in_place, flags, refreshFlags);

  if (post.firstPageToRepaginate != kNoPage) {
    // Pagination runs with the caret at the operation's target position. The old caret is put back
    // afterwards, because PlaceCaret makes the final choice.
    const TTextPos caret = doc.caret;
    SetTextPos(doc.caret, post.caret.paragraph, post.caret.character);
    // If page 3 is the first to redo and page 7 the last visible, layout runs to page 12, or only
    // to 7 in a Draft view with floating shapes.
    int32_t last = std::max(post.firstPageToRepaginate, layout.LastVisiblePage(doc));
    if (IsEditingHeaderFooter(doc)) last = std::max(last, doc.Navigation().headerFooter.page);
    // Floating shapes make a Draft view's pages expensive; the rest comes in the background.
    const int32_t limit = view.IsDraft() && doc.HasFloatingShapes() ? last : last + kPagesPastVisible;
    {
      TFlagGuard paginating(flags, TDocFlag::Paginating);
      layout.Paginate(doc, post.firstPageToRepaginate, limit);
    }
    // Paginating set: the edited header or footer is put back on its page here.
    RelayoutEditedHeaderFooter(doc);
    doc.caret = caret;
  }

  PlaceCaret(doc, post);
  // A partial repaint covers only the changed text, so it is given up when the selection differs
  // and its highlight must be redrawn elsewhere.
  if (!doc.Selection().SameAs(*post.selection)) ClearTextRange(post.repaintRange);

  bool scrollWanted = !flags.Test(TDocFlag::KeepView);
  if (!post.selection->IsEmpty()) {
    bool onScreen = false;
    for (int32_t i = 0; i < post.selection->GetCount() && !onScreen; ++i)
      onScreen = layout.IsRangeOnScreen(doc, post.selection->GetRange(i));
    // One visible range is enough to leave the view alone. With none visible, the caret goes to
    // the first range's start so that the scroll below brings it into view.
    if (onScreen) {
      scrollWanted = false;
    } else if (!flags.Test(TDocFlag::KeepCaretForSelection)) {
      doc.caret = post.selection->GetRange(0).start;
      doc.caret.line = 0;
    }
  }

  doc.Selection().Assign(*post.selection);
  if (!doc.Selection().IsEmpty()) doc.Selection().Normalize();

  layout.SelectionChanged(doc);
  layout.LocatePosition(doc, doc.caret);
  if (window && window->HasFocus()) window->HideCaret();
  layout.UpdateCaretShape(doc);

  const TPoint scrollBefore = view.ScrollPos();
  ScrollAfterOperation(doc, post, scrollWanted);

  if (!flags.Test(TDocFlag::NoRefreshRepaint)) {
    // Painting only the range is enough while the rest of the window still shows the right pixels,
    // so a moved view or the spotlight forces a full paint.
    const bool rangeOnly = !IsRangeEmpty(post.repaintRange) && view.ScrollPos() == scrollBefore && !view.IsSpotlightOn();
    layout.Paint(doc, rangeOnly ? &post.repaintRange : nullptr);
    view.RequestSpotlightCentering();
  }

  post.Reset();
  // The guards end here, not at the end of the function, so that SetCaretPos below runs with the
  // scrolling and ruler flags restored.
  refreshing.reset();
  noRulerUpdate.reset();

  {
    // KeepView is held on for this call when no scroll was wanted, and otherwise keeps its value.
    TFlagGuard keepView(flags, TDocFlag::KeepView, !scrollWanted || flags.Test(TDocFlag::KeepView));
    layout.SetCaretPos(doc, doc.caret, 0);
  }
  flags.Clear(TDocFlag::SpotlightCentering);

  flags.Clear(TDocFlag::TypingAttributesFromSelection);
  ShellServices().InvalidateUserInterface();
  AnyDocumentChanged = true;
  if (!flags.Test(TDocFlag::KeepRepeatCounter)) doc.repeatedCommandCounter = 0;
  flags.Clear(TDocFlag::KeepCaretForSelection);
  flags.Clear(TDocFlag::KeepHeaderFooterEditing);
  flags.Set(TDocFlag::InactivePaneStale);
  flags.Clear(TDocFlag::Refreshing);
}

bool CommitWhenRecorded(TDoc& doc, std::unique_ptr<TOperation> op) {
  const bool changed = op->Count() > 0;
  if (changed && doc.Window() != nullptr) {
    // This must come before the move below, which gives the operation away. In a windowless
    // document the operation is destroyed on return instead.
    op->SaveFieldResultsAfter();
    RefreshAfterOperation(doc);
    doc.History().CommitOperation(std::move(op));
  }
  return changed;
}
