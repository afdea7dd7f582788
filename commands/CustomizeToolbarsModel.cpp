/*
 * Edits the live toolbar settings in place, so the bars themselves show each choice. The
 * constructor copies the settings, style and document bar state and turns customizing on; Close
 * turns it off and, unless accepted, writes the copies back. In between, layout setters write
 * through Layout() and end in Changed(), while the style and document bar setters write view
 * options and apply them directly. Edits of a bar's command list act on CustomizedBand(), so a
 * checked row has to be selected first.
 */
#include "commands/CustomizeToolbarsModel.h"

#include <algorithm>

#include "base/ProgramOptions.h"
#include "commands/Command.h"
#include "commands/CommandCategories.h"
#include "commands/ToolbarManager.h"
#include "controls/CommandBarDrop.h"
#include "controls/ToolbarImages.h"

namespace {

// Both ends are included; Rows() lists these bands while the layout's CustomizeContextToolbars is
// set.
constexpr int kFirstContextBand = 10;
constexpr int kLastContextBand = 29;
constexpr int kCustomBands[] = {7, 8, 9};
constexpr int32_t kCompactSpacingItem = 1500;
constexpr int32_t kToolbarNamesItem = 1501;
constexpr int32_t kBriefTooltipsItem = 1502;
constexpr int32_t kDelayedTooltipsItem = 1504;
constexpr int32_t kPreviewsItems[] = {1505, 1506};

// "View" "DocBar": shown, placement (0 in the band area).
uint8_t& DocBarShown() { return ViewOptions().documentBar[0]; }
uint8_t& DocBarPlace() { return ViewOptions().documentBar[1]; }
// Read from the view options on each call, so Rows(), SetRowChecked() and SideBandsShown() follow
// a style switch at once.
bool ClassicStyle() { return ViewOptions().toolbars[1] != 0; }

// The band number doubles as the index into CommandCategories(), so it must be a valid category
// index.
std::string BandName(int band) {
  if (ClassicStyle() && band == kClassicBar) return "Classic toolbars";
  std::string name(CommandCategories()[static_cast<size_t>(band)].name);
  std::replace(name.begin(), name.end(), '\r', ' ');
  return name;
}

}  // namespace

// The document bar is tested first because its state lives in the view options, not in the
// layout's disabled flags. It counts as on only in the band area: shown 1 with placement 2 gives
// Off.
TToolbarEnabled IsToolbarEnabled(int band) {
  if (band == kDocumentBar) return DocBarShown() != 0 && DocBarPlace() == 0 ? TToolbarEnabled::On : TToolbarEnabled::Off;
  if (ClassicStyle() && band == kClassicBar) return TToolbarEnabled::AlwaysOn;
  return ToolbarManager().CurrentSettings().IsBandDisabled(band) ? TToolbarEnabled::Off : TToolbarEnabled::On;
}

TCustomizeToolbarsModel::TCustomizeToolbarsModel() {
  TToolbarManager& manager = ToolbarManager();
  // Both settings objects are copied because SetToolbarStyle can switch styles while the dialog is
  // open. The copies come before customizing mode starts, so Cancel returns to the state before
  // the dialog.
  m_savedBands.Assign(manager.ToolBands);
  m_savedClassic.Assign(manager.Classic);
  m_savedStyle = ViewOptions().toolbars[1];
  m_savedDocBarShown = DocBarShown();
  m_savedDocBarPlace = DocBarPlace();
  CommandManager().SetToolbarCustomizing(true);
  ApplyToolbarSettings();
}

TCustomizeToolbarsModel::~TCustomizeToolbarsModel() {
  if (m_open) Close(false);
}

// Asks the manager each time, so edits go to whichever settings are current then. It can be const
// and still give write access because the settings belong to the manager, not to this model.
TToolbarSettings& TCustomizeToolbarsModel::Layout() const { return ToolbarManager().CurrentSettings(); }

// The remainder by 3 decides: stored values 0 and 3 give false, 1, 2, 4 and 5 give true.
bool TCustomizeToolbarsModel::SideBandsShown() const { return !ClassicStyle() && ViewOptions().toolbars[2] % 3 != 0; }

// The flag set here is what CanRestoreDefault() reports.
void TCustomizeToolbarsModel::Changed() {
  Layout().Changed = true;
  ApplyToolbarSettings();
}

std::vector<TEnabledToolbarRow> TCustomizeToolbarsModel::Rows() const {
  std::vector<int> bands;
  if (ClassicStyle()) {
    bands = {kClassicBar, kDocumentBar};
  } else {
    bands = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, kHelpBar, kDocumentBar};
  }
  // Inserting before end() - 1 keeps the document bar last while the context bands stay ascending:
  // {..., kDocumentBar} becomes {..., 10, 11, ..., 29, kDocumentBar}.
  if (Layout().CustomizeContextToolbars)
    for (int band = kFirstContextBand; band <= kLastContextBand; ++band) bands.insert(bands.end() - 1, band);
  std::vector<TEnabledToolbarRow> rows;
  for (const int band : bands) rows.push_back({band, BandName(band), IsToolbarEnabled(band)});
  return rows;
}

// Worked out on each call, so unchecking the selected row gives -1 while m_selected is kept, and
// checking it again brings the band back.
int TCustomizeToolbarsModel::CustomizedBand() const {
  return m_selected >= 0 && IsToolbarEnabled(m_selected) != TToolbarEnabled::Off ? m_selected : -1;
}

void TCustomizeToolbarsModel::SelectBand(int band) {
  // Taken before the assignment because CustomizedBand() reads m_selected. Going from one
  // unchecked row to another gives -1 both times, and the bars are not rebuilt.
  const int before = CustomizedBand();
  m_selected = band;
  CommandManager().SelectCommandBarForCustomizing(CustomizedBand());
  // The bars are filled anew: the selected one's items become draggable and its borders red.
  if (CustomizedBand() != before) ApplyToolbarSettings();
}

void TCustomizeToolbarsModel::SetToolbarStyle(bool classic) {
  ViewOptions().toolbars[1] = classic ? 1 : 0;
  ApplyToolbarSettings();
}

void TCustomizeToolbarsModel::SetRowChecked(int band, bool checked) {
  if (band == kDocumentBar) {
    if (checked) {
      DocBarShown() = 1;
      DocBarPlace() = 0;
    } else if (m_savedDocBarPlace != 0) {
      // A bar that stood elsewhere at opening goes back there and its shown byte is left alone:
      // with a saved placement of 2 the row reads Off because the placement is no longer 0.
      DocBarPlace() = m_savedDocBarPlace;
    } else {
      DocBarShown() = 0;
    }
    ApplyToolbarSettings();
    return;
  }
  if (ClassicStyle() && band == kClassicBar) return;
  // Equal means the band already is in the wanted state; returning here keeps a repeated click
  // from marking the layout changed.
  if (Layout().IsBandDisabled(band) == !checked) return;
  Layout().SetBandDisabled(band, !checked);
  Changed();
}

void TCustomizeToolbarsModel::SetCustomizeContextToolbars(bool on) {
  Layout().CustomizeContextToolbars = on;
  Changed();
}

void TCustomizeToolbarsModel::SetButtonSize(TBarButtonSize size) {
  Layout().Size = size;
  Changed();
}

void TCustomizeToolbarsModel::SetCommandRows(int rows) {
  if (rows < 1 || rows > 5) return;
  Layout().Rows = static_cast<uint8_t>(rows);
  Changed();
}

// Values above 4 are capped, not refused: 9 stores 4.
void TCustomizeToolbarsModel::SetIconBrightness(uint8_t brightness) {
  Layout().Brightness = std::min<uint8_t>(brightness, 4);
  Changed();
}

void TCustomizeToolbarsModel::MoreOption(int32_t item) {
  TToolbarSettings& layout = Layout();
  if (item == kCompactSpacingItem) {
    // Flipped before the minimum widths are asked for, so they can reflect the new spacing. The
    // stored width can only grow here: 80 with enabled bars needing 95 and 70 becomes 95.
    layout.Compact = !layout.Compact;
    // A stored side width must still hold the widest item of every bar.
    if (layout.SideWidth != 0)
      for (int band = 0; band < kBarCount; ++band)
        if (!layout.IsBandDisabled(band)) layout.SideWidth = std::max(layout.SideWidth, layout.GetToolbarBandMinWidth(band));
  } else if (item == kToolbarNamesItem) {
    layout.Names = !layout.Names;
  } else if (item >= kBriefTooltipsItem && item <= kDelayedTooltipsItem) {
    // The cast relies on the mode values following the item order: 1503 - 1502 stores mode 1.
    layout.Tooltips = static_cast<TTooltipMode>(item - kBriefTooltipsItem);
  } else if (std::find(std::begin(kPreviewsItems), std::end(kPreviewsItems), item) != std::end(kPreviewsItems)) {
    layout.Previews = !layout.Previews;
  } else {
    return;
  }
  Changed();
}

bool TCustomizeToolbarsModel::MoreOptionChecked(int32_t item) const {
  const TToolbarSettings& layout = Layout();
  if (item == kCompactSpacingItem) return layout.Compact;
  if (item == kToolbarNamesItem) return layout.Names;
  if (item >= kBriefTooltipsItem && item <= kDelayedTooltipsItem)
    return static_cast<int32_t>(layout.Tooltips) == item - kBriefTooltipsItem;
  return layout.Previews;
}

bool TCustomizeToolbarsModel::CanRestoreDefault() const { return Layout().Changed; }

// Applies directly, since Changed() would mark the freshly reset layout as changed again. The
// toolbar style stays as chosen.
void TCustomizeToolbarsModel::RestoreDefault() {
  Layout().Reset();
  DocBarShown() = m_savedDocBarShown;
  DocBarPlace() = m_savedDocBarPlace;
  ApplyToolbarSettings();
}

// At a side the band number plays no part, as SideWidth is shared by the side bands.
void TCustomizeToolbarsModel::BandResized(int band, int width) {
  TToolbarSettings& layout = Layout();
  if (SideBandsShown()) {
    if (width == layout.GetSideBandWidth()) return;
    layout.SideWidth = width;
  } else {
    // A bar cannot be narrower than its widest item.
    width = std::max(width, layout.GetToolbarBandMinWidth(band));
    if (width == layout.GetToolbarBandWidth(band)) return;
    // 0 stands for "use the default": with a default of 200, dragging to 200 stores 0 and dragging
    // to 230 stores 230.
    layout.BandWidths[static_cast<size_t>(band)] = width == layout.DefaultBandWidth(band) ? 0 : width;
  }
  Changed();
}

void TCustomizeToolbarsModel::BandSizeReset(int band) {
  TToolbarSettings& layout = Layout();
  if (SideBandsShown()) {
    if (layout.SideWidth == 0) return;
    layout.SideWidth = 0;
  } else {
    if (layout.BandWidths[static_cast<size_t>(band)] == 0) return;
    layout.BandWidths[static_cast<size_t>(band)] = 0;
  }
  Changed();
}

void TCustomizeToolbarsModel::ComboResized(int band, int32_t command, int width) {
  TToolbarSettings& layout = Layout();
  layout.SetComboWidth(band, command, width);
  if (!SideBandsShown()) {
    const int least = layout.GetToolbarBandMinWidth(band);
    int32_t& stored = layout.BandWidths[static_cast<size_t>(band)];
    // Compares the width in effect, measured after the combo's new width is set: stored 0, default
    // 150 and least 180 stores 180, while a stored 200 stays.
    if ((stored != 0 ? stored : layout.DefaultBandWidth(band)) < least) stored = least;
  }
  Changed();
}

void TCustomizeToolbarsModel::ComboWidthReset(int band, int32_t command) { ComboResized(band, command, 0); }

void TCustomizeToolbarsModel::SetSideBandRows(int band, int rows) {
  Layout().SideRows[static_cast<size_t>(band)] = std::max(rows, 0);
  Changed();
}

void TCustomizeToolbarsModel::ResetSideBandRows(int band) { SetSideBandRows(band, 0); }

int TCustomizeToolbarsModel::LeastBandWidth(int band) const {
  const TToolbarSettings& layout = Layout();
  if (!SideBandsShown()) return layout.GetToolbarBandMinWidth(band);
  int least = 0;
  // Enabled bars needing 90 and 120 beside a disabled one needing 150 give 120, whichever band was
  // asked for.
  for (int other = 0; other < kBarCount; ++other)
    if (!layout.IsBandDisabled(other)) least = std::max(least, layout.GetToolbarBandMinWidth(other));
  return least;
}

// Calling this already gives the band a list of its own. The reference points into the live
// layout, so the caller edits it and then calls Changed().
std::vector<int32_t>& TCustomizeToolbarsModel::StoredList(int band) {
  auto& list = Layout().BandLists[static_cast<size_t>(band)];
  if (!list) list = Layout().DefaultBandCommands(band);
  return *list;
}

bool TCustomizeToolbarsModel::DropFromList(int32_t command, int32_t position) {
  const int band = CustomizedBand();
  if (band < 0 || position < 0) return false;
  TToolbarSettings& layout = Layout();
  // Inserted before the widths are measured, so the minimum covers the new command: with no stored
  // width, default 150 and least 170 stores 170.
  InsertCommand(StoredList(band), command, position);
  int32_t& width = layout.BandWidths[static_cast<size_t>(band)];
  const int current = width != 0 ? width : layout.DefaultBandWidth(band);
  if (width == 0 && current < layout.GetToolbarBandMinWidth(band)) width = layout.GetToolbarBandMinWidth(band);
  Changed();
  return true;
}

bool TCustomizeToolbarsModel::MoveOnBand(int32_t source, int32_t position) {
  const int band = CustomizedBand();
  // Checked before StoredList() is called, so a refused move does not turn the default list into a
  // stored one.
  if (band < 0 || !AcceptsMove(source, position, Layout().BandCommands(band).size())) return false;
  MoveCommand(StoredList(band), source, position);
  Changed();
  return true;
}

void TCustomizeToolbarsModel::RemoveFromBand(int32_t source) {
  const int band = CustomizedBand();
  if (band < 0) return;
  std::vector<int32_t>& list = StoredList(band);
  if (source < 0 || static_cast<size_t>(source) >= list.size()) return;
  list.erase(list.begin() + source);
  Changed();
}

std::vector<int32_t> TCustomizeToolbarsModel::AvailableCommands(int category) const {
  const int band = CustomizedBand();
  if (band < 0) return {};
  // Bands 7 to 9 draw from the category passed in; another band ignores it and offers its own, so
  // band 4 lists category 4.
  const bool custom = std::find(std::begin(kCustomBands), std::end(kCustomBands), band) != std::end(kCustomBands);
  const int source = custom ? category : band;
  if (source < 0 || source >= kCommandCategoryCount) return {};
  const std::vector<int32_t> onBand = Layout().BandCommands(band);
  std::vector<int32_t> available;
  for (const int32_t command : CommandCategories()[static_cast<size_t>(source)].commands) {
    if (std::find(onBand.begin(), onBand.end(), command) != onBand.end()) continue;
    if (GetCommandImageIndex(command) > 0 || IsComboBoxCommand(command)) available.push_back(command);
  }
  // Added without the check against the band's list, so both can be placed repeatedly.
  available.push_back(kSeparatorCommand);
  available.push_back(kRowBreakCommand);
  return available;
}

void TCustomizeToolbarsModel::Close(bool accepted) {
  if (!m_open) return;
  // Cleared first, so a second call, such as the destructor's after OK, returns early and cannot
  // undo accepted changes.
  m_open = false;
  CommandManager().SelectCommandBarForCustomizing(-1);
  CommandManager().SetToolbarCustomizing(false);
  if (!accepted) {
    TToolbarManager& manager = ToolbarManager();
    manager.ToolBands.Assign(m_savedBands);
    manager.Classic.Assign(m_savedClassic);
    ViewOptions().toolbars[1] = m_savedStyle;
    DocBarShown() = m_savedDocBarShown;
    DocBarPlace() = m_savedDocBarPlace;
  }
  // Needed after OK too: the bars were last filled in customizing mode and must be rebuilt without
  // it.
  ApplyToolbarSettings();
}
