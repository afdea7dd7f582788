#pragma once
// TToolbarSettings: one toolbar layout (the tool bands' or the classic toolbars'), what the
// command bars are built from, and its stored form: a binary settings value of tagged records.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "controls/BarLayout.h"

class TSettingsStorage;

enum class TToolbarKind : uint8_t { ToolBands = 0, Classic = 1 };

// The width of one combo box on one band.
struct TComboWidthRecord {
  int32_t bandId = 0;
  int32_t command = 0;
  int32_t width = 0;
  bool operator==(const TComboWidthRecord&) const = default;
};

class TToolbarSettings final : public TBarLayout {
 public:
  explicit TToolbarSettings(TToolbarKind kind);

  TToolbarKind Kind;
  // Loaded from a non-empty stored value or changed since the last reset: only then written.
  bool Changed = false;
  bool CustomizeContextToolbars = false;
  uint8_t Brightness = 1;  // 0 to 4
  uint8_t Rows = 3;        // 1 to 5, on the top band
  bool Compact = true;
  TBarButtonSize Size = TBarButtonSize::Small;
  // Band indexes whose toolbar is off.
  std::vector<int> DisabledBands;
  bool Names = true;
  TTooltipMode Tooltips = TTooltipMode::Advanced;
  bool Previews = true;
  // By band index; 0 is the default.
  std::array<int32_t, kBarCount> BandWidths{};
  std::array<int32_t, kBarCount> SideRows{};
  std::array<std::optional<std::vector<int32_t>>, kBarCount> BandLists;
  // Read from old stored layouts and never written again.
  uint32_t LegacyColor = 0xFFFFFF;
  int32_t SideWidth = 0;
  std::vector<TComboWidthRecord> ComboWidths;

  // Every field to its default.
  void Reset();
  // Parses a stored value into a layout that was just reset; damage never fails.
  void LoadFromBytes(std::span<const uint8_t> bytes);
  // The stored form of the layout.
  [[nodiscard]] std::vector<uint8_t> SaveToBytes() const;
  void LoadFromSettings(TSettingsStorage& store, std::string_view name);
  // Writes the value only when the layout is changed.
  void SaveToSettings(TSettingsStorage& store, std::string_view name) const;
  // A copy of the other layout except its legacy colour.
  void Assign(const TToolbarSettings& other);

  bool IsBandDisabled(int band) const;
  void SetBandDisabled(int band, bool disabled);
  // The band's commands: its stored list, else its default list (the classic list for the
  // classic toolbar).
  std::vector<int32_t> BandCommands(int band) const;
  std::vector<int32_t> DefaultBandCommands(int band) const;
  int DefaultBandWidth(int band) const;
  int GetToolbarBandWidth(int band) const;
  int GetToolbarBandMinWidth(int band) const;
  int GetSideBandWidth() const;
  int GetSideBandRows(int band) const;
  int GetComboWidth(int band, int32_t command) const;
  // A width of 0 or less forgets the box's width.
  void SetComboWidth(int band, int32_t command, int width);

  // The command bars' view of the layout.
  bool ClassicToolbars() const override { return Kind == TToolbarKind::Classic; }
  uint8_t IconBrightness() const override { return Brightness; }
  int CommandRows() const override { return Rows; }
  bool CompactSpacing() const override { return Compact; }
  TBarButtonSize ButtonSize() const override { return Size; }
  bool ToolbarNames() const override { return Names; }
  TTooltipMode TooltipMode() const override { return Tooltips; }
  uint32_t DisabledBars() const override;
  std::vector<int32_t> CommandList(int bar) const override;
  int BandWidth(int bar) const override { return GetToolbarBandWidth(bar); }
  int SideBandWidth() const override { return GetSideBandWidth(); }
  int SideBandRows(int bar) const override { return GetSideBandRows(bar); }
  int ComboWidth(int bar, int32_t command) const override { return GetComboWidth(bar, command); }
};

// The band id a layout stores for a band index, and back (-1 for an id of no band).
int32_t BandIdOfBand(int band);
int BandOfBandId(int32_t bandId);
