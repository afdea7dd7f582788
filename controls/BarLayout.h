#pragma once
// The toolbar layout the command bars are built from: which commands each of the 32 bars holds,
// the bars' widths and rows, the button size and spacing, the icon brightness, the toolbar
// names and the tooltip mode. The toolbar manager's stored layouts install themselves here.

#include <cstdint>
#include <vector>

#include "controls/CommandBarMetrics.h"

constexpr int kBarCount = 32;
// Pseudo entries of command lists.
constexpr int32_t kListEnd = 0;
constexpr int32_t kListBlank = -1;
constexpr int32_t kListNewRow = -2;
constexpr int32_t kSeparatorCommand = 150100;
constexpr int32_t kRowBreakCommand = 150101;

enum class TTooltipMode : uint8_t { Brief = 0, Advanced = 1, BriefThenAdvanced = 2 };

class TBarLayout {
 public:
  virtual ~TBarLayout() = default;
  virtual bool ClassicToolbars() const = 0;
  virtual uint8_t IconBrightness() const = 0;  // 0 to 4
  virtual int CommandRows() const = 0;         // rows of every bar on the top band
  virtual bool CompactSpacing() const = 0;
  virtual TBarButtonSize ButtonSize() const = 0;
  virtual bool ToolbarNames() const = 0;
  virtual TTooltipMode TooltipMode() const = 0;
  // The bars the user switched off (bit per bar).
  virtual uint32_t DisabledBars() const = 0;
  // The bar's commands, ending with kListEnd.
  virtual std::vector<int32_t> CommandList(int bar) const = 0;
  // The bar's width on the top band, in screen pixels.
  virtual int BandWidth(int bar) const = 0;
  // The common width of bars on a side band, and each bar's rows there.
  virtual int SideBandWidth() const = 0;
  virtual int SideBandRows(int bar) const = 0;
  // The width of a bar's combo box for the command, in screen pixels.
  virtual int ComboWidth(int bar, int32_t command) const = 0;
};

// The layout in use: the toolbar manager installs its layouts at start-up, before any bar is made.
const TBarLayout& BarLayout();
// Installs the layout (null: none) and returns the previous one.
const TBarLayout* SetBarLayout(const TBarLayout* layout);

// The bars with a fixed role.
constexpr int kClassicBar = 7;  // the one bar of the classic toolbars
constexpr int kHelpBar = 30;
constexpr int kDocumentBar = 31;

// The built-in defaults of the layouts.
// The bar's commands (the one classic toolbar's when asked), without the end mark.
std::vector<int32_t> DefaultBarCommands(int bar, bool classic);
// The bar's width on the top band, in screen pixels; the classic toolbar's is made of the
// command bar's metrics.
int DefaultBandWidth(int bar, bool classic, bool compactSpacing, TBarButtonSize size);
int DefaultSideBandWidth(bool compactSpacing, TBarButtonSize size);
int DefaultSideBandRows(int bar);
// The tool bands' button size for the screen: Normal on a screen wider than 1300 pixels at 96 dpi.
TBarButtonSize DefaultToolBandButtonSize();
// The default width of a combo box on a bar, in screen pixels; 0 for a command without one.
int DefaultComboWidth(int32_t command, bool compactSpacing, TBarButtonSize size);
// The commands shown as combo boxes.
bool IsComboBoxCommand(int32_t command);
// The commands whose button has a drop-down arrow part.
bool IsDropDownCommand(int32_t command);
