/*
 * Changes the zoom of the command target's view and carries it over to the side-by-side partner.
 * The range object casts the untyped command parameter and calls ZoomDocument or StepMagnifier;
 * both change the view, then rearrange the window's controls if the mode changed, then let the
 * partner follow. With synchronized scrolling the partner is zoomed by running the zoom command
 * with it as target, so ZoomDocument is entered a second time from within the first change.
 */
#include "commands/ZoomCommands.h"

#include <algorithm>
#include <utility>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "document/model/DocShell.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "platform/HookSlot.h"

namespace {

THookSlot<TSideBySideZoomHooks, TNullSideBySideZoomHooks>& Slot() {
  static THookSlot<TSideBySideZoomHooks, TNullSideBySideZoomHooks> slot{"TSideBySideZoomHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

TSideBySideZoomHooks& SideBySide() { return Slot().Get(); }

// A changed mode moves rulers, scroll bars and panes (a fitted zoom has none of its own).
void ArrangeAfterModeChange(TDoc& doc, TZoomMode previous) {
  if (doc.View().ZoomMode() == previous) return;
  if (TDocWindow* window = doc.Window()) window->ArrangeControls();
}

// The partner of a synchronized pair takes the zoom once: with side by side switched off for
// the duration its own run finds no partner. The pair keeps the zoom for its next showing.
void FollowInPartner(TDoc& doc) {
  TSideBySideZoomHooks& hooks = SideBySide();
  // Looked up before side by side is switched off, since afterwards no partner would be found.
  TDoc* partner = hooks.SideBySidePartner(doc);
  if (!partner) return;
  // Read back from the view, so the partner gets the clamped percentage, not the requested one.
  const TZoomParameter zoom{static_cast<uint16_t>(doc.View().Zoom()), doc.View().ZoomMode()};
  if (hooks.SynchronousScrolling()) {
    // The target and the side-by-side state are undone in reverse order below; leaving in between
    // would keep the partner as target.
    PushCommandTargetDoc(partner);
    hooks.SetSideBySideActive(false);
    ExecuteVarCommand(kCommandZoom, &zoom);
    hooks.SetSideBySideActive(true);
    PopCommandTargetDoc();
  }
  // Stored for any pair shown, with or without synchronized scrolling.
  GeneralOptions().sideBySideZoom = zoom.percent;
  GeneralOptions().sideBySideZoomKind = static_cast<int32_t>(zoom.mode);
}

class TViewVarCommandRange final : public TCommandRange {
 public:
  bool Runs(int32_t id) const override { return id == kCommandZoom || id == kCommandMagnifierStep; }
  // The parameter carries no type, so the caller must pass the struct that belongs to the id; null
  // is ignored.
  void Execute(int32_t id, const void* parameter) override {
    if (!parameter) return;
    if (id == kCommandZoom) ZoomDocument(*static_cast<const TZoomParameter*>(parameter));
    if (id == kCommandMagnifierStep) StepMagnifier(*static_cast<const TMagnifierStep*>(parameter));
  }
};

}  // namespace

TSideBySideZoomHooks* SetSideBySideZoomHooks(TSideBySideZoomHooks* hooks) { return Slot().Install(hooks); }

void ZoomDocument(const TZoomParameter& zoom) {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return;
  TDocView& view = doc->View();
  const TZoomMode previous = view.ZoomMode();
  if (zoom.mode != TZoomMode::Fixed) {
    view.SetZoomMode(zoom.mode);
  } else {
    view.SetZoomMode(TZoomMode::Fixed);
    view.SetZoom(std::clamp<int32_t>(zoom.percent, kMinZoom, kMaxZoom));
  }
  ArrangeAfterModeChange(*doc, previous);
  FollowInPartner(*doc);
  DocShell().UpdateUserInterfaceNow();
}

bool StepMagnifier(const TMagnifierStep& step) {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return false;
  TDocView& view = doc->View();
  const int32_t current = view.Zoom();
  const int32_t wanted = std::clamp(step.zoomIn ? current + step.step : current - step.step, kMinZoom, kMaxZoom);
  // From 495 a step of 10 inwards is clamped to 500; the next one changes nothing and returns
  // before the mode is touched, so a fitted mode survives.
  if (wanted == current) return false;
  const TZoomMode previous = view.ZoomMode();
  view.SetZoomMode(TZoomMode::Fixed);
  view.SetZoomKeepingView(wanted, step.keep);
  ArrangeAfterModeChange(*doc, previous);
  FollowInPartner(*doc);
  return true;
}

void InstallZoomCommands() {
  static TViewVarCommandRange range;
  SetCommandRange(TCommandRangeKind::ViewVar, &range);
}
