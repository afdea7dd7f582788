/*
 * Decides for each command id of the view range whether it is enabled, what it does and whether it
 * shows a check mark. The range object at the end forwards to three public functions, which try
 * the ids that concern the whole program first and then turn to the target document. Most state
 * lives in the stored view options; ApplyViewOptions and ApplyStoredViewFlags copy it into the
 * option objects that windows and painting read, so a change takes effect only after the matching
 * copy and repaint. The main window is reached through ViewCommandHooks, and a refused command
 * passes its reason to RefuseCommand.
 */
#include "commands/ViewCommands.h"

#include <optional>
#include <vector>

#include "base/MessageBox.h"
#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/ControlBoardLayout.h"
#include "commands/DocMapCommands.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditReasons.h"
#include "commands/MouseModes.h"
#include "commands/OptionsDialogHooks.h"
#include "commands/SmallDialogHooks.h"
#include "commands/ViewCommandHooks.h"
#include "commands/ZoomCommands.h"
#include "controls/HyperBox.h"
#include "document/layout/DocumentPainter.h"
#include "document/layout/PageMarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Section.h"
#include "document/model/SectionQueries.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SplitView.h"
#include "document/model/TemporaryShow.h"
#include "document/ops/HeaderFooterMode.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/SameAsPrevious.h"
#include "editor/DocForm.h"
#include "editor/DocFormHooks.h"
#include "platform/HookSlot.h"

namespace {

// These reasons are numbers cast to the enum, so each has to stay in step with what the readers of
// TWhyDisabled take it to mean.
constexpr TWhyDisabled kWhyNotAllVisible = static_cast<TWhyDisabled>(10);
constexpr TWhyDisabled kWhyFullScreen = static_cast<TWhyDisabled>(25);
constexpr TWhyDisabled kWhyDraftWrapped = static_cast<TWhyDisabled>(26);
constexpr TWhyDisabled kWhyFirstSection = static_cast<TWhyDisabled>(29);
constexpr TWhyDisabled kWhyNoHeaderFooterEdited = static_cast<TWhyDisabled>(89);
constexpr TWhyDisabled kWhySpotlightOff = static_cast<TWhyDisabled>(100);
constexpr TWhyDisabled kWhySplitOff = static_cast<TWhyDisabled>(102);

// "View" "Flags"; bits 3 and 5 are those page painting reads (TPageViewOptions).
constexpr uint32_t kFlagSpecialSymbols = 1u << 6;
// Bit positions are the stored form, and ApplyStoredViewFlags hands the whole word to page
// painting as well, so a bit cannot be given a second use.
constexpr uint32_t kFlagFileExtensions = 1u << 7;
constexpr uint32_t kFlagBarOnlyForTwoDocuments = 1u << 8;
constexpr uint32_t kFlagHoverPreviews = 1u << 9;
constexpr uint32_t kFlagSortedButtons = 1u << 10;
constexpr uint32_t kFlagButtonsSideBySide = 1u << 11;
constexpr uint32_t kFlagDimInactivePane = 1u << 13;
constexpr uint32_t kFlagFollowLinksIntoPane = 1u << 14;
constexpr uint32_t kFlagCentredButtons = 1u << 15;
constexpr uint32_t kFlagBarMaximumWidth = 1u << 16;
constexpr uint32_t kFlagStatusBarMaximumWidth = 1u << 17;

// The ids of the range that act on their own.
constexpr int32_t kCommandDocumentBarEmbedded = 6120;
// Runs of ids become stored values by subtraction, so their order matters: 6124 - 6120 = 4, which
// is kBarRight.
constexpr int32_t kCommandDocumentBarRight = 6124;
constexpr int32_t kCommandFileExtensions = 6131;
constexpr int32_t kCommandSortButtons = 6132;
constexpr int32_t kCommandVerticalButtons = 6133;
constexpr int32_t kCommandCentredButtons = 6134;
constexpr int32_t kCommandBarMaximumWidth = 6135;
constexpr int32_t kCommandStatusBarMaximumWidth = 6141;
constexpr int32_t kCommandCloseFirstBoard = 6501;
constexpr int32_t kCommandCloseSecondBoard = 6502;
constexpr int32_t kCommandBoardLeft = 6505;
constexpr int32_t kCommandHoverPreviews = 6510;
constexpr int32_t kCommandMapLevelsAll = 6528;
constexpr int32_t kCommandShowDocumentText = 7300;
constexpr int32_t kCommandSwitchHeaderFooter = 7350;
constexpr int32_t kCommandPreviousHeaderFooter = 7400;
constexpr int32_t kCommandNextHeaderFooter = 7401;
constexpr int32_t kCommandSwapPanes = 8126;
constexpr int32_t kCommandDimInactivePane = 8131;
constexpr int32_t kCommandFollowLinksIntoPane = 8132;
constexpr int32_t kCommandSwitchPane = 8133;
constexpr int32_t kCommandDarkColorMode = 8141;
// "C&ustomize..." of the colour modes: the Options dialog's Colors page.
constexpr int32_t kCommandCustomizeColorModes = 8143;
// A document command with an id in this span is enabled only while a header or footer is edited,
// unless an earlier test answers for it.
constexpr int32_t kHeaderFooterIdsFirst = 7300;
constexpr int32_t kHeaderFooterIdsLast = 8000;
constexpr int32_t kControlBoardPanelCount = kControlBoardPageCount;

constexpr const char* kMsgSameAsPrevious =
    "Do you want to remove this header/footer and use that of the previous section instead?";

TRequiredHookFor<TSpotlightSettingsDialog>& SpotlightSettingsDialog() {
  static TRequiredHookFor<TSpotlightSettingsDialog> dialog{"TSpotlightSettingsDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(SpotlightSettingsDialog);

// Dialogs that can run only once the shell installed them.
bool IsNotBuilt(int32_t id) {
  // Tested before a command is enabled and again before it runs, so that an empty dialog hook is
  // not called.
  switch (id) {
    case kCommandSpotlightSettings:
      return !SpotlightSettingsDialog();
    case kCommandCustomizeColorModes:
      return !OptionsDialogInstalled();
    case kCommandZoomDialog:
      return !SmallDialogs().zoom;
    default: return false;
  }
}

TViewOptions& View() { return ViewOptions(); }
bool HasFlag(uint32_t flag) { return (View().flags & flag) != 0; }
void FlipFlag(uint32_t flag) { View().flags ^= flag; }
void SetFlag(uint32_t flag, bool on) { View().flags = on ? View().flags | flag : View().flags & ~flag; }


bool IsIn(int32_t id, int32_t first, int32_t last) { return id >= first && id <= last; }
bool IsViewMode(int32_t id) { return IsIn(id, kCommandDraftView, kCommandDraftWrappedView); }
bool IsZoomPreset(int32_t id) { return IsIn(id, kCommandZoomPageWidth, kCommandZoom100); }
// The run's last id is the first plus the panel count less one, so a new panel needs a free id
// behind the present ones.
bool IsFirstBoardPanel(int32_t id) { return IsIn(id, kCommandFirstBoardPanel, kCommandFirstBoardPanel + kControlBoardPanelCount - 1); }
bool IsSecondBoardPanel(int32_t id) {
  return IsIn(id, kCommandSecondBoardPanel, kCommandSecondBoardPanel + kControlBoardPanelCount - 1);
}

// ---- Toolbars and document bar ("View" "Toolbars" and "DocBar").

uint8_t ToolbarState() { return View().toolbars[0]; }
bool ClassicToolbars() { return View().toolbars[1] != 0; }
bool DocumentBarShown() { return View().documentBar[0] != 0; }
uint8_t DocumentBarPosition() { return View().documentBar[1]; }
constexpr uint8_t kBarEmbedded = 0, kBarTop = 1, kBarBottom = 2, kBarLeft = 3, kBarRight = 4;

// Needs a target document and, with the two-documents flag, at least two open ones. A bar in the
// embedded position is exempt from the full-screen test.
bool IsDocumentBarEnabled() {
  if (CommandTargetDoc() == nullptr) return RefuseCommand(kWhyNoDocument);
  if (HasFlag(kFlagBarOnlyForTwoDocuments) && OpenDocuments().size() < 2) return RefuseCommand(kWhyNoDocument);
  return FullScreenShows(TFullScreenPart::DocumentBar) || DocumentBarPosition() == kBarEmbedded || RefuseCommand(kWhyFullScreen);
}

bool IsDocumentBarOptionEnabled(int32_t id) {
  // Goes first so that its refusal reason is the one given; the position tests below answer a
  // plain false.
  if (!IsDocumentBarEnabled()) return false;
  if (!DocumentBarShown()) return RefuseCommand(kWhyNoDocument);
  const uint8_t position = DocumentBarPosition();
  const bool atTopOrBottom = position == kBarTop || position == kBarBottom;
  switch (id) {
    case kCommandVerticalButtons: return position == kBarLeft || position == kBarRight;
    case kCommandCentredButtons:
      // Centring needs a single row of buttons, and at the sides or embedded it also needs the
      // side-by-side flag to be off.
      return ViewCommandHooks().DocumentBarRows() == 1 && (atTopOrBottom || !HasFlag(kFlagButtonsSideBySide));
    case kCommandBarMaximumWidth: return atTopOrBottom;
    default: return true;
  }
}

// The callers pass the ids 6131 to 6135 alone, so the default case stands for 6135, the maximum
// width.
uint32_t DocumentBarFlag(int32_t id) {
  switch (id) {
    case kCommandFileExtensions: return kFlagFileExtensions;
    case kCommandSortButtons: return kFlagSortedButtons;
    case kCommandVerticalButtons: return kFlagButtonsSideBySide;
    case kCommandCentredButtons: return kFlagCentredButtons;
    default: return kFlagBarMaximumWidth;
  }
}

void SetToolbarState(uint8_t state) {
  TViewCommandHooks& hooks = ViewCommandHooks();
  // An auto-hidden band floats: it goes before it docks, and before it starts floating.
  if ((ToolbarState() == 2 || state == 2) && hooks.ToolBandVisible()) hooks.HideToolBand();
  // Stored only after the test above, which has to compare the old state with the new one.
  View().toolbars[0] = state;
  hooks.ArrangeBars();
}

// ---- Document windows.

void RepaintDocumentWindows(TDoc& target) {
  // A maximized window covers the others, so the target alone needs repainting; otherwise all open
  // documents may be in view.
  const bool all = !ViewCommandHooks().ActiveWindowMaximized();
  for (TDoc* doc : OpenDocuments()) {
    if (!all && doc != &target) continue;
    if (TDocWindow* window = doc->Window()) window->RepaintAll();
    // The inactive pane of a split is not covered by the window's own repaint and is invalidated
    // through its host.
    if (doc->Navigation().split.on) SplitPaneHost().InvalidateInactivePane(*doc);
  }
}

// Hides or shows the white space between pages; every document keeps its last visible page
// where it was on screen.
void FlipWhiteSpace() {
  FlipPaintedViewFlag(TPageViewOptions::kHideSpaceBetweenPages);
  for (TDoc* doc : OpenDocuments()) {
    TLayoutServices& layout = doc->Layout();
    TDocView& view = doc->View();
    // The page, its rectangle and the scroll position have to be taken from the old layout, before
    // ClearPages discards it.
    const int32_t page = layout.LastVisiblePage(*doc);
    const std::optional<TRect> before = layout.GetPageRect(*doc, page);
    const TPoint scroll = view.ScrollPos();
    layout.ClearPages(*doc);
    // Paginating up to the remembered page is enough to find its new place.
    layout.Paginate(*doc, 0, page + 1);
    layout.ArrangePages(*doc);
    const std::optional<TRect> after = layout.GetPageRect(*doc, page);
    // Scrolls by as much as the page's top moved. With the top at 5000 before and 4800 after, a
    // scroll position of 4500 becomes 4300. If either rectangle is missing, the position stays.
    if (before && after) view.ScrollTo(scroll.x, scroll.y + after->top - before->top);
    layout.Paint(*doc, nullptr);
  }
}

// ---- Header and footer editing.

bool IsHeaderFooterEnabled(TDoc& doc, int32_t id) {
  if (!IsEditingHeaderFooter(doc)) return RefuseCommand(kWhyNoHeaderFooterEdited);
  if (id != kCommandSameAsPrevious) return true;
  // The section's first paragraph is read next, so the ranges have to be current.
  doc.UpdateSectionRanges();
  // A section that starts at paragraph 0 has no section before it whose header could be used.
  return SectionOfPage(doc, doc.Navigation().headerFooter.page).firstPar > 0 || RefuseCommand(kWhyFirstSection);
}

void FlipHeaderFooterEditing(TDoc& doc) {
  // Hidden space between pages is shown again first. This lays out the pages of all open documents
  // anew, so the most visible page is asked for only afterwards.
  if (PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages)) FlipWhiteSpace();
  ToggleHeaderFooterEditing(doc, nullptr, doc.Layout().MostVisiblePage(doc));
}

void FlipSameAsPrevious(TDoc& doc) {
  // The question comes up just when linking to the previous section, which gives up this section's
  // own header or footer; unlinking goes ahead without asking.
  if (!IsSameAsPrevious(doc) &&
      ShowOptionalMessage(kMsgSameAsPrevious, TMessageKind::Confirmation, kOptMsgSameAsPrevious) != kResultYes)
    return;
  (void)PerformOperation(doc, TOperationKind::ToggleSameAsPrevious);
}

// ---- Selections, Spotlight and split view.

// The dialog's choice (or, after Cancel, the settings less their not-chosen bit) takes effect in
// every window.
void ChangeSpotlightSettings() {
  // The dialog works on copies passed by reference. Its result is ignored, because what it leaves
  // in them is stored after Cancel too.
  uint16_t flags = static_cast<uint16_t>(View().spotlight);
  int32_t minHeight = View().spotlightHeight;
  (void)SpotlightSettingsDialog()(flags, minHeight);
  View().spotlight = flags;
  View().spotlightHeight = minHeight;
  // The copy into the live options has to come before the refresh, or the windows would be drawn
  // with the old settings.
  ApplyViewOptions(CommandTargetDoc());
  ShellServices().RefreshAllDocumentWindows();
}

bool IsShowMoreSelectionsEnabled(TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  if (selection.IsEmpty() && doc.selectedShapes.empty()) return RefuseCommand(kWhyNothingSelected);
  // One selected range off screen is enough; with all of them in view there is nothing to scroll
  // to.
  for (int32_t k = 0; k < selection.GetCount(); ++k)
    if (!doc.Layout().IsRangeOnScreen(doc, selection.GetRange(k))) return true;
  return RefuseCommand(kWhyNotAllVisible);
}

void FlipSpotlight(TDoc& doc) {
  TDocView& view = doc.View();
  // Switched before the pages are arranged, because the room above them depends on the new state.
  view.spotlight = !view.spotlight;
  // A centred Spotlight adds half a screen above the pages, the room to bring the lit line to the
  // middle of the window at once.
  if (DocumentOptions().centerSpotlight) {
    const int32_t top = view.ScrollPos().y;
    doc.Layout().ArrangePages(doc);
    // Turning Spotlight off removes the added half screen, so the view moves up by it: with a
    // monitor height of 1000, a position of 1700 becomes 1200. The old position was read before
    // arranging, which may change it.
    if (!view.spotlight && doc.Window()) view.ScrollToY(top - doc.Window()->MonitorHeight() / 2);
    view.RequestSpotlightCentering();
  }
  doc.Layout().Paint(doc, nullptr);
}

// The direction is kept in three places that have to agree: the document's split, the live option
// and the stored flag. The panes are arranged after all three are set.
void SetSplitDirection(TDoc& doc, bool sideBySide) {
  doc.Navigation().split.sideBySide = sideBySide;
  NavigationOptions().panesSideBySide = sideBySide;
  SetFlag(kViewFlagSplitSideBySide, sideBySide);
  SplitPaneHost().ArrangePanes(doc);
}

// ---- Colour modes.

void SetColorMode(int32_t id) {
  TViewCommandHooks& hooks = ViewCommandHooks();
  TColorModeChoice choice = hooks.ColorMode();
  if (id == kCommandAutoColorMode) {
    // Turning the automatic mode off keeps the colours last in use; turning it on takes the
    // desktop's, with light standing in when the desktop does not ask for dark.
    choice.followsSystem = !choice.followsSystem;
    if (choice.followsSystem) choice.mode = hooks.SystemColorScheme() == platform::TSystemColorScheme::Dark ? 1 : 0;
  } else {
    // The ids follow the mode numbers, so the difference is 0 for light, 1 for dark and 2 for
    // custom. Choosing a mode outright also stops following the desktop.
    choice = {id - kCommandLightColorMode, false};
  }
  hooks.SetColorMode(choice);
}

// ---- Control Boards.

bool IsControlBoardEnabled(const TDoc& doc) {
  // Print preview is tested before full screen, so its reason is the one given when both apply.
  if (doc.View().PrintPreview()) return RefuseCommand(TWhyDisabled::PrintPreviewOn);
  return FullScreenShows(TFullScreenPart::ControlBoard) || RefuseCommand(kWhyFullScreen);
}

void FlipControlBoard() {
  TViewOptions& view = View();
  view.controlBoardShown = !view.controlBoardShown;
  if (!view.controlBoardShown) {
    // Focus may be inside the boards that are about to disappear, so it goes back to the document.
    ViewCommandHooks().FocusActiveDocumentWindow();
    // The format picker mode does not outlive the boards; the first mouse mode replaces it.
    if (MouseTool().mode == TMouseMode::FormatPicker) ExecuteCommand(kCommandMouseModeFirst);
  }
}

void RunControlBoardCommand(int32_t id) {
  TViewOptions& view = View();
  if (id == kCommandControlBoard) {
    FlipControlBoard();
  } else if (id == kCommandCloseFirstBoard || id == kCommandCloseSecondBoard) {
    // The difference is the board's index, 0 or 1. When CloseBoard reports false, the Control
    // Boards are hidden altogether instead.
    if (!CloseBoard(view, id - kCommandCloseFirstBoard)) FlipControlBoard();
  } else if (IsIn(id, kCommandBoardLeft, kCommandBoardsLeftAndRight)) {
    SetBoardLayout(view, static_cast<TBoardLayout>(id - kCommandBoardLeft));
  } else if (IsFirstBoardPanel(id)) {
    FlipFirstBoardPanel(view, id - kCommandFirstBoardPanel);
  } else if (IsSecondBoardPanel(id)) {
    FlipSecondBoardPanel(view, id - kCommandSecondBoardPanel);
  } else if (IsIn(id, kCommandMapLevelsFirst, kCommandMapLevelsAll)) {
    view.documentMapLevels = id - kCommandMapLevelsFirst;
  }
  // All branches end here, so the boards are filled from the changed options before the bars are
  // laid out around them.
  ViewCommandHooks().RefreshControlBoards();
  ViewCommandHooks().ArrangeBars();
}

// Has to accept the same ids that RunControlBoardCommand handles: an id missing here would go to
// the document commands, which do nothing with it.
bool IsControlBoardCommand(int32_t id) {
  return id == kCommandControlBoard || id == kCommandCloseFirstBoard || id == kCommandCloseSecondBoard ||
         IsIn(id, kCommandBoardLeft, kCommandBoardsLeftAndRight) || IsFirstBoardPanel(id) || IsSecondBoardPanel(id) ||
         IsIn(id, kCommandMapLevelsFirst, kCommandMapLevelsAll);
}

// ---- Zoom.

TViewMode ViewModeOf(int32_t id) {
  switch (id) {
    case kCommandDraftView: return TViewMode::Draft;
    case kCommandDraftWrappedView: return TViewMode::DraftWrapped;
    default: return TViewMode::PrintLayout;
  }
}

// The percentage matters for the fixed preset alone as far as the check mark goes; the fitting
// modes are compared by mode.
TZoomParameter ZoomPreset(int32_t id) {
  switch (id) {
    case kCommandZoomPageWidth: return {100, TZoomMode::PageWidth};
    case kCommandZoomTextWidth: return {100, TZoomMode::TextWidth};
    case kCommandZoomWholePage: return {100, TZoomMode::WholePage};
    case kCommandZoomTwoPages: return {100, TZoomMode::TwoPages};
    default: return {100, TZoomMode::Fixed};
  }
}

// Fitting the text width works outside wrapped Draft, 100 % works in all views, and the presets
// that fit pages need Print Layout.
bool IsZoomPresetEnabled(const TDoc& doc, int32_t id) {
  const TViewMode mode = doc.View().ViewMode();
  switch (id) {
    case kCommandZoomTextWidth: return mode != TViewMode::DraftWrapped || RefuseCommand(kWhyDraftWrapped);
    case kCommandZoom100: return true;
    default: return mode == TViewMode::PrintLayout || RefuseCommand(kWhyNoPrintLayout);
  }
}

// The horizontal scroll bar has something to do: never with a width-fitting zoom or wrapped
// Draft, always with whole pages, else when the document is wider than the window.
bool IsHorizontalScrollBarUseful(const TDoc& doc) {
  const TDocView& view = doc.View();
  if (view.ViewMode() == TViewMode::DraftWrapped) return RefuseCommand(kWhyNoDocument);
  switch (view.ZoomMode()) {
    case TZoomMode::PageWidth:
    case TZoomMode::TextWidth: return RefuseCommand(kWhyNoDocument);
    case TZoomMode::WholePage:
    case TZoomMode::TwoPages: return true;
    case TZoomMode::Fixed: break;
  }
  // At a fixed zoom 20 units of the window's width are held back: in an area 800 wide the bar
  // becomes useful from a document width of 781.
  const int32_t areaWidth = view.ClientRect().right - view.ClientRect().left;
  return view.DocumentWidth() > areaWidth - 20 || RefuseCommand(kWhyNoDocument);
}

// Goes through the magnifier's click with no click point. A document without a window, or with one
// that is no TDocForm, is left as it is.
void StepZoom(TDoc& doc, bool zoomIn) {
  // Ctrl: the magnifier's 10 % step.
  if (auto* form = dynamic_cast<TDocForm*>(doc.Window())) form->MagnifierClick(std::nullopt, zoomIn, TDocForm::kKeyCtrl);
}

void OpenZoomBox() {
  // When no shown band holds the zoom box, the dialog takes its place.
  if (!ViewCommandHooks().ActivateBandCommand(kCommandZoom)) ExecuteCommand(kCommandZoomDialog);
}

void SetViewMode(TDoc& doc, int32_t id) {
  // The Draft views measure their text width anew.
  if (id != kCommandPrintLayoutView) doc.Flags().Clear(TDocFlag::DraftLayoutFixed);
  // The flag has to be cleared before the mode changes, so that the switch already finds the text
  // width marked as not fixed.
  doc.View().SetViewMode(ViewModeOf(id));
}

// ---- The enabled test by group; the document exists.

bool IsDocumentCommandEnabled(TDoc& doc, int32_t id) {
  const TDocView& view = doc.View();
  const bool preview = view.PrintPreview();
  const bool printLayout = view.ViewMode() == TViewMode::PrintLayout;
  // These cases win over the range tests further down, so an id listed here is not subject to the
  // rule of its range.
  switch (id) {
    case kCommandSpecialSymbols: return !preview || RefuseCommand(TWhyDisabled::PrintPreviewOn);
    case kCommandMarginBorders:
    case kCommandWhiteSpace:
      if (preview) return RefuseCommand(TWhyDisabled::PrintPreviewOn);
      return printLayout || RefuseCommand(kWhyNoPrintLayout);
    case kCommandHorizontalRuler:
    case kCommandVerticalRuler:
      if (view.ViewMode() == TViewMode::DraftWrapped) return RefuseCommand(kWhyDraftWrapped);
      if (!FullScreenShows(TFullScreenPart::Rulers)) return RefuseCommand(kWhyFullScreen);
      // The horizontal ruler also works in plain Draft, the vertical one in Print Layout alone.
      return id == kCommandHorizontalRuler || printLayout || RefuseCommand(kWhyNoPrintLayout);
    case kCommandHorizontalScrollBar:
    case kCommandVerticalScrollBar:
      if (!FullScreenShows(TFullScreenPart::ScrollBars)) return RefuseCommand(kWhyNoDocument);
      return id == kCommandVerticalScrollBar || IsHorizontalScrollBarUseful(doc);
    case kCommandOpenZoomBox: return ViewCommandHooks().BandHasCommand(kCommandZoom) || RefuseCommand(TWhyDisabled::NotBuilt);
    case kCommandControlBoard: return IsControlBoardEnabled(doc);
    case kCommandBoardLeft:
    case kCommandBoardLeft + 1:
    case kCommandBoardsLeftAndRight:
      // A board layout can be chosen only while the boards are shown.
      if (!View().controlBoardShown) return RefuseCommand(kWhyNoDocument);
      return IsControlBoardEnabled(doc);
    case kCommandShowMoreSelections: return IsShowMoreSelectionsEnabled(doc);
    case kCommandSpotlight: return !preview || RefuseCommand(TWhyDisabled::PrintPreviewOn);
    case kCommandCloseSpotlight: return view.spotlight || RefuseCommand(kWhySpotlightOff);
    case kCommandSplit: return true;
    default: break;
  }
  if (IsViewMode(id)) return !preview || RefuseCommand(TWhyDisabled::PrintPreviewOn);
  if (IsZoomPreset(id)) return IsZoomPresetEnabled(doc, id);
  // Covers the ids 8126 to 8133, so dimming the inactive pane and following links into the other
  // pane also need a split.
  if (IsIn(id, kCommandSwapPanes, kCommandSwitchPane)) return doc.Navigation().split.on || RefuseCommand(kWhySplitOff);
  if (IsIn(id, kHeaderFooterIdsFirst, kHeaderFooterIdsLast)) return IsHeaderFooterEnabled(doc, id);
  // An id that none of the tests above claims is enabled as soon as there is a document.
  return true;
}

// Commands that answer without a document.
std::optional<bool> IsProgramCommandEnabled(int32_t id) {
  // An empty result means that the answer depends on the document. This set differs from
  // IsProgramCommand: the Control Board command runs as a program command, yet is enabled by a
  // test that looks at the document.
  switch (id) {
    case kCommandZoridaVuro:
    case kCommandFullScreen:
    case kCommandCloseFirstBoard:
    case kCommandCloseSecondBoard:
    case kCommandHoverPreviews:
    case kCommandLightColorMode:
    case kCommandDarkColorMode:
    case kCommandCustomColorMode:
    case kCommandCustomizeColorModes: return true;
    case kCommandAutoColorMode:
      // Following the desktop makes sense only when it states a light or dark preference.
      return ViewCommandHooks().SystemColorScheme() != platform::TSystemColorScheme::NoPreference ||
             RefuseCommand(kWhyNoDocument);
    case kCommandStatusBar:
    case kCommandStatusBarMaximumWidth: return FullScreenShows(TFullScreenPart::StatusBar) || RefuseCommand(kWhyFullScreen);
    case kCommandDocumentBar: return IsDocumentBarEnabled();
    default: break;
  }
  if (IsFirstBoardPanel(id) || IsSecondBoardPanel(id)) return true;
  const bool toolbarsMayShow = FullScreenShows(TFullScreenPart::Toolbars);
  if (IsIn(id, kCommandHideToolbars, kCommandAutohideToolbars)) return toolbarsMayShow || RefuseCommand(kWhyFullScreen);
  if (IsIn(id, kCommandBandTop, kCommandClassicToolbars)) {
    // With the toolbars hidden, neither their position nor their style can be chosen.
    if (ToolbarState() == 0) return RefuseCommand(kWhyNoDocument);
    if (!toolbarsMayShow) return RefuseCommand(kWhyFullScreen);
    // The positions apply to the tool bands alone, while the two style commands, whose ids come
    // last, stay available in both styles.
    return id >= kCommandToolBands || !ClassicToolbars() || RefuseCommand(kWhyNoDocument);
  }
  if (IsIn(id, kCommandDocumentBarEmbedded, kCommandDocumentBarRight) || IsIn(id, kCommandFileExtensions, kCommandBarMaximumWidth))
    return IsDocumentBarOptionEnabled(id);
  return std::nullopt;
}

// ---- Running a command, by group.

// The commands that change the program's options rather than the target document.
bool IsProgramCommand(int32_t id) {
  // Decides the route in ExecuteViewCommand: ids accepted here run even without a target document.
  switch (id) {
    case kCommandZoridaVuro:
    case kCommandFullScreen:
    case kCommandHoverPreviews:
    case kCommandStatusBar:
    case kCommandStatusBarMaximumWidth:
    case kCommandDocumentBar: return true;
    default: break;
  }
  return IsIn(id, kCommandAutoColorMode, kCommandCustomColorMode) || IsIn(id, kCommandHideToolbars, kCommandClassicToolbars) ||
         IsIn(id, kCommandDocumentBarEmbedded, kCommandDocumentBarRight) ||
         IsIn(id, kCommandFileExtensions, kCommandBarMaximumWidth) || IsControlBoardCommand(id);
}

void RunProgramCommand(int32_t id) {
  TViewCommandHooks& hooks = ViewCommandHooks();
  TViewOptions& view = View();
  // May be null. It is used just to pick the control set, which accepts null.
  TDoc* doc = CommandTargetDoc();
  if (id == kCommandFullScreen) {
    hooks.ToggleFullScreen();
  } else if (id == kCommandZoridaVuro) {
    EditCommandHooks().ShowZoridaVuro(!EditCommandHooks().IsZoridaVuroShown());
  } else if (id == kCommandHoverPreviews) {
    FlipFlag(kFlagHoverPreviews);
  } else if (IsIn(id, kCommandAutoColorMode, kCommandCustomColorMode)) {
    SetColorMode(id);
  } else if (id == kCommandStatusBar) {
    TControlSet& set = ViewControlSet(doc);
    set.statusBar = set.statusBar == 0 ? 1 : 0;
    hooks.ArrangeBars();
  } else if (id == kCommandStatusBarMaximumWidth) {
    FlipFlag(kFlagStatusBarMaximumWidth);
    hooks.ArrangeBars();
  } else if (IsIn(id, kCommandHideToolbars, kCommandAutohideToolbars)) {
    // The offset from the first id is the stored state: 0 hides the toolbars and 2 hides them
    // automatically.
    SetToolbarState(static_cast<uint8_t>(id - kCommandHideToolbars));
  } else if (IsIn(id, kCommandBandTop, kCommandBandRight)) {
    view.toolbars[2] = static_cast<uint8_t>(id - kCommandBandTop);
    hooks.ArrangeBars();
  } else if (id == kCommandToolBands || id == kCommandClassicToolbars) {
    // Has to be stored before the hook is called, since this byte selects the layout that the
    // toolbar manager lends to the bars: 0 for the tool bands, 1 for the classic toolbars.
    view.toolbars[1] = static_cast<uint8_t>(id - kCommandToolBands);
    hooks.ApplyToolbarSettings();
  } else if (id == kCommandDocumentBar) {
    view.documentBar[0] = view.documentBar[0] == 0 ? 1 : 0;
    hooks.ArrangeBars();
  } else if (IsIn(id, kCommandDocumentBarEmbedded, kCommandDocumentBarRight)) {
    view.documentBar[1] = static_cast<uint8_t>(id - kCommandDocumentBarEmbedded);
    hooks.ArrangeBars();
  } else if (IsIn(id, kCommandFileExtensions, kCommandBarMaximumWidth)) {
    FlipFlag(DocumentBarFlag(id));
    // Sorting changes the order of the buttons, so they are made again before the layout; for the
    // other flags arranging is enough.
    if (id == kCommandSortButtons) hooks.RebuildDocumentBar();
    hooks.ArrangeBars();
  } else if (IsControlBoardCommand(id)) {
    RunControlBoardCommand(id);
  }
}

// The enabled conditions are not tested again here, so cases that toggle depend on having been
// offered only when they make sense.
void RunDocumentCommand(TDoc& doc, int32_t id) {
  switch (id) {
    case kCommandSpecialSymbols:
      ToggleSpecialSymbols(doc);
      // The toggle happens elsewhere, so the stored flag is set from the resulting state instead
      // of being flipped on its own, which could let the two drift apart.
      SetFlag(kFlagSpecialSymbols, SpecialSymbolsShown());
      RepaintDocumentWindows(doc);
      return;
    case kCommandMarginBorders:
      FlipPaintedViewFlag(TPageViewOptions::kMarginBorders);
      RepaintDocumentWindows(doc);
      return;
    case kCommandHorizontalRuler: {
      // In print preview this is the preview's own control set, so the ruler of the normal view is
      // not affected.
      TControlSet& set = ViewControlSet(&doc);
      set.horizontalRuler = set.horizontalRuler == 0 ? 1 : 0;
      ApplyViewOptions(&doc);
      ShellServices().RefreshAllDocumentWindows();
      return;
    }
    case kCommandVerticalRuler: {
      TControlSet& set = ViewControlSet(&doc);
      set.verticalRuler = set.verticalRuler == 0 ? 1 : 0;
      ApplyViewOptions(&doc);
      ShellServices().RefreshAllDocumentWindows();
      return;
    }
    case kCommandHorizontalScrollBar:
    case kCommandVerticalScrollBar:
      // Bit 1 is the horizontal bar and bit 2 the vertical one: with both shown (3), switching the
      // horizontal bar leaves 2.
      ViewControlSet(&doc).scrollBars ^= static_cast<uint8_t>(id == kCommandHorizontalScrollBar ? 1 : 2);
      ApplyViewOptions(&doc);
      ShellServices().RefreshAllDocumentWindows();
      return;
    case kCommandOpenZoomBox: OpenZoomBox(); return;
    case kCommandZoomOut:
    case kCommandZoomIn: StepZoom(doc, id == kCommandZoomIn); return;
    case kCommandHeaderFooter:
    case kCommandCloseHeaderFooter: FlipHeaderFooterEditing(doc); return;
    case kCommandSameAsPrevious: FlipSameAsPrevious(doc); return;
    case kHyperBoxExpandAll:
    case kHyperBoxCollapseAll: (void)RunHyperBoxMenuCommand(id); return;
    case kCommandShowDocumentText:
      // The flag says that the text is hidden, the command that it is shown, so the check mark
      // reads it inverted.
      doc.Flags().Set(TDocFlag::HideDocumentText, !doc.Flags().Test(TDocFlag::HideDocumentText));
      doc.Layout().Paint(doc, nullptr);
      return;
    case kCommandSwitchHeaderFooter: (void)SwitchHeaderAndFooter(doc); return;
    case kCommandPreviousHeaderFooter:
    case kCommandNextHeaderFooter: (void)ShowAdjacentHeaderFooter(doc, id == kCommandNextHeaderFooter); return;
    case kCommandShowMoreSelections: ScrollToNextSelectedPart(doc); return;
    case kCommandWhiteSpace: FlipWhiteSpace(); return;
    case kCommandSpotlight:
    // Closing is the same toggle and relies on IsDocumentCommandEnabled refusing it while
    // Spotlight is off.
    case kCommandCloseSpotlight: FlipSpotlight(doc); return;
    case kCommandSplit:
    case kCommandCloseSplit: ToggleSplitView(doc); return;
    case kCommandSwapPanes: FlipSplitView(doc); return;
    case kCommandSplitSettings: (void)ViewCommandHooks().ActivateBandCommand(kCommandSplitSettings); return;
    case kCommandSplitHorizontally:
    case kCommandSplitVertically: SetSplitDirection(doc, id == kCommandSplitVertically); return;
    case kCommandDimInactivePane:
      FlipFlag(kFlagDimInactivePane);
      ApplyViewOptions(&doc);
      ShellServices().RefreshAllDocumentWindows();
      return;
    case kCommandFollowLinksIntoPane:
      FlipFlag(kFlagFollowLinksIntoPane);
      // No window refresh here, unlike dimming, because this option changes where links open and
      // not what is drawn.
      ApplyViewOptions(&doc);
      return;
    case kCommandSwitchPane: ActivateOtherPane(doc, TKeepSelection::No); return;
    default: break;
  }
  if (IsZoomPreset(id)) {
    const TZoomParameter zoom = ZoomPreset(id);
    // The presets take the same path as other zoom changes. The parameter is a local, so its
    // address is good only during the call.
    ExecuteVarCommand(kCommandZoom, &zoom);
  } else if (IsViewMode(id)) {
    SetViewMode(doc, id);
  }
}

uint8_t Checked(bool on) { return on ? 1 : 0; }

std::optional<uint8_t> ProgramCheckState(int32_t id) {
  // An empty result passes the question on to the document; an id answered here gets its mark even
  // when no document is open.
  const TViewOptions& view = View();
  switch (id) {
    case kCommandFullScreen: return Checked(ViewCommandHooks().IsFullScreen());
    case kCommandZoridaVuro: return Checked(EditCommandHooks().IsZoridaVuroShown());
    case kCommandHoverPreviews: return Checked(HasFlag(kFlagHoverPreviews));
    case kCommandStatusBar: return Checked(ViewControlSet(CommandTargetDoc()).statusBar != 0);
    case kCommandStatusBarMaximumWidth: return Checked(HasFlag(kFlagStatusBarMaximumWidth));
    case kCommandDocumentBar: return Checked(DocumentBarShown());
    case kCommandControlBoard: return Checked(view.controlBoardShown);
    // The mark is the inverse of the flag, so this case has to come before the range test below,
    // which would report the flag as it is.
    case kCommandVerticalButtons: return Checked(!HasFlag(kFlagButtonsSideBySide));
    case kCommandAutoColorMode: return Checked(ViewCommandHooks().ColorMode().followsSystem);
    default: break;
  }
  if (IsIn(id, kCommandLightColorMode, kCommandCustomColorMode)) {
    const TColorModeChoice choice = ViewCommandHooks().ColorMode();
    // While the desktop is followed, the automatic command alone carries a mark, whichever mode is
    // in use.
    return Checked(!choice.followsSystem && choice.mode == id - kCommandLightColorMode);
  }
  if (IsIn(id, kCommandHideToolbars, kCommandAutohideToolbars)) return Checked(ToolbarState() == id - kCommandHideToolbars);
  if (IsIn(id, kCommandBandTop, kCommandBandRight)) return Checked(view.toolbars[2] == id - kCommandBandTop);
  if (id == kCommandToolBands || id == kCommandClassicToolbars) return Checked(view.toolbars[1] == id - kCommandToolBands);
  if (IsIn(id, kCommandDocumentBarEmbedded, kCommandDocumentBarRight))
    return Checked(DocumentBarPosition() == id - kCommandDocumentBarEmbedded);
  if (IsIn(id, kCommandFileExtensions, kCommandBarMaximumWidth)) return Checked(HasFlag(DocumentBarFlag(id)));
  if (IsIn(id, kCommandBoardLeft, kCommandBoardsLeftAndRight)) return Checked(view.controlBoardLayout == id - kCommandBoardLeft);
  if (IsFirstBoardPanel(id)) {
    const uint32_t bit = 1u << (id - kCommandFirstBoardPanel);
    // A panel is on the first board when it is neither hidden nor moved to the second. For panel 2
    // the bit is 4; with secondBoardPages at 4 the first board's entry is unmarked and the
    // second's is marked.
    return Checked((view.hiddenPages & bit) == 0 && (view.secondBoardPages & bit) == 0);
  }
  if (IsSecondBoardPanel(id)) return Checked((view.secondBoardPages & (1u << (id - kCommandSecondBoardPanel))) != 0);
  if (IsIn(id, kCommandMapLevelsFirst, kCommandMapLevelsAll)) return Checked(view.documentMapLevels == id - kCommandMapLevelsFirst);
  return std::nullopt;
}

uint8_t DocumentCheckState(TDoc& doc, int32_t id) {
  const TDocView& view = doc.View();
  const TControlSet& set = ViewControlSet(&doc);
  switch (id) {
    case kCommandSpecialSymbols: return Checked(SpecialSymbolsShown());
    case kCommandMarginBorders: return Checked(PageViewOptions().Has(TPageViewOptions::kMarginBorders));
    // The mark means that the space is hidden.
    case kCommandWhiteSpace: return Checked(PageViewOptions().Has(TPageViewOptions::kHideSpaceBetweenPages));
    case kCommandHorizontalRuler: return Checked(set.horizontalRuler != 0);
    case kCommandVerticalRuler: return Checked(set.verticalRuler != 0);
    case kCommandHorizontalScrollBar: return Checked((set.scrollBars & 1) != 0);
    case kCommandVerticalScrollBar: return Checked((set.scrollBars & 2) != 0);
    case kCommandHeaderFooter: return Checked(IsEditingHeaderFooter(doc));
    // Outside header and footer editing there is no current header to ask about, so the first test
    // guards the second.
    case kCommandSameAsPrevious: return Checked(IsEditingHeaderFooter(doc) && IsSameAsPrevious(doc));
    case kCommandShowDocumentText: return Checked(!doc.Flags().Test(TDocFlag::HideDocumentText));
    case kCommandSpotlight: return Checked(view.spotlight);
    case kCommandSplit: return Checked(doc.Navigation().split.on);
    case kCommandSplitHorizontally: return Checked(!doc.Navigation().split.sideBySide);
    case kCommandSplitVertically: return Checked(doc.Navigation().split.sideBySide);
    case kCommandDimInactivePane: return Checked(HasFlag(kFlagDimInactivePane));
    case kCommandFollowLinksIntoPane: return Checked(HasFlag(kFlagFollowLinksIntoPane));
    default: break;
  }
  if (IsViewMode(id)) return Checked(view.ViewMode() == ViewModeOf(id));
  // Ids that no test recognizes show no mark.
  if (!IsZoomPreset(id)) return 0;
  const TZoomParameter preset = ZoomPreset(id);
  if (view.ZoomMode() != preset.mode) return 0;
  // A fitting preset is marked whenever its mode is on, the fixed one just at exactly 100: a fixed
  // zoom of 120 marks nothing.
  return Checked(preset.mode != TZoomMode::Fixed || view.Zoom() == preset.percent);
}

// Stateless adapter between the command dispatcher and the functions below. It drops the execution
// parameter and reports that no check state depends on the formats passed in.
class TViewCommandRange final : public TCommandRange {
 public:
  bool IsEnabled(int32_t id) override { return IsViewCommandEnabled(id); }
  void Execute(int32_t id, const void*) override { ExecuteViewCommand(id); }
  uint8_t GetCheckState(int32_t id, const TCheckFormats&) override { return GetViewCommandCheckState(id); }
  bool ChecksFormats(int32_t) const override { return false; }
};

}  // namespace

// Returns a reference into the stored options, so writing through it changes them. Print preview
// has a set of its own; null counts as not being in preview.
TControlSet& ViewControlSet(const TDoc* doc) {
  return doc != nullptr && doc->View().PrintPreview() ? PreviewOptions().controls : ViewOptions().controls;
}

// Copies the stored options into the live ones without repainting, so callers refresh the windows
// themselves. The document decides only which control set is used, and the result then applies to
// all windows.
void ApplyViewOptions(const TDoc* doc) {
  const uint32_t flags = View().flags;
  TNavigationOptions& navigation = NavigationOptions();
  navigation.dimInactivePane = (flags & kFlagDimInactivePane) != 0;
  navigation.followLinksIntoOtherPane = (flags & kFlagFollowLinksIntoPane) != 0;
  navigation.panesSideBySide = (flags & kViewFlagSplitSideBySide) != 0;
  const auto spotlight = static_cast<uint16_t>(View().spotlight);
  navigation.spotlightParagraphs = (spotlight & spotlight_flags::kParagraph) != 0;
  DocumentOptions().centerSpotlight = (spotlight & spotlight_flags::kCenter) != 0;
  SpotlightOptions().flags = spotlight;
  SpotlightOptions().bandHeight = View().spotlightHeight;
  TDocFormOptions& window = DocFormOptions();
  // Just the two known bits are kept, so stray stored bits do not reach the enum.
  window.scrollBars = static_cast<TScrollBarMode>(ViewControlSet(doc).scrollBars & 3);
  window.fullScreen = ViewCommandHooks().IsFullScreen();
  // Despite the field's name, a set bit in fullScreenHidden means that the part stays visible, the
  // same reading as in FullScreenShows.
  window.fullScreenHidesScrollBars = (View().fullScreenHidden & static_cast<int32_t>(TFullScreenPart::ScrollBars)) == 0;
  window.horizontalRuler = ViewControlSet(doc).horizontalRuler != 0;
  window.verticalRuler = ViewControlSet(doc).verticalRuler != 0;
  window.fullScreenHidesRulers = (View().fullScreenHidden & static_cast<int32_t>(TFullScreenPart::Rulers)) == 0;
}

void ApplyStoredViewFlags() {
  // The whole word is copied because page painting uses the same bit positions; the special
  // symbols are kept elsewhere and have to be set separately.
  PageViewOptions().flags = View().flags;
  SetSpecialSymbolsShown(HasFlag(kFlagSpecialSymbols));
}

void FlipPaintedViewFlag(uint32_t flag) {
  PageViewOptions().flags ^= flag;
  // The stored bit follows the painted one instead of being flipped itself, so the two agree
  // afterwards even if they differed before.
  SetFlag(flag, PageViewOptions().Has(flag));
}

// Outside full screen all parts count as shown; the stored bits matter only within it.
bool FullScreenShows(TFullScreenPart part) {
  return !ViewCommandHooks().IsFullScreen() || (View().fullScreenHidden & static_cast<int32_t>(part)) != 0;
}

bool HoverPreviewsOn() { return HasFlag(kFlagHoverPreviews); }

bool IsViewCommandEnabled(int32_t id) {
  // The order decides which reason is given: a dialog not yet installed comes first, then the
  // document map, then the program-wide ids, and the missing document last.
  if (IsNotBuilt(id)) return RefuseCommand(TWhyDisabled::NotBuilt);
  if (IsDocMapCommand(id)) return IsDocMapCommandEnabled(id);
  if (const std::optional<bool> enabled = IsProgramCommandEnabled(id)) return *enabled;
  if (id == kCommandSpotlightSettings) return true;
  TDoc* doc = CommandTargetDoc();
  if (!doc) return RefuseCommand(kWhyNoDocument);
  return IsDocumentCommandEnabled(*doc, id);
}

void ExecuteViewCommand(int32_t id) {
  if (IsNotBuilt(id)) return;
  // The three dialog commands return early and so skip the interface update at the end.
  if (id == kCommandCustomizeColorModes) return OpenOptionsDialog(kOptionsColorsPage);
  if (id == kCommandSpotlightSettings) return ChangeSpotlightSettings();
  if (id == kCommandZoomDialog) {
    if (TDoc* doc = CommandTargetDoc()) SmallDialogs().zoom(*doc);
    return;
  }
  // The document map ids are taken out first, in the same order as in the enabled test, so both
  // functions agree on who owns an id.
  if (IsDocMapCommand(id)) {
    ExecuteDocMapCommand(id);
  } else if (IsProgramCommand(id)) {
    RunProgramCommand(id);
  } else if (TDoc* doc = CommandTargetDoc()) {
    RunDocumentCommand(*doc, id);
  } else {
    return;
  }
  // Reached only after a command was handed on, so that buttons and check marks show the new state
  // at once.
  DocShell().UpdateUserInterfaceNow();
}

uint8_t GetViewCommandCheckState(int32_t id) {
  // Program-wide marks come first; without a document the remaining ids are unmarked.
  if (const std::optional<uint8_t> state = ProgramCheckState(id)) return *state;
  TDoc* doc = CommandTargetDoc();
  return doc ? DocumentCheckState(*doc, id) : 0;
}

void SetSpotlightSettingsDialog(TSpotlightSettingsDialog dialog) { SpotlightSettingsDialog() = std::move(dialog); }

void InstallViewCommands() {
  // Static because the address is registered and has to stay good after this function returns;
  // calling it again registers the same object.
  static TViewCommandRange range;
  SetCommandRange(TCommandRangeKind::View, &range);
}
