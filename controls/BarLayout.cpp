/*
 * Holds the built-in toolbar tables and the slot through which the layout in use is installed and
 * fetched. The default functions look up a bar number or a command, pick one of six widths by
 * button size and spacing, and scale it from 96 dpi to the screen; the classic toolbar's width is
 * computed from the command bar metrics instead. They do not consult the installed layout, whereas
 * BarLayout() needs an earlier SetBarLayout.
 */
#include "controls/BarLayout.h"

#include <algorithm>
#include <cassert>
#include <array>
#include <initializer_list>

#include "platform/HookSlot.h"
#include "platform/Screen.h"

namespace {

// Widths on the top band at 96 dpi: Small, Small compact, Normal, Normal compact, Large, Large
// compact.
using TSixWidths = std::array<int, 6>;
// One row per bar, indexed by bar number like kSideRows and DefaultLists, so a bar's place must
// agree in all three. A row missing at the end would still compile and give a width of 0.
constexpr std::array<TSixWidths, kBarCount> kBandWidths = {{
    {138, 118, 153, 134, 171, 151}, {114, 98, 127, 111, 141, 125}, {146, 126, 163, 143, 181, 161},
    {138, 118, 153, 134, 171, 151}, {146, 126, 163, 143, 181, 161}, {70, 60, 78, 68, 86, 76},
    {82, 70, 91, 79, 101, 89},      {125, 125, 150, 150, 180, 180}, {125, 125, 150, 150, 180, 180},
    {125, 125, 150, 150, 180, 180}, {38, 32, 42, 36, 46, 40},       {70, 60, 78, 68, 86, 76},
    {70, 60, 78, 68, 86, 76},       {70, 60, 78, 68, 86, 76},       {38, 32, 42, 36, 46, 40},
    {102, 88, 114, 100, 126, 112},  {102, 88, 114, 100, 126, 112},  {102, 88, 114, 100, 126, 112},
    {70, 60, 78, 68, 86, 76},       {102, 88, 114, 100, 126, 112},  {70, 60, 78, 68, 86, 76},
    {38, 32, 42, 36, 46, 40},       {70, 60, 78, 68, 86, 76},       {70, 60, 78, 68, 86, 76},
    {70, 60, 78, 68, 86, 76},       {38, 32, 42, 36, 46, 40},       {38, 32, 42, 36, 46, 40},
    {38, 32, 42, 36, 46, 40},       {38, 32, 42, 36, 46, 40},       {38, 32, 42, 36, 46, 40},
    {50, 42, 55, 47, 61, 53},       {270, 270, 270, 270, 270, 270},
}};
constexpr std::array<int, kBarCount> kSideRows = {3, 3, 3, 3, 3, 2, 2, 1, 1, 1, 1, 2, 1, 1, 1, 2,
                                                  2, 2, 1, 2, 1, 1, 2, 2, 2, 1, 1, 1, 1, 1, 1, 2};
constexpr TSixWidths kSideBandWidths = {146, 126, 163, 143, 181, 161};

struct TComboDefault {
  int32_t command;
  TSixWidths widths;
};
// This table also decides what IsComboBoxCommand answers, so an entry added here turns its command
// into a combo box as well.
constexpr std::array<TComboDefault, 5> kComboWidths = {{
    {206100, {60, 54, 68, 62, 76, 70}},
    {209050, {128, 112, 143, 128, 161, 145}},
    {209150, {80, 80, 80, 80, 80, 80}},
    {212100, {88, 75, 103, 93, 116, 108}},
    {212200, {44, 42, 46, 42, 51, 45}},
}};

// Searched from front to back, so the order is free. The size must match the number of entries:
// unfilled places would be 0 and make kListEnd count as a drop-down command.
constexpr std::array<int32_t, 28> kDropDownCommands = {100,  120,  200,  300,  640,   850,   1260,  3360,  3485, 3960,
                                                       3540, 3560, 3580, 3600, 3620,  3740,  702,   704,   705,  12440,
                                                       15600, 15900, 9320, 9321, 9322, 12160, 100000, 101120};

const std::array<std::initializer_list<int32_t>, kBarCount>& DefaultLists() {
  // Built on the first call. The initializer lists only refer to arrays that live as long as this
  // static, and DefaultBarCommands copies them out. Bars 7, 8, 9 and 31 have no default commands.
  static const std::array<std::initializer_list<int32_t>, kBarCount> lists = {{
      {100, 120, 180, 1260, 200, 300, 240, 260, 290, 280, 125, 265, 12310, 123, 231, 230, 202, 220, 1311, 1312, 233, 160},
      {3840, 3860, 3640, 3420, 3340, 3360, 3200, 3740, 8050, 3920, 3500, 3680, 3925, 3745,
       5250, 4040, 3930, 3931, 3880, 3900, 4500, 6400, 3440, 3445, 3460, 3480, 3485},
      {212100, 212200, 12120, 12140, 12160, 12170, 704, 705, 702, 12180, 12200, 12380, 12400,
       12215, 12210, 12150, 12171, 12360, 12340, 12240, 12220, 12020, 12040, 12320, 12000},
      {209050, 9080, 9081, 9082, 9083, 9320, 9321, 9322, 9120, 9100, 9170, 9235, 9180,
       9200, 9220, 9300, 9270, 9271, 9272, 9310, 9020, 9040, 9260, 9285, 9000},
      {3580, 3540, 3560, 3620, 3600, 15600, 5050, 4540, 4531, 15900, 3520,
       4600, 5300, 5295, 5051, 5052, 3630, 5000, 3590, 15750, 5100, 3595},
      {6000, 7000, 6500, 7200, 6060, 6065, 6020, 8120, 90400, 90000, 90020, 90040, 8125, 8110},
      {800, 12440, 870, 850, 863, 600, 880, 890, 1200, 4120},
      {},
      {},
      {},
      {4546, 4547, 4548},
      {4541, 4545, 4550, 4555, 4560, 4565, 4561},
      {4601, 4650, 4640, 4645, 4620, 4655, 4630},
      {5330, 5334, 5332, 5333, 5331, 5335},
      {1313, 1314, 1316, 1315},
      {7400, 7401, 7350, 3570, 3571, 15700, 7340, 7300, 7410},
      {9560, 9562, 9564, 9370, 9371, 9380, 9340, 9341, 9535, 9530, 9531, 9532},
      {9561, 9563, 9565, 9372, 9373, 9381, 9342, 9343, 9536, 9350, 9351},
      {90405, 90401, 90402, 90403, 90406, 90407},
      {16000, 15950, 16100, 16170, 16110, 15940, 16180, 16111, 16150, 16156, 16155, 16190, 16112, 16160},
      {15001, 3700, 15045, 15046, 15049, 15047, 15092, 15093},
      {15110, 15115, 15120},
      {5074, 5075, 5080, 5085, 5058, 5063},
      {5074, 5076, 5081, 5086, 5057, 5064},
      {5074, 5059, 5080, 5085, 5081, 5086, 5062},
      {15640, 15641, 15642, 15643},
      {8121, 8122},
      {8126, 8127, 8128},
      {15130, 15131, 15132},
      {703, 291},
      {100000, 101120, 640},
      {},
  }};
  return lists;
}

// Unlike the lists per bar, this one carries separators (150100) and one row break (150101), so
// whoever reads it must expect these pseudo entries among the commands.
constexpr std::initializer_list<int32_t> kClassicList = {
    100,  120,  180,  300,  1260, 150100, 280,   290,    800,    150100, 3420,  3340,  3360,  702,    150100, 3840,
    3860, 150100, 3580, 4540, 15900, 15600, 150100, 6000, 100000, 150101, 209050, 212100, 212200, 150100, 12120, 12140,
    12160, 150100, 9080, 9081, 9082, 9083, 150100, 9321, 9320, 9120, 9100, 150100, 704, 705};

size_t SizeColumn(bool compact, TBarButtonSize size) {
  // Spacing alternates within each size: a size of value 1 gives column 2, or 3 when compact. Only
  // size values 0 to 2 stay within the six columns.
  return static_cast<size_t>(static_cast<int>(size) * 2 + (compact ? 1 : 0));
}

// The layout has no neutral form: bars are made only from an installed one.
TOptionalHookSlot<const TBarLayout>& LayoutSlot() {
  static TOptionalHookSlot<const TBarLayout> slot{"TBarLayout"};
  return slot;
}
CORVANTA_REGISTER_HOOK_SLOT(LayoutSlot);

}  // namespace

const TBarLayout& BarLayout() {
  // The slot is empty before the first SetBarLayout and again after a null one. The reference
  // returned below needs a layout in it, also in builds where asserts are off.
  assert(LayoutSlot().Get() != nullptr && "the toolbar manager installs its layout before any bar is made");
  return *LayoutSlot().Get();
}

const TBarLayout* SetBarLayout(const TBarLayout* layout) {
  // The previous pointer lets a caller put the old layout back after a temporary change.
  return LayoutSlot().Install(layout);
}

int DefaultComboWidth(int32_t command, bool compactSpacing, TBarButtonSize size) {
  // Command 209050 at Normal with compact spacing reads column 3, which is 128 before scaling.
  for (const TComboDefault& entry : kComboWidths)
    if (entry.command == command) return ScaleToScreen(entry.widths[SizeColumn(compactSpacing, size)]);
  return 0;
}

bool IsComboBoxCommand(int32_t command) {
  return std::any_of(kComboWidths.begin(), kComboWidths.end(), [command](const TComboDefault& e) { return e.command == command; });
}

bool IsDropDownCommand(int32_t command) {
  return std::find(kDropDownCommands.begin(), kDropDownCommands.end(), command) != kDropDownCommands.end();
}

TBarButtonSize DefaultToolBandButtonSize() {
  // Keeps a reported resolution of 0 from becoming a division by zero below.
  const int dpi = std::max(1, platform::ScreenDpi());
  // The width is brought to 96 dpi before the test: 1920 pixels at 144 dpi count as 1280 and give
  // Small, while at 96 dpi they stay 1920 and give Normal. Multiplying first keeps the integer
  // division from losing precision.
  return platform::ScreenRect().width * 96 / dpi > 1300 ? TBarButtonSize::Normal : TBarButtonSize::Small;
}

std::vector<int32_t> DefaultBarCommands(int bar, bool classic) {
  if (bar < 0 || bar >= kBarCount) return {};
  // The classic flag matters for this one bar only; the others return their usual lists with it
  // set. Without the flag this bar's list is empty.
  if (classic && bar == kClassicBar) return {kClassicList.begin(), kClassicList.end()};
  const auto& defaults = DefaultLists()[static_cast<size_t>(bar)];
  return {defaults.begin(), defaults.end()};
}

int DefaultBandWidth(int bar, bool classic, bool compactSpacing, TBarButtonSize size) {
  if (bar < 0 || bar >= kBarCount) return 0;
  if (classic && bar == kClassicBar) {
    const TCommandBarMetrics& m = CommandBarMetrics();
    // The counts are fixed and do not follow changes to kClassicList, and spacing and size play no
    // part. With a button of 24, an arrow of 10 and a gap of 4 the sum is 480 + 150 + 104 + 2 =
    // 736. It is not passed through ScaleToScreen.
    return 20 * m.ButtonSize + 15 * m.ArrowWidth + 26 * m.ButtonGap + 2;
  }
  return ScaleToScreen(kBandWidths[static_cast<size_t>(bar)][SizeColumn(compactSpacing, size)]);
}

int DefaultSideBandWidth(bool compactSpacing, TBarButtonSize size) {
  return ScaleToScreen(kSideBandWidths[SizeColumn(compactSpacing, size)]);
}

// An unknown bar counts as one row here, whereas DefaultBandWidth answers 0 for it.
int DefaultSideBandRows(int bar) { return bar >= 0 && bar < kBarCount ? kSideRows[static_cast<size_t>(bar)] : 1; }
