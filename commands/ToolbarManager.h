#pragma once
// TToolbarManager: the program's one owner of the two toolbar layouts (the tool bands' and the
// classic toolbars'), which it lends to the command bars as the layout of the style in use, and
// of the drop-down menus behind the bars' arrow buttons.

#include <cstdint>
#include <functional>

#include "commands/ToolbarDropDowns.h"
#include "commands/ToolbarSettings.h"
#include "platform/HookRegistry.h"

class QMenu;
class TSettingsStorage;

class TToolbarManager final : public TBarLayout {
 public:
  // Both layouts reset; the manager becomes the bars' layout.
  TToolbarManager();
  ~TToolbarManager() override;
  TToolbarManager(const TToolbarManager&) = delete;
  TToolbarManager& operator=(const TToolbarManager&) = delete;

  TToolbarSettings ToolBands{TToolbarKind::ToolBands};
  TToolbarSettings Classic{TToolbarKind::Classic};
  // The layout of the toolbar style in use.
  TToolbarSettings& CurrentSettings();
  const TToolbarSettings& CurrentSettings() const;

  TToolbarDropDowns DropDowns;

  // "General" "Toolbars" and "ToolbarsClassic".
  void Load(TSettingsStorage& store);
  void Save(TSettingsStorage& store) const;

  // The bars read the current layout.
  bool ClassicToolbars() const override { return CurrentSettings().ClassicToolbars(); }
  uint8_t IconBrightness() const override { return CurrentSettings().IconBrightness(); }
  int CommandRows() const override { return CurrentSettings().CommandRows(); }
  bool CompactSpacing() const override { return CurrentSettings().CompactSpacing(); }
  TBarButtonSize ButtonSize() const override { return CurrentSettings().ButtonSize(); }
  bool ToolbarNames() const override { return CurrentSettings().ToolbarNames(); }
  TTooltipMode TooltipMode() const override { return CurrentSettings().TooltipMode(); }
  uint32_t DisabledBars() const override { return CurrentSettings().DisabledBars(); }
  std::vector<int32_t> CommandList(int bar) const override { return CurrentSettings().CommandList(bar); }
  int BandWidth(int bar) const override { return CurrentSettings().BandWidth(bar); }
  int SideBandWidth() const override { return CurrentSettings().SideBandWidth(); }
  int SideBandRows(int bar) const override { return CurrentSettings().SideBandRows(bar); }
  int ComboWidth(int bar, int32_t command) const override { return CurrentSettings().ComboWidth(bar, command); }

 private:
  const TBarLayout* m_previousLayout;
};

// The manager, made on first use.
TToolbarManager& ToolbarManager();

// What applying a layout does to the main window; the shell installs it at start-up.
struct TToolbarApplyHooks {
  // Frozen drawing, the toolbar images, the Control Boards, the document windows, the cached
  // bars of the tool windows; the bands are rebuilt and the interface refreshed.
  TRequiredHook<void()> applyToMainWindow{"TToolbarApplyHooks.applyToMainWindow"};
};
TToolbarApplyHooks& ToolbarApplyHooks();

// Brings the interface in line with the current layout after any change.
void ApplyToolbarSettings();
