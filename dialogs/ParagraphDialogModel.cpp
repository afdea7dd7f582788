/*
 * Translates between a paragraph-format record, kept in twips and mode numbers, and the values the
 * dialog shows. Refresh derives the whole view from the record; the other methods change the
 * record and leave the view behind until the next Refresh. That call is needed between changes,
 * because TypeFirstLine and TypeLineSpacing read the last view to learn what a typed number means.
 * With an outdent the left indent shown is where the first line starts, not the stored value, so
 * methods that touch either indent convert between the two.
 */
#include "dialogs/ParagraphDialogModel.h"

#include <cstdlib>

#include "base/MeasureUnits.h"

namespace {

constexpr int32_t kDefaultFirstLine = 720;
constexpr int32_t kSingleLine = 240;  // mode 1 counts 240ths of a line
// In this mode the value is a height in twips and its sign carries the kind: positive is "at
// least", zero or negative is "exactly".
constexpr int32_t kModeHeight = 0;
constexpr int32_t kModeLines = 1;
constexpr int32_t kBodyTextLevel = 9;
// A point has 20 twips and 100 hundredths, hence five hundredths per twip.
constexpr int32_t kHundredthsPerTwip = 5;

struct TLineSpacingChoice {
  int32_t value;
  int32_t mode;
};
// Indexed by TLineSpacingEntry, so the rows must keep the order of its enumerators. The two height
// rows both mean 12 points, as "at least" and "exactly"; the last is three lines.
constexpr std::array<TLineSpacingChoice, 6> kLineSpacingChoices = {{
    {240, kModeLines}, {360, kModeLines}, {480, kModeLines}, {240, kModeHeight}, {-240, kModeHeight}, {720, kModeLines},
}};

bool IsSet(const TParFormat& format, int attribute) { return !IsParPropUnset(format, attribute); }

std::optional<int32_t> ShownIfSet(const TParFormat& format, int attribute) {
  if (!IsSet(format, attribute)) return std::nullopt;
  return GetParProp(format, attribute);
}

TParCheckState FlagState(const TParFormat& format, int attribute) {
  if (!IsSet(format, attribute)) return TParCheckState::Grey;
  return GetParProp(format, attribute) == 0 ? TParCheckState::Clear : TParCheckState::Checked;
}

}  // namespace

TParFormatModel::TParFormatModel(const TParFormat& format, uint8_t options) : m_format(format), m_options(options) {
  Refresh();
}

// Levels 0 to 8 are rows 1 to 9. A level outside 0 to 9 selects no row.
int TParFormatModel::OutlineRowOf(int32_t level) {
  if (level == kBodyTextLevel) return kOutlineBodyTextRow;
  if (level >= 0 && level < kBodyTextLevel) return static_cast<int>(level) + 1;
  return -1;
}

int32_t TParFormatModel::OutlineLevelOfRow(int row) { return row == kOutlineBodyTextRow ? kBodyTextLevel : row - 1; }

bool TParFormatModel::HasOutdent() const { return IsSet(m_format, ppFirstIndent) && FirstIndent() < 0; }

// Must run before the first-line indent changes, since it uses the old one. A stored left of 720
// with a first line of -360 becomes 360, the value on show.
void TParFormatModel::LeftIndentToShown() {
  if (HasOutdent() && IsSet(m_format, ppLeftIndent))
    SetParProp(m_format, ppLeftIndent, GetParProp(m_format, ppLeftIndent) + FirstIndent());
}

// Works on the kept view, not a fresh one, because the previous line spacing entry influences the
// new one.
TParDialogView TParFormatModel::Refresh() {
  TParDialogView& view = m_view;
  const int32_t alignment = GetParProp(m_format, ppAlignment);
  view.alignment = alignment >= 0 && alignment <= 3 ? static_cast<int>(alignment) : -1;
  view.outlineEnabled = (m_options & kParDialogFixedOutline) == 0;
  view.outlineRow = OutlineRowOf(GetParProp(m_format, ppOutlineLevel));

  view.leftTwips = ShownIfSet(m_format, ppLeftIndent);
  if (view.leftTwips && HasOutdent()) *view.leftTwips += FirstIndent();
  view.rightTwips = ShownIfSet(m_format, ppRightIndent);
  view.firstKind = TFirstLineKind::Unselected;
  view.firstTwips.reset();
  if (IsSet(m_format, ppFirstIndent)) {
    const int32_t first = FirstIndent();
    view.firstKind = first < 0 ? TFirstLineKind::Outdent : first > 0 ? TFirstLineKind::Indent : TFirstLineKind::None;
    if (first != 0) view.firstTwips = std::abs(first);
  }

  view.before = ShownIfSet(m_format, ppSpaceBefore);
  if (view.before) *view.before *= kHundredthsPerTwip;
  view.after = ShownIfSet(m_format, ppSpaceAfter);
  if (view.after) *view.after *= kHundredthsPerTwip;

  const int32_t lineValue = GetParProp(m_format, ppLineSpacing);
  view.lineValue.reset();
  // Value and mode mean nothing without each other, so one unset half leaves the list unselected.
  // A number typed then counts as lines.
  if (!IsSet(m_format, ppLineSpacing) || !IsSet(m_format, ppLineSpacingMode)) {
    view.lineEntry = TLineSpacingEntry::Unselected;
    view.lineInLines = true;
  } else if (GetParProp(m_format, ppLineSpacingMode) == kModeLines) {
    view.lineInLines = true;
    // Keeps "Multiple" while the user types: on the way to 1.25 the box briefly holds 1, which is
    // 240 and would otherwise switch the list to "Single" and drop the value.
    const bool keepMultiple = view.lineEntry == TLineSpacingEntry::Multiple;
    if (!keepMultiple && lineValue == 240) {
      view.lineEntry = TLineSpacingEntry::Single;
    } else if (!keepMultiple && lineValue == 360) {
      view.lineEntry = TLineSpacingEntry::OneAndHalf;
    } else if (!keepMultiple && lineValue == 480) {
      view.lineEntry = TLineSpacingEntry::Double;
    } else {
      view.lineEntry = TLineSpacingEntry::Multiple;
      // 720 gives 720 * 100 / 240 = 300, shown as 3.00.
      view.lineValue = MulDivRound(lineValue, 100, kSingleLine);
    }
  } else {
    view.lineInLines = false;
    view.lineEntry = lineValue <= 0 ? TLineSpacingEntry::Exactly : TLineSpacingEntry::AtLeast;
    view.lineValue = std::abs(lineValue) * kHundredthsPerTwip;
  }

  for (size_t i = 0; i < kParDialogFlagAttributes.size(); ++i) view.flags[i] = FlagState(m_format, kParDialogFlagAttributes[i]);
  view.pasteEnabled = ParFormatClipboard().valid;
  return view;
}

void TParFormatModel::ChooseAlignment(int index) { SetParProp(m_format, ppAlignment, index); }

void TParFormatModel::ChooseOutlineRow(int row) { SetParProp(m_format, ppOutlineLevel, OutlineLevelOfRow(row)); }

void TParFormatModel::TypeLeft(int32_t twips) {
  // The reverse of the shown value: 360 typed with a first line of -360 is stored as 720.
  SetParProp(m_format, ppLeftIndent, HasOutdent() ? twips - FirstIndent() : twips);
}

void TParFormatModel::TypeRight(int32_t twips) { SetParProp(m_format, ppRightIndent, twips); }

void TParFormatModel::ChooseFirstLine(TFirstLineKind kind, std::optional<int32_t> typedTwips) {
  // Takes the old outdent out of the left indent first, so the shown left indent survives the
  // change. From left 720 and first line -360, "none" stores 360 and 0; an outdent of 540 stores
  // 900 and -540, and both still show 360.
  LeftIndentToShown();
  const int32_t size = typedTwips ? std::abs(*typedTwips) : kDefaultFirstLine;
  switch (kind) {
    case TFirstLineKind::None: SetParProp(m_format, ppFirstIndent, 0); break;
    case TFirstLineKind::Indent: SetParProp(m_format, ppFirstIndent, size); break;
    case TFirstLineKind::Outdent:
      SetParProp(m_format, ppFirstIndent, -size);
      if (IsSet(m_format, ppLeftIndent)) SetParProp(m_format, ppLeftIndent, GetParProp(m_format, ppLeftIndent) + size);
      break;
    case TFirstLineKind::Unselected: break;
  }
}

void TParFormatModel::TypeFirstLine(int32_t twips) {
  LeftIndentToShown();
  // The typed size has no sign; the kind in the last view tells whether it is an outdent. With any
  // other kind it is stored as it stands.
  if (m_view.firstKind != TFirstLineKind::Outdent) {
    SetParProp(m_format, ppFirstIndent, twips);
    return;
  }
  SetParProp(m_format, ppFirstIndent, -twips);
  if (IsSet(m_format, ppLeftIndent)) SetParProp(m_format, ppLeftIndent, GetParProp(m_format, ppLeftIndent) + twips);
}

void TParFormatModel::TypeSpacing(int attribute, int32_t hundredths) {
  // Rounds to whole twips, so 602 hundredths are stored as 120 twips and later shown as 6.00.
  int32_t twips = MulDivRound(hundredths, 1, kHundredthsPerTwip);
  // Anything between nothing and a twip below it reads as automatic spacing.
  if (twips < 0 && twips > kAutoSpacing) twips = kAutoSpacing;
  SetParProp(m_format, attribute, twips);
}

void TParFormatModel::ChooseLineSpacing(TLineSpacingEntry entry) {
  if (entry == TLineSpacingEntry::Unselected) return;
  const TLineSpacingChoice& choice = kLineSpacingChoices[static_cast<size_t>(entry)];
  SetParProp(m_format, ppLineSpacing, choice.value);
  SetParProp(m_format, ppLineSpacingMode, choice.mode);
  // Needed when leaving "Multiple": "Single" stores 240, and with the old entry still in the view,
  // Refresh would keep showing "Multiple" with 1.00.
  m_view.lineEntry = entry;
}

void TParFormatModel::TypeLineSpacing(int32_t value) {
  if (m_view.lineInLines) {
    // 150 hundredths of a line become 150 * 240 / 100 = 360.
    SetParProp(m_format, ppLineSpacing, MulDivRound(value, kSingleLine, 100));
    SetParProp(m_format, ppLineSpacingMode, kModeLines);
    return;
  }
  const int32_t height = MulDivRound(value, 1, kHundredthsPerTwip);
  SetParProp(m_format, ppLineSpacing, m_view.lineEntry == TLineSpacingEntry::AtLeast ? height : -height);
  SetParProp(m_format, ppLineSpacingMode, kModeHeight);
}

void TParFormatModel::SetFlag(size_t flag, TParCheckState state) {
  if (flag >= kParDialogFlagAttributes.size()) return;
  const int attribute = kParDialogFlagAttributes[flag];
  // Grey is stored as the unset mark, so the attribute counts as not set from then on.
  SetParProp(m_format, attribute, state == TParCheckState::Grey ? kUnsetProp : state == TParCheckState::Checked ? 1 : 0);
}

void TParFormatModel::Clear(TParControl control) {
  switch (control) {
    case TParControl::Alignment: ClearParProp(m_format, ppAlignment); break;
    case TParControl::Outline: ClearParProp(m_format, ppOutlineLevel); break;
    case TParControl::Left: ClearParProp(m_format, ppLeftIndent); break;
    case TParControl::Right: ClearParProp(m_format, ppRightIndent); break;
    case TParControl::FirstKind:
    case TParControl::FirstValue:
      // The kind and the size are one attribute, so clearing either removes both, after the left
      // indent has been turned into the value shown.
      LeftIndentToShown();
      ClearParProp(m_format, ppFirstIndent);
      break;
    case TParControl::Before: ClearParProp(m_format, ppSpaceBefore); break;
    case TParControl::After: ClearParProp(m_format, ppSpaceAfter); break;
    case TParControl::LineKind:
      ClearParProp(m_format, ppLineSpacingMode);
      ClearParProp(m_format, ppLineSpacing);
      break;
    // The mode stays set, yet the list also becomes unselected at the next Refresh, which needs
    // both halves.
    case TParControl::LineValue: ClearParProp(m_format, ppLineSpacing); break;
  }
}

void TParFormatModel::Paste() {
  const TParFormatClipboard& clipboard = ParFormatClipboard();
  if (!clipboard.valid) return;
  for (int n = 0; n < kParPropCount; ++n) {
    // Style, outline level, list membership, table and collapsed state belong to the target
    // paragraph and are kept; the other attributes come from the clipboard.
    if (n == ppStyle || n == ppOutlineLevel || n == ppList || n == ppListLevel || n == ppInTable || n == ppCollapsed)
      continue;
    CopyParProp(m_format, n, clipboard.format);
  }
}

TParFormat TParFormatModel::DefaultTemplateFormat() const {
  TParFormat format = m_format;
  ClearParProp(format, ppStyle);
  ClearParProp(format, ppInTable);
  ClearParProp(format, ppCollapsed);
  return format;
}
