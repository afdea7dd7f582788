/*
 * Owns the one process-wide toolbar manager, carries its two layouts to and from the settings
 * store, and pushes the layout in use out to the command bars. The choice between the layouts is
 * read from the view options on each call, so switching the style needs no copying, just
 * ApplyToolbarSettings afterwards.
 */
#include "commands/ToolbarManager.h"

#include "base/ProgramOptions.h"
#include "base/SettingsStorage.h"
#include "controls/CommandBarMetrics.h"
#include "platform/HookSlot.h"

namespace {

constexpr std::string_view kToolBandsValue = "Toolbars";
constexpr std::string_view kClassicValue = "ToolbarsClassic";

}  // namespace

TToolbarManager::TToolbarManager()
    : m_previousLayout(SetBarLayout(this)) {}

TToolbarManager::~TToolbarManager() { SetBarLayout(m_previousLayout); }

TToolbarSettings& TToolbarManager::CurrentSettings() {
  // "View" "Toolbars": its second byte is the toolbar style.
  return ViewOptions().toolbars[1] != 0 ? Classic : ToolBands;
}

const TToolbarSettings& TToolbarManager::CurrentSettings() const {
  return ViewOptions().toolbars[1] != 0 ? Classic : ToolBands;
}

void TToolbarManager::Load(TSettingsStorage& store) {
  // Loading needs freshly reset layouts: a field without a stored record keeps its value, and a
  // band list already present would win over the stored one.
  ToolBands.Reset();
  Classic.Reset();
  ToolBands.LoadFromSettings(store, kToolBandsValue);
  Classic.LoadFromSettings(store, kClassicValue);
}

void TToolbarManager::Save(TSettingsStorage& store) const {
  ToolBands.SaveToSettings(store, kToolBandsValue);
  Classic.SaveToSettings(store, kClassicValue);
}

TToolbarManager& ToolbarManager() {
  static TToolbarManager manager;
  return manager;
}

TToolbarApplyHooks& ToolbarApplyHooks() {
  static TToolbarApplyHooks hooks;
  return hooks;
}
CORVANTA_REGISTER_HOOK_SLOT(ToolbarApplyHooks);

void ApplyToolbarSettings() {
  const TToolbarSettings& settings = ToolbarManager().CurrentSettings();
  // The metrics come first, since the main window's hook rebuilds the bands from them.
  SetCommandBarMetrics(settings.CompactSpacing(), settings.ButtonSize());
  if (ToolbarApplyHooks().applyToMainWindow) ToolbarApplyHooks().applyToMainWindow();
}
