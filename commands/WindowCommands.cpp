/*
 * Arranges, minimises, restores and activates the document windows and pairs two documents side by
 * side. A single static range object answers whether a command is enabled, executes it and reports
 * its check mark; it reaches the main window through the installed hooks, or through the null
 * hooks while none are installed. Minimize All records windows with their earlier states in
 * m_minimized and Undo Minimize All uses that list up, so the two depend on each other. The
 * side-by-side commands keep no state in the range: the pair and its on/off state come from the
 * hooks, the layout from the general option flags.
 */
#include "commands/WindowCommands.h"

#include <QPointer>
#include <QWidget>
#include <algorithm>
#include <utility>

#include "base/ProgramOptions.h"
#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/CommandHooks.h"
#include "commands/DynamicMenus.h"
#include "platform/HookSlot.h"
#include "platform/ui/MdiArea.h"

namespace {

using platform::ui::TMdiChildState;

// Why-disabled codes of the window commands.
constexpr auto kWhyAllWindowsMinimized = static_cast<TWhyDisabled>(80);
constexpr auto kWhyNoWindowsMinimizedByCommand = static_cast<TWhyDisabled>(81);
constexpr auto kWhyNoDocumentAtNumber = static_cast<TWhyDisabled>(101);
constexpr auto kWhyFewerThanTwoDocuments = static_cast<TWhyDisabled>(27);

// A local static is constructed at the first call, so the slot is ready whatever the order in
// which static objects of other files are initialised.
THookSlot<TWindowCommandHooks, TNullWindowCommandHooks>& Slot() {
  static THookSlot<TWindowCommandHooks, TNullWindowCommandHooks> slot{"TWindowCommandHooks"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(Slot);

TWindowCommandHooks& Hooks() { return Slot().Get(); }

// A window that Minimize All minimised, with the state it had before.
struct TMinimizedWindow {
  // QPointer turns null when the widget is destroyed, so a window closed after Minimize All is
  // noticed instead of leaving a dangling pointer.
  QPointer<QWidget> window;
  // Never Minimized, since MinimizeAll skips windows that are already in that state.
  TMdiChildState kept;
};

class TWindowCommandRange : public TCommandRange {
 public:
  // Without a document window or an area the answer is no for each id, and no why-disabled code is
  // set. Further down the code is set just before the refusal it explains.
  bool IsEnabled(int32_t id) override {
    const std::vector<QWidget*> windows = Hooks().DocumentWindows();
    platform::ui::TMdiArea* area = Hooks().MdiArea();
    if (windows.empty() || !area) return false;
    switch (id) {
      case kCmdMinimizeAll:
        if (std::any_of(windows.begin(), windows.end(),
                        [area](QWidget* w) { return area->State(w) != TMdiChildState::Minimized; }))
          return true;
        CommandManager().SetWhyDisabled(kWhyAllWindowsMinimized);
        return false;
      case kCmdUndoMinimizeAll:
        // Closed windows go first; a list holding nothing else would keep the command enabled with
        // no window to restore.
        DropClosedWindows();
        if (!m_minimized.empty()) return true;
        CommandManager().SetWhyDisabled(kWhyNoWindowsMinimizedByCommand);
        return false;
      case kCmdWindowNormal:
      case kCmdWindowMinimized:
      case kCmdWindowMaximized: {
        // Disabled when the active child already has the state the command would set, and when no
        // child is active.
        QWidget* active = area->ActiveChild();
        return active && area->State(active) != StateOf(id);
      }
      case kCmdViewSideBySide:
        if (windows.size() >= 2) return true;
        CommandManager().SetWhyDisabled(kWhyFewerThanTwoDocuments);
        return false;
      default:
        break;
    }
    if (id >= kCmdActivateDocumentFirst && id <= kCmdActivateDocumentLast) {
      // The position is the distance from the first id: 90107 means position 2 and needs at least
      // three windows.
      if (static_cast<size_t>(id - kCmdActivateDocumentFirst) < windows.size()) return true;
      CommandManager().SetWhyDisabled(kWhyNoDocumentAtNumber);
      return false;
    }
    // Ids without a case above, such as cascade and tile, need no more than one document window
    // and an area.
    return true;
  }

  void Execute(int32_t id, const void* /*parameter*/) override {
    platform::ui::TMdiArea* area = Hooks().MdiArea();
    if (!area) return;
    switch (id) {
      case kCmdCascadeWindows:
        area->Cascade();
        Hooks().RequestSideBySideActivation();
        return;
      case kCmdTileHorizontal:
        area->TileHorizontal();
        Hooks().RequestSideBySideActivation();
        return;
      case kCmdTileVertical:
        area->TileVertical();
        Hooks().RequestSideBySideActivation();
        return;
      case kCmdMinimizeAll: MinimizeAll(*area); return;
      case kCmdUndoMinimizeAll: UndoMinimizeAll(*area); return;
      case kCmdWindowNormal:
      case kCmdWindowMinimized:
      case kCmdWindowMaximized:
        if (QWidget* active = area->ActiveChild()) area->SetState(active, StateOf(id));
        return;
      case kCmdActivateOtherDocument: ActivateOtherDocument(); return;
      case kCmdViewSideBySide: ToggleSideBySide(); return;
      case kCmdSynchronizedScrolling:
        // The bit is flipped before the offset is kept, and the offset is kept on switching off as
        // well as on.
        GeneralOptions().flags ^= kGeneralFlagSynchronizedScrolling;
        Hooks().KeepSideBySideScrollOffset();
        ShellServices().InvalidateUserInterface();
        return;
      case kCmdSideBySideOneAboveTheOther:
      case kCmdSideBySideNextToEachOther:
        if (id == kCmdSideBySideOneAboveTheOther)
          GeneralOptions().flags |= kGeneralFlagSideBySideStacked;
        else
          GeneralOptions().flags &= ~kGeneralFlagSideBySideStacked;
        // The flag is stored first, then the present pair is started again. With no pair only the
        // option changes.
        RestoreSideBySide();
        return;
      case kCmdRestoreSideBySide: RestoreSideBySide(); return;
      case kCmdSwapSideBySideWindows: Hooks().SwapSideBySideWindows(); return;
      case kCmdCloseSideBySide:
        // The toggle would start a pair if the view were off, so closing asks first.
        if (Hooks().SideBySideOn()) ToggleSideBySide();
        return;
      default:
        break;
    }
    if (id >= kCmdActivateDocumentFirst && id <= kCmdActivateDocumentLast)
      Hooks().ActivateDocumentAt(static_cast<size_t>(id - kCmdActivateDocumentFirst));
  }

  uint8_t GetCheckState(int32_t id, const TCheckFormats& /*formats*/) override {
    const bool stacked = (GeneralOptions().flags & kGeneralFlagSideBySideStacked) != 0;
    switch (id) {
      case kCmdViewSideBySide: return Hooks().SideBySideOn() ? 1 : 0;
      case kCmdSynchronizedScrolling: return (GeneralOptions().flags & kGeneralFlagSynchronizedScrolling) ? 1 : 0;
      case kCmdSideBySideOneAboveTheOther: return stacked ? 1 : 0;
      case kCmdSideBySideNextToEachOther: return stacked ? 0 : 1;
      default: return 0;
    }
  }

 private:
  // Relies on the three state ids being consecutive and in the order of TMdiChildState: 90160
  // gives value 0, 90161 gives 1, 90162 gives 2. Other ids must not be passed.
  static TMdiChildState StateOf(int32_t id) { return static_cast<TMdiChildState>(id - kCmdWindowNormal); }

  static void ActivateOtherDocument() {
    // The null second argument leaves no document out of the list, so the active one is offered
    // too.
    if (TDoc* chosen = Hooks().ChooseOpenDocument(kActivateWindowCaption, nullptr, kActivateWindowHelpTopic))
      Hooks().ActivateDocument(*chosen);
  }

  // Ends the view when it is on; otherwise pairs the target with the other document, or with the
  // one the user chooses when more are open.
  static void ToggleSideBySide() {
    if (Hooks().SideBySideOn()) {
      Hooks().StartSideBySide(nullptr, nullptr);
      return;
    }
    TDoc* target = CommandTargetDoc();
    const std::vector<TDoc*> documents = Hooks().Documents();
    if (!target || documents.size() < 2) return;
    TDoc* partner = nullptr;
    if (documents.size() == 2) {
      // With exactly two documents the partner is the one that is not the target, and no dialog is
      // needed.
      partner = documents[0] == target ? documents[1] : documents[0];
    } else {
      // The call is made for the help topic alone; its result is dropped, and the topic stays 0
      // unless the call sets it.
      int32_t helpTopic = 0;
      (void)CommandManager().GetExtHint(kCmdViewSideBySide, helpTopic);
      partner = Hooks().ChooseOpenDocument(kSideBySidePartnerCaption, target, helpTopic);
    }
    if (partner && partner != target) Hooks().StartSideBySide(target, partner);
  }

  static void RestoreSideBySide() {
    // The pair is handed back to the hooks as it is. Two nulls would mean ending the view, hence
    // the test of both before the call.
    const auto [first, second] = Hooks().SideBySidePair();
    if (first && second) Hooks().StartSideBySide(first, second);
  }

  void DropClosedWindows() {
    std::erase_if(m_minimized, [](const TMinimizedWindow& m) { return m.window.isNull(); });
  }

  void MinimizeAll(platform::ui::TMdiArea& area) {
    bool any = false;
    // Two passes over one snapshot: the states are all recorded before a window is changed, so a
    // side effect of minimising one window on another cannot falsify a kept state.
    std::vector<QWidget*> windows = Hooks().DocumentWindows();
    for (QWidget* window : windows) {
      const TMdiChildState state = area.State(window);
      // A window the user minimised is not recorded, so Undo Minimize All leaves it minimised.
      if (state == TMdiChildState::Minimized) continue;
      // A window minimised twice keeps the state it had before the first time.
      const auto marked = std::find_if(m_minimized.begin(), m_minimized.end(),
                                       [window](const TMinimizedWindow& m) { return m.window == window; });
      // Entries of closed windows hold null and cannot match a new window that happens to get the
      // same address.
      if (marked == m_minimized.end()) m_minimized.push_back({window, state});
      any = true;
    }
    for (QWidget* window : windows) area.SetState(window, TMdiChildState::Minimized);
    if (any) ShellServices().InvalidateUserInterface();
  }

  void UndoMinimizeAll(platform::ui::TMdiArea& area) {
    DropClosedWindows();
    // Taking the list leaves m_minimized empty before the first state changes, so a second undo
    // has nothing to restore.
    std::vector<TMinimizedWindow> restore = std::exchange(m_minimized, {});
    // Maximised last, so that restoring a normal window does not end the maximised one.
    std::stable_partition(restore.begin(), restore.end(),
                          [](const TMinimizedWindow& m) { return m.kept != TMdiChildState::Maximized; });
    bool any = false;
    // Kept states maximised, normal, normal arrive here as normal, normal, maximised; the stable
    // partition keeps the order within each group.
    for (const TMinimizedWindow& m : restore) {
      if (area.State(m.window) == m.kept) continue;
      area.SetState(m.window, m.kept);
      any = true;
    }
    if (any) ShellServices().InvalidateUserInterface();
  }

  // Grows over several Minimize All runs until an undo empties it; entries of closed windows are
  // dropped when the undo command is queried or run.
  std::vector<TMinimizedWindow> m_minimized;
};

}  // namespace

TWindowCommandHooks* SetWindowCommandHooks(TWindowCommandHooks* hooks) { return Slot().Install(hooks); }

void InstallWindowCommands() {
  // Static because the command manager is given its address and the range must outlive this call.
  static TWindowCommandRange range;
  SetCommandRange(TCommandRangeKind::Window, &range);
}

TWindowCommandHooks& WindowCommandHooks() { return Hooks(); }
