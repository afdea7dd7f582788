/*
 * Converts a toolbar layout to and from a run of tagged little-endian records, and answers the
 * command bars' questions about commands, widths and rows. In memory bands are indexes, in stored
 * records they are band ids, and BandIdOfBand and BandOfBandId translate between the two. A stored
 * size of 0 or a missing list means the default, which the getters work out at the time of asking.
 * SaveToSettings writes nothing unless Changed is set, and the setters here leave that flag alone,
 * so whoever edits a layout has to set it.
 */
#include "commands/ToolbarSettings.h"

#include <algorithm>

#include "base/SettingsStorage.h"
#include "commands/CommandCategories.h"
#include "controls/CommandBarMetrics.h"
#include "platform/ByteOrder.h"
#include "platform/Screen.h"
#include "platform/ui/SystemMetrics.h"

namespace {

// These numbers are part of the stored format, so renumbering one would make existing values load
// as something else. The loader skips tags it does not know.
enum TTag : uint16_t {
  kTagCustomizeContext = 5,
  kTagBrightness = 10,
  kTagRows = 20,
  kTagCompact = 30,
  kTagButtonSize = 35,
  kTagDisabled = 40,
  kTagNames = 50,
  kTagTooltips = 60,
  kTagPreviews = 62,
  kTagBandWidths = 70,
  kTagSideRows = 75,
  kTagBandList = 80,
  kTagLegacyColor = 90,
  kTagSideWidth = 100,
  kTagComboWidths = 110,
};
// A record starts with a 16-bit tag and a 16-bit length; the length does not count these four
// bytes.
constexpr size_t kHeaderSize = 4;
// Stored widths below this are damage; a side band width is raised to it.
constexpr int32_t kLeastStoredWidth = 36;
constexpr size_t kMaxRecordLength = 0xFFFF;

// The tags whose record is one 32-bit value.
bool IsFixedTag(uint16_t tag) {
  switch (tag) {
    case kTagCustomizeContext: case kTagBrightness: case kTagRows: case kTagCompact: case kTagButtonSize:
    case kTagNames: case kTagTooltips: case kTagPreviews: case kTagLegacyColor: case kTagSideWidth:
      return true;
    default:
      return false;
  }
}

// Builds the records in order. The length is written before the data and not corrected later, so
// the caller has to follow Header with exactly that many bytes.
class TRecordWriter {
 public:
  void Value(uint16_t tag, int32_t value) {
    Header(tag, 4);
    Int(value);
  }
  void Header(uint16_t tag, size_t length) {
    const size_t at = m_bytes.size();
    m_bytes.resize(at + kHeaderSize);
    platform::WriteU16LE(&m_bytes[at], tag);
    platform::WriteU16LE(&m_bytes[at + 2], static_cast<uint16_t>(length));
  }
  void Int(int32_t value) {
    const size_t at = m_bytes.size();
    m_bytes.resize(at + 4);
    platform::WriteI32LE(&m_bytes[at], value);
  }
  std::vector<uint8_t> Take() { return std::move(m_bytes); }

 private:
  std::vector<uint8_t> m_bytes;
};

bool ValidBand(int band) { return band >= 0 && band < kBarCount; }

}  // namespace

// Gives -1 for an index out of range or beyond the end of the category table.
int32_t BandIdOfBand(int band) {
  const auto categories = CommandCategories();
  return ValidBand(band) && static_cast<size_t>(band) < categories.size() ? categories[static_cast<size_t>(band)].bandId : -1;
}

int BandOfBandId(int32_t bandId) {
  const uint8_t index = CategoryIndexOfBandId(bandId);
  // The category table may know ids that belong to no bar; an index past the bars is treated like
  // an unknown id.
  return index == kNoCategory || index >= kBarCount ? -1 : index;
}

TToolbarSettings::TToolbarSettings(TToolbarKind kind) : Kind(kind) { Reset(); }

// Kind alone survives, because it selects the defaults: classic toolbars get 2 rows and no
// disabled bands, tool bands get 3 rows with bands 7, 8 and 9 off.
void TToolbarSettings::Reset() {
  const bool classic = Kind == TToolbarKind::Classic;
  Changed = false;
  CustomizeContextToolbars = false;
  Brightness = classic ? 4 : 1;
  Rows = classic ? 2 : 3;
  Compact = true;
  Size = classic ? TBarButtonSize::Small : DefaultToolBandButtonSize();
  DisabledBands = classic ? std::vector<int>{} : std::vector<int>{7, 8, 9};
  Names = true;
  Tooltips = TTooltipMode::Advanced;
  Previews = true;
  BandWidths.fill(0);
  SideRows.fill(0);
  for (auto& list : BandLists) list.reset();
  LegacyColor = 0xFFFFFF;
  SideWidth = 0;
  ComboWidths.clear();
}

void TToolbarSettings::LoadFromBytes(std::span<const uint8_t> bytes) {
  // With nothing stored the layout stays unchanged and is not written back; a non-empty value
  // counts as changed even if its records turn out damaged.
  Changed = !bytes.empty();
  size_t at = 0;
  // The subtraction cannot wrap: the offset moves only over bytes already checked to be there.
  while (bytes.size() - at >= kHeaderSize) {
    const uint16_t tag = platform::ReadU16LE(&bytes[at]);
    const size_t length = platform::ReadU16LE(&bytes[at + 2]);
    at += kHeaderSize;
    // A record that claims more bytes than remain ends the parse; the records read before it stay
    // in effect.
    if (length > bytes.size() - at) break;
    const uint8_t* data = bytes.data() + at;
    // Stepping over the data before looking at it lets every skip below land on the next header.
    at += length;
    // A fixed record of another length, or a band list without its band id, is damage: skipped.
    if (IsFixedTag(tag) && length != 4) continue;
    const int32_t value = length >= 4 ? platform::ReadI32LE(data) : 0;
    // Byte-sized fields look at the lowest byte alone, so a stored 259 (0x0103) counts as 3.
    const uint8_t low = static_cast<uint8_t>(value & 0xFF);
    switch (tag) {
      case kTagCustomizeContext: CustomizeContextToolbars = value != 0; break;
      case kTagBrightness: if (low <= 4) Brightness = low; break;
      case kTagRows: if (low >= 1 && low <= 5) Rows = low; break;
      case kTagCompact: Compact = value != 0; break;
      case kTagButtonSize: Size = static_cast<TBarButtonSize>(std::min<uint8_t>(low, 2)); break;
      case kTagDisabled:
        // The record replaces the default list, so an empty one turns all bands on, while a
        // missing one keeps the defaults.
        DisabledBands.clear();
        // Left-over bytes at the end are ignored: a length of 10 yields two ids.
        for (size_t i = 0; i + 4 <= length; i += 4) {
          const int band = BandOfBandId(platform::ReadI32LE(data + i));
          if (band >= 0 && band != kDocumentBar) SetBandDisabled(band, true);
        }
        break;
      case kTagNames: Names = value != 0; break;
      case kTagTooltips: Tooltips = static_cast<TTooltipMode>(std::min<uint8_t>(low, 2)); break;
      case kTagPreviews: Previews = value != 0; break;
      case kTagBandWidths:
      case kTagSideRows:
        for (size_t i = 0; i + 8 <= length; i += 8) {
          const int band = BandOfBandId(platform::ReadI32LE(data + i));
          const int32_t size = platform::ReadI32LE(data + i + 4);
          // The Help band's width and rows are fixed.
          if (band < 0 || band == kHelpBar) continue;
          if (tag == kTagBandWidths && size >= kLeastStoredWidth) BandWidths[static_cast<size_t>(band)] = size;
          if (tag == kTagSideRows && size > 0) SideRows[static_cast<size_t>(band)] = size;
        }
        break;
      case kTagBandList: {
        if (length < 4) break;
        const int band = BandOfBandId(value);
        // The first list for a band wins; later ones are dropped.
        if (band < 0 || BandLists[static_cast<size_t>(band)]) break;
        // A record holding just the band id gives an empty list, which shows no commands and
        // differs from having no list, which shows the default ones.
        std::vector<int32_t> list;
        for (size_t i = 4; i + 4 <= length; i += 4) list.push_back(platform::ReadI32LE(data + i));
        BandLists[static_cast<size_t>(band)] = std::move(list);
        break;
      }
      case kTagLegacyColor: LegacyColor = static_cast<uint32_t>(value); break;
      case kTagSideWidth: SideWidth = std::max(value, kLeastStoredWidth); break;
      case kTagComboWidths:
        // A length that is no multiple of the 12-byte entry drops the whole record.
        if (length % 12 != 0) break;
        for (size_t i = 0; i < length; i += 12) {
          ComboWidths.push_back({platform::ReadI32LE(data + i), platform::ReadI32LE(data + i + 4), platform::ReadI32LE(data + i + 8)});
        }
        break;
      default: break;
    }
  }
}

std::vector<uint8_t> TToolbarSettings::SaveToBytes() const {
  TRecordWriter out;
  out.Value(kTagCustomizeContext, CustomizeContextToolbars ? 1 : 0);
  out.Value(kTagBrightness, Brightness);
  out.Value(kTagRows, Rows);
  out.Value(kTagCompact, Compact ? 1 : 0);
  out.Value(kTagButtonSize, static_cast<int32_t>(Size));
  std::vector<int> disabled = DisabledBands;
  // Sorting a copy makes the bytes independent of the order in which bands were turned off.
  std::sort(disabled.begin(), disabled.end());
  // Written even when empty, since without the record loading would bring back the default
  // disabled bands.
  out.Header(kTagDisabled, 4 * disabled.size());
  for (const int band : disabled) out.Int(BandIdOfBand(band));
  out.Value(kTagNames, Names ? 1 : 0);
  out.Value(kTagTooltips, static_cast<int32_t>(Tooltips));
  out.Value(kTagPreviews, Previews ? 1 : 0);
  for (const auto& [tag, sizes] : {std::pair{kTagBandWidths, &BandWidths}, std::pair{kTagSideRows, &SideRows}}) {
    // The header needs the length up front, so the non-default sizes are counted first: three of
    // them make 24 bytes.
    const auto count = static_cast<size_t>(std::count_if(sizes->begin(), sizes->end(), [](int32_t v) { return v != 0; }));
    if (count == 0) continue;
    out.Header(tag, 8 * count);
    for (int band = 0; band < kBarCount; ++band) {
      if ((*sizes)[static_cast<size_t>(band)] == 0) continue;
      out.Int(BandIdOfBand(band));
      out.Int((*sizes)[static_cast<size_t>(band)]);
    }
  }
  for (int band = 0; band < kBarCount; ++band) {
    const auto& list = BandLists[static_cast<size_t>(band)];
    if (!list) continue;
    // A list longer than a record holds keeps its first commands.
    const size_t count = std::min(list->size(), (kMaxRecordLength - 4) / 4);
    // The cap is (65535 - 4) / 4 = 16382 commands, 65532 bytes in all, which still fits the 16-bit
    // length.
    out.Header(kTagBandList, 4 + 4 * count);
    out.Int(BandIdOfBand(band));
    for (size_t i = 0; i < count; ++i) out.Int((*list)[i]);
  }
  if (SideWidth > 0) out.Value(kTagSideWidth, SideWidth);
  if (!ComboWidths.empty()) {
    // At most 65535 / 12 = 5461 entries fit one record; those after them are left out.
    const size_t count = std::min(ComboWidths.size(), kMaxRecordLength / 12);
    out.Header(kTagComboWidths, 12 * count);
    for (size_t i = 0; i < count; ++i) {
      out.Int(ComboWidths[i].bandId);
      out.Int(ComboWidths[i].command);
      out.Int(ComboWidths[i].width);
    }
  }
  return out.Take();
}

void TToolbarSettings::LoadFromSettings(TSettingsStorage& store, std::string_view name) {
  const std::vector<uint8_t> bytes = store.ReadBinary(name);
  LoadFromBytes(bytes);
}

void TToolbarSettings::SaveToSettings(TSettingsStorage& store, std::string_view name) const {
  if (!Changed) return;
  const std::vector<uint8_t> bytes = SaveToBytes();
  store.WriteBinary(name, bytes.data(), bytes.size());
}

// Takes over Kind and Changed too, so the target then uses the other layout's defaults and is
// saved under the same condition.
void TToolbarSettings::Assign(const TToolbarSettings& other) {
  if (&other == this) return;
  Kind = other.Kind;
  Changed = other.Changed;
  CustomizeContextToolbars = other.CustomizeContextToolbars;
  Brightness = other.Brightness;
  Rows = other.Rows;
  Compact = other.Compact;
  Size = other.Size;
  DisabledBands = other.DisabledBands;
  Names = other.Names;
  Tooltips = other.Tooltips;
  Previews = other.Previews;
  BandWidths = other.BandWidths;
  SideRows = other.SideRows;
  BandLists = other.BandLists;
  SideWidth = other.SideWidth;
  ComboWidths = other.ComboWidths;
}

bool TToolbarSettings::IsBandDisabled(int band) const {
  return std::find(DisabledBands.begin(), DisabledBands.end(), band) != DisabledBands.end();
}

void TToolbarSettings::SetBandDisabled(int band, bool disabled) {
  // Erasing first keeps a band from being listed twice when it is disabled again.
  std::erase(DisabledBands, band);
  if (disabled && ValidBand(band)) DisabledBands.push_back(band);
}

uint32_t TToolbarSettings::DisabledBars() const {
  uint32_t bits = 0;
  // Bands 7, 8 and 9 give 0x80 + 0x100 + 0x200 = 0x380.
  for (const int band : DisabledBands) bits |= 1u << band;
  return bits;
}

std::vector<int32_t> TToolbarSettings::DefaultBandCommands(int band) const {
  return DefaultBarCommands(band, ClassicToolbars());
}

std::vector<int32_t> TToolbarSettings::BandCommands(int band) const {
  if (!ValidBand(band)) return {};
  const auto& stored = BandLists[static_cast<size_t>(band)];
  return stored ? *stored : DefaultBandCommands(band);
}

std::vector<int32_t> TToolbarSettings::CommandList(int bar) const {
  std::vector<int32_t> list = BandCommands(bar);
  // The end mark is added even for an invalid bar, whose list is then the mark alone.
  list.push_back(kListEnd);
  return list;
}

int TToolbarSettings::DefaultBandWidth(int band) const {
  // The leading :: reaches the free function that this member's name hides.
  return ::DefaultBandWidth(band, ClassicToolbars(), Compact, Size);
}

int TToolbarSettings::GetToolbarBandWidth(int band) const {
  if (!ValidBand(band)) return 0;
  const int32_t stored = BandWidths[static_cast<size_t>(band)];
  // A stored width that has become too narrow for the band's commands is widened here without
  // touching the stored number.
  return stored != 0 ? std::max(stored, GetToolbarBandMinWidth(band)) : DefaultBandWidth(band);
}

// The widest single command sets the minimum. With a button of 24, an arrow of 10 and a gap of 2,
// a drop-down button needs 34 and the band 34 + 4 + 2 = 40.
int TToolbarSettings::GetToolbarBandMinWidth(int band) const {
  const TCommandBarMetrics& m = CommandBarMetrics();
  if (band == kDocumentBar) return m.LeastBandWidth;
  int widest = 0;
  for (const int32_t command : BandCommands(band)) {
    int width = m.ButtonSize;
    if (IsComboBoxCommand(command)) {
      width = GetComboWidth(band, command);
    } else if (IsDropDownCommand(command)) {
      width += m.ArrowWidth;
    }
    widest = std::max(widest, width);
  }
  return widest + 2 * m.ButtonGap + 2;
}

int TToolbarSettings::GetSideBandWidth() const {
  return SideWidth != 0 ? SideWidth : DefaultSideBandWidth(Compact, Size);
}

int TToolbarSettings::GetSideBandRows(int band) const {
  if (!ValidBand(band)) return 1;
  const int32_t stored = SideRows[static_cast<size_t>(band)];
  return stored != 0 ? stored : DefaultSideBandRows(band);
}

int TToolbarSettings::GetComboWidth(int band, int32_t command) const {
  const int32_t bandId = BandIdOfBand(band);
  // Searching from the back lets the latest entry win, as loading does not remove duplicates.
  for (auto it = ComboWidths.rbegin(); it != ComboWidths.rend(); ++it) {
    if (it->bandId != bandId || it->command != command) continue;
    const int least = 2 * platform::ui::VerticalScrollBarWidth();
    // The lower limit is applied last and so wins on a very narrow screen. With a scroll bar of 17
    // and a screen of 1920 the range is 34 to 480, and a stored 600 gives 480.
    return std::max(least, std::min(it->width, platform::ScreenRect().width / 4));
  }
  return DefaultComboWidth(command, Compact, Size);
}

void TToolbarSettings::SetComboWidth(int band, int32_t command, int width) {
  const int32_t bandId = BandIdOfBand(band);
  // Removes all entries for this box, including duplicates that came from a stored value, before
  // adding the new one.
  std::erase_if(ComboWidths, [&](const TComboWidthRecord& r) { return r.bandId == bandId && r.command == command; });
  if (width > 0) ComboWidths.push_back({bandId, command, width});
}
