/*
 * Swaps two pane states through the one live document: the document itself carries the active
 * pane's state, split.parked the other's. Redrawing installs the parked state, paints it into the
 * bitmap and puts the active state back; switching parks the current state and leaves the other
 * one installed. Both swaps run under TPaneSwapFlags with the host's updates locked, and they flip
 * paneOrder before ArrangePanes so that the host lays out the pane that is about to be live.
 */
#include "document/model/SplitView.h"

#include <climits>

#include "base/ServiceBitmap.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/NavigationOptions.h"
#include "platform/HookSlot.h"

namespace {

THookSlot<TSplitPaneHost, TNullSplitPaneHost>& HostSlot() {
  static THookSlot<TSplitPaneHost, TNullSplitPaneHost> slot{"TSplitPaneHost"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(HostSlot);

std::unique_ptr<TSplitViewPaneData> CapturePane(TDoc& doc) {
  auto pane = std::make_unique<TSplitViewPaneData>();
  pane->Assign(doc.Selection());
  pane->caret = doc.caret;
  pane->scrollX = doc.View().ScrollPos().x;
  pane->scrollY = doc.View().ScrollPos().y;
  pane->zoom = doc.View().Zoom();
  pane->zoomMode = doc.View().ZoomMode();
  pane->viewMode = doc.View().ViewMode();
  return pane;
}

// Lays out the whole document again for the mode, with the ruler update after scrolling switched
// off until the guard ends.
void Repaginate(TDoc& doc, TViewMode mode) {
  TFlagGuard noRulers(doc.Flags(), TDocFlag::UpdateRulersAfterScroll, false);
  if (mode == TViewMode::DraftWrapped) {
    // Lines wrapped to the other pane's width are no good here.
    doc.Flags().Clear(TDocFlag::DraftLayoutFixed);
    doc.Layout().ClearAllParLines(doc);
    doc.Layout().ClearPages(doc);
  }
  doc.Layout().Paginate(doc, 0, INT32_MAX);
}

// Installs a pane's view; its selection and caret too unless they are kept.
void InstallPane(TDoc& doc, const TSplitViewPaneData& pane, TKeepSelection keep) {
  TDocView& view = doc.View();
  // The scroll offsets were captured under these settings, so mode and zoom come first, then the
  // pagination, and the scroll last.
  view.SetViewMode(pane.viewMode);
  if (view.ZoomMode() != pane.zoomMode) view.SetZoomMode(pane.zoomMode);
  if (view.Zoom() != pane.zoom) view.SetZoom(pane.zoom);
  Repaginate(doc, pane.viewMode);
  if (keep == TKeepSelection::No) {
    doc.Selection().Assign(pane);
    doc.Selection().Normalize();
    doc.Layout().SelectionChanged(doc);
    doc.caret = pane.caret;
  }
  view.ScrollTo(pane.scrollX, pane.scrollY);
}

// The flags that keep a pane swap from scrolling, repainting or reporting on the way.
class TPaneSwapFlags {
 public:
  explicit TPaneSwapFlags(TDoc& doc)
      : m_guard(doc.Flags(), {TDocFlag::OperationRunning, TDocFlag::ScrollRecordsOnly, TDocFlag::KeepClientSize,
                              TDocFlag::NoRepaint, TDocFlag::KeepView, TDocFlag::KeepTypingReport}) {}

 private:
  TFlagGuard m_guard;
};

}  // namespace

TSplitViewState::TSplitViewState() = default;
TSplitViewState::~TSplitViewState() = default;

TSplitPaneHost& SplitPaneHost() { return HostSlot().Get(); }

TSplitPaneHost* SetSplitPaneHost(TSplitPaneHost* host) { return HostSlot().Install(host); }

void ToggleSplitView(TDoc& doc) {
  if (doc.View().PrintPreview()) doc.View().SetPrintPreview(false);
  LeaveHeaderFooterEditing(doc);
  TSplitViewState& split = doc.Navigation().split;
  split.on = !split.on;
  split.sideBySide = NavigationOptions().panesSideBySide;
  doc.View().splitView = split.on;
  SplitPaneHost().ArrangePanes(doc);
  if (split.on) {
    // Captured before the redraw, which returns at once when nothing is parked. The new pane
    // copies the current state but starts at the left edge.
    split.parked = CapturePane(doc);
    split.parked->scrollX = 0;
    RedrawSplitPane(doc);
    return;
  }
  split.parked.reset();
  if (doc.View().ViewMode() == TViewMode::DraftWrapped) {
    // Wrapped draft lines are still broken to the pane's width and have to be laid out again for
    // the single view. The caret is saved first and set once the quiet flags are gone.
    const TTextPos caret = doc.caret;
    {
      TPaneSwapFlags quiet(doc);
      Repaginate(doc, TViewMode::DraftWrapped);
    }
    doc.Layout().SetCaretPos(doc, caret, 0);
  }
}

void FlipSplitView(TDoc& doc) {
  TSplitViewState& split = doc.Navigation().split;
  // A split at 3000 moves to 10000 - 3000 = 7000; as the panes change sides too, both keep their
  // share of the window.
  split.position = kSplitScale - split.position;
  split.paneOrder = !split.paneOrder;
  SplitPaneHost().ArrangePanes(doc);
}

void DimPaneRect(TServiceBitmap& bitmap, const TRect& rect) {
  platform::TBitmap& dib = bitmap.Dib();
  // Clipped to the bitmap, so a rectangle reaching beyond it touches no pixel outside.
  const int right = std::min(rect.right, dib.Width());
  const int bottom = std::min(rect.bottom, dib.Height());
  for (int y = std::max(0, rect.top); y < bottom; ++y)
    for (int x = std::max(0, rect.left); x < right; ++x) {
      const uint32_t c = dib.PixelColor(x, y);
      // Multiplied before dividing, and rounded down: 255 gives 2550 / 12 = 212. The byte above
      // blue comes out as 0.
      const uint32_t r = (c & 0xFF) * 10 / 12;
      const uint32_t g = ((c >> 8) & 0xFF) * 10 / 12;
      const uint32_t b = ((c >> 16) & 0xFF) * 10 / 12;
      dib.SetPixelColor(x, y, r | (g << 8) | (b << 16));
    }
}

void RedrawSplitPane(TDoc& doc) {
  TSplitViewState& split = doc.Navigation().split;
  if (!split.on || !split.parked) return;
  LeaveHeaderFooterEditing(doc);
  if (!split.bitmap) {
    split.bitmap = std::make_unique<TServiceBitmap>();
    split.bitmap->AllocateDib();
  }
  TSplitPaneHost& host = SplitPaneHost();
  TRect paneRect;
  {
    TPaneSwapFlags quiet(doc);
    host.LockUpdates(doc, true);
    // A local copy, because split.parked is replaced below while the other pane is installed.
    const std::unique_ptr<TSplitViewPaneData> active = CapturePane(doc);
    split.paneOrder = !split.paneOrder;
    host.ArrangePanes(doc);
    InstallPane(doc, *split.parked, TKeepSelection::No);
    // The layout may have moved selection, caret or scroll of the pane.
    split.parked = CapturePane(doc);
    host.ArrangePanes(doc);
    paneRect = host.InactivePaneRect(doc);
    host.PaintPane(doc, *split.bitmap, paneRect);
    // The second flip undoes the first, so a redraw leaves the active pane on its side.
    split.paneOrder = !split.paneOrder;
    host.ArrangePanes(doc);
    // Installing the parked pane overwrote selection and caret, so they are restored too.
    InstallPane(doc, *active, TKeepSelection::No);
    if (NavigationOptions().dimInactivePane) DimPaneRect(*split.bitmap, paneRect);
    host.LockUpdates(doc, false);
    host.InvalidateInactivePane(doc);
  }
  if (doc.Flags().Test(TDocFlag::UpdateRulersAfterScroll) && doc.Window() && doc.Window()->HasFocus())
    doc.Window()->UpdateCaret();
  doc.Flags().Clear(TDocFlag::InactivePaneStale);
}

void ActivateOtherPane(TDoc& doc, TKeepSelection keep) {
  TSplitViewState& split = doc.Navigation().split;
  if (!split.on || !split.parked) return;
  LeaveHeaderFooterEditing(doc);
  TSplitPaneHost& host = SplitPaneHost();
  {
    TPaneSwapFlags quiet(doc);
    // Moved out first, since the next line overwrites parked with the state of the pane being
    // left.
    std::unique_ptr<TSplitViewPaneData> other = std::move(split.parked);
    split.parked = CapturePane(doc);
    host.LockUpdates(doc, true);
    split.paneOrder = !split.paneOrder;
    host.ArrangePanes(doc);
    InstallPane(doc, *other, keep);
    host.ArrangePanes(doc);
    host.LockUpdates(doc, false);
  }
  // The pane just left is now the inactive one; its picture is made from the state parked above.
  RedrawSplitPane(doc);
}

void FollowIntoOtherPane(TDoc& doc) {
  if (doc.Navigation().split.on && NavigationOptions().followLinksIntoOtherPane)
    ActivateOtherPane(doc, TKeepSelection::Yes);
}
