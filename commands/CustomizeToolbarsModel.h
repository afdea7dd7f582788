#pragma once
// The state and rules of the Customize Toolbars dialog, apart from its widgets: while it is open
// every change goes straight into the current toolbar layout and is applied at once; Cancel puts
// back both layouts, the toolbar style and the document bar as they were at opening.

#include <cstdint>
#include <string>
#include <vector>

#include "commands/ToolbarSettings.h"

// A toolbar's enabled state in the dialog's list.
enum class TToolbarEnabled : uint8_t { Off = 0, On = 1, AlwaysOn = 2 };
TToolbarEnabled IsToolbarEnabled(int band);

struct TEnabledToolbarRow {
  int band = -1;
  std::string name;
  TToolbarEnabled state = TToolbarEnabled::Off;
  bool operator==(const TEnabledToolbarRow&) const = default;
};

class TCustomizeToolbarsModel {
 public:
  // Opening: the copies for Cancel are taken and the customizing mode begins.
  TCustomizeToolbarsModel();
  // An open model that was never closed cancels.
  ~TCustomizeToolbarsModel();
  TCustomizeToolbarsModel(const TCustomizeToolbarsModel&) = delete;
  TCustomizeToolbarsModel& operator=(const TCustomizeToolbarsModel&) = delete;

  // The toolbars offered for enabling, in list order.
  std::vector<TEnabledToolbarRow> Rows() const;
  // The band being customized: the selected row's when it is checked, else -1.
  int CustomizedBand() const;
  void SelectBand(int band);
  int SelectedBand() const { return m_selected; }

  // 0 tool bands, 1 classic toolbars.
  void SetToolbarStyle(bool classic);
  // A row's check box; the classic toolbar stays on.
  void SetRowChecked(int band, bool checked);
  void SetCustomizeContextToolbars(bool on);
  void SetButtonSize(TBarButtonSize size);
  // Rows 1 to 5; other values change nothing.
  void SetCommandRows(int rows);
  void SetIconBrightness(uint8_t brightness);
  // The "More Options" items 1500 to 1506.
  void MoreOption(int32_t item);
  bool MoreOptionChecked(int32_t item) const;
  // "Restore Default" is enabled while the layout is changed.
  bool CanRestoreDefault() const;
  // After the user said yes: the layout's defaults and the document bar as at opening.
  void RestoreDefault();

  // A bar on top dragged to the width, or a side band to its common width.
  void BandResized(int band, int width);
  void BandSizeReset(int band);
  void ComboResized(int band, int32_t command, int width);
  void ComboWidthReset(int band, int32_t command);
  void SetSideBandRows(int band, int rows);
  void ResetSideBandRows(int band);
  // The narrowest the band may be dragged: its widest item on top; at a side, the widest item of
  // every visible band, since they share one width.
  int LeastBandWidth(int band) const;

  // A drop on the band being customized: a command from the available list goes in at the
  // position (the band widened to its least width when needed); an item of the band moves there.
  // False when the drop changes nothing.
  bool DropFromList(int32_t command, int32_t position);
  bool MoveOnBand(int32_t source, int32_t position);
  // An item released off its bar: its command leaves the band.
  void RemoveFromBand(int32_t source);

  // The tool bands stand at a side of the window.
  bool SideBandsShown() const;
  // The commands of the category not yet on the band, then the separator and the row break.
  std::vector<int32_t> AvailableCommands(int category) const;

  // OK keeps the changes, Cancel restores; the customizing mode ends either way.
  void Close(bool accepted);
  bool IsOpen() const { return m_open; }

 private:
  TToolbarSettings& Layout() const;
  void Changed();
  // The band's stored list, made from its default list at its first change.
  std::vector<int32_t>& StoredList(int band);

  TToolbarSettings m_savedBands{TToolbarKind::ToolBands};
  TToolbarSettings m_savedClassic{TToolbarKind::Classic};
  uint8_t m_savedStyle = 0;
  uint8_t m_savedDocBarShown = 0;
  uint8_t m_savedDocBarPlace = 0;
  int m_selected = -1;
  bool m_open = true;
};
