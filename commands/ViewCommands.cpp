#include "commands/ViewCommands.h"

#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/EditReasons.h"
#include "commands/ZoomCommands.h"
#include "document/model/DocShell.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"

namespace {

constexpr TWhyDisabled kWhyDraftWrapped = static_cast<TWhyDisabled>(26);

bool Refuse(TWhyDisabled code) {
  CommandManager().SetWhyDisabled(code);
  return false;
}

bool IsViewModeCommand(int32_t id) { return id >= kCommandDraftView && id <= kCommandDraftWrappedView; }
bool IsZoomPreset(int32_t id) { return id >= kCommandZoomPageWidth && id <= kCommandZoom100; }

TViewMode ViewModeOf(int32_t id) {
  switch (id) {
    case kCommandDraftView: return TViewMode::Draft;
    case kCommandDraftWrappedView: return TViewMode::DraftWrapped;
    default: return TViewMode::PrintLayout;
  }
}

TZoomParameter ZoomPreset(int32_t id) {
  switch (id) {
    case kCommandZoomPageWidth: return {100, TZoomMode::PageWidth};
    case kCommandZoomTextWidth: return {100, TZoomMode::TextWidth};
    case kCommandZoomWholePage: return {100, TZoomMode::WholePage};
    case kCommandZoomTwoPages: return {100, TZoomMode::TwoPages};
    default: return {100, TZoomMode::Fixed};
  }
}

bool IsZoomPresetEnabled(const TDoc& doc, int32_t id) {
  const TViewMode mode = doc.View().ViewMode();
  switch (id) {
    case kCommandZoomTextWidth: return mode != TViewMode::DraftWrapped || Refuse(kWhyDraftWrapped);
    case kCommandZoom100: return true;
    default: return mode == TViewMode::PrintLayout || Refuse(kWhyNoPrintLayout);
  }
}

void SetViewMode(TDoc& doc, int32_t id) {
  // The Draft views measure their text width anew.
  if (id != kCommandPrintLayoutView) doc.Flags().Clear(TDocFlag::DraftLayoutFixed);
  doc.View().SetViewMode(ViewModeOf(id));
}

class TViewCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsViewCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteViewCommand(id); }
  uint8_t GetCheckState(int32_t id, const TCheckFormats&) override { return GetViewCommandCheckState(id); }
};

}  // namespace

bool IsViewCommandEnabled(int32_t id) {
  if (!IsViewModeCommand(id) && !IsZoomPreset(id)) return Refuse(TWhyDisabled::NotBuilt);
  TDoc* doc = CommandTargetDoc();
  if (!doc) return Refuse(kWhyNoDocument);
  if (IsZoomPreset(id)) return IsZoomPresetEnabled(*doc, id);
  return !doc->View().PrintPreview() || Refuse(TWhyDisabled::PrintPreviewOn);
}

void ExecuteViewCommand(int32_t id) {
  TDoc* doc = CommandTargetDoc();
  if (!doc) return;
  if (IsZoomPreset(id)) {
    const TZoomParameter zoom = ZoomPreset(id);
    ExecuteVarCommand(kCommandZoom, &zoom);
    return;
  }
  if (!IsViewModeCommand(id)) return;
  SetViewMode(*doc, id);
  DocShell().UpdateUserInterfaceNow();
}

uint8_t GetViewCommandCheckState(int32_t id) {
  const TDoc* doc = CommandTargetDoc();
  if (!doc) return 0;
  const TDocView& view = doc->View();
  if (IsViewModeCommand(id)) return view.ViewMode() == ViewModeOf(id) ? 1 : 0;
  if (!IsZoomPreset(id)) return 0;
  const TZoomParameter preset = ZoomPreset(id);
  if (view.ZoomMode() != preset.mode) return 0;
  return preset.mode != TZoomMode::Fixed || view.Zoom() == preset.percent ? 1 : 0;
}

void InstallViewCommands() {
  static TViewCommandRange range;
  SetCommandRange(TCommandRangeKind::View, &range);
}
