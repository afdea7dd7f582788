/*
 * Keeps the working character set behind the font dialog's controls and applies the rules that tie
 * its properties together. Controls read it through queries that turn a stored value into a box
 * value, list index or check state, and report edits through change methods that write back with
 * Put. One edit can move other properties, so the other controls have to be read again afterwards.
 * The set as it arrived is kept apart and only decides which check boxes offer grey.
 */
#include "dialogs/FontFormatModel.h"

#include <cstdlib>
#include <utility>

namespace {

constexpr int32_t kDefaultSpacingTwips = 20;
constexpr int32_t kDefaultOffset = 3;
constexpr int32_t kKerningWithoutSize = 20;
constexpr uint32_t kWhite = 0xFFFFFF;

int32_t StateValue(TCheckState state) {
  switch (state) {
    case TCheckState::Checked: return 1;
    case TCheckState::Grayed: return kUnsetProp;
    case TCheckState::Unchecked: break;
  }
  return 0;
}

}  // namespace

// Superscript and Subscript share one property, so at most one of the two can show as checked, and
// both go grey together when it is unset.
int FontCheckProperty(TFontCheck check) {
  switch (check) {
    case TFontCheck::Bold: return cpBold;
    case TFontCheck::Italic: return cpItalic;
    case TFontCheck::Strike: return cpStrike;
    case TFontCheck::DoubleStrike: return cpDoubleStrike;
    case TFontCheck::Superscript:
    case TFontCheck::Subscript: return cpVerticalPosition;
    case TFontCheck::SmallCaps: return cpSmallCaps;
    case TFontCheck::AllCaps: return cpAllCaps;
    case TFontCheck::Shadow: return cpShadow;
    case TFontCheck::Outline: return cpOutline;
    case TFontCheck::Emboss: return cpEmboss;
    case TFontCheck::Engrave: return cpEngrave;
    case TFontCheck::Kerning: return cpKerning;
  }
  return cpBold;
}

TFontFormatModel::TFontFormatModel(const TCharProps& set, uint8_t options, std::u16string fontName)
    : m_set(set), m_arrived(set), m_options(options), m_fontName(std::move(fontName)) {}

// Unset gives -1, no list entry; otherwise only the sign counts, so 30 gives kSignRaised and -30
// gives kSignLowered.
int TFontFormatModel::SignIndex(int32_t value) {
  if (value == kUnsetProp) return -1;
  if (value > 0) return kSignRaised;
  return value < 0 ? kSignLowered : kSignNormal;
}

// The 2 added away from zero makes the truncating division round to the nearest: 113 becomes 115 /
// 5 = 23 and 112 becomes 114 / 5 = 22, while -113 gives -23.
int32_t TFontFormatModel::FromBox(int32_t value) { return (value + (value >= 0 ? 2 : -2)) / 5; }

std::optional<int32_t> TFontFormatModel::SizeBox() const {
  if (Prop(cpSize) == kUnsetProp) return std::nullopt;
  return Prop(cpSize) * 5;
}

std::optional<int32_t> TFontFormatModel::ScaleBox() const {
  if (Prop(cpScale) == kUnsetProp) return std::nullopt;
  return Prop(cpScale);
}

// Zero is blank as well as unset here; SpacingType tells the two apart, giving kSignNormal for
// zero and -1 for unset.
std::optional<int32_t> TFontFormatModel::SpacingBox() const {
  const int32_t spacing = Prop(cpSpacing);
  if (spacing == kUnsetProp || spacing == 0) return std::nullopt;
  return spacing * 5;
}

std::optional<int32_t> TFontFormatModel::LocationBox() const {
  const int32_t offset = Prop(cpVerticalOffset);
  if (offset == kUnsetProp || offset == 0) return std::nullopt;
  return offset;
}

std::optional<int32_t> TFontFormatModel::KerningBox() const {
  const int32_t kerning = Prop(cpKerning);
  if (kerning == kUnsetProp || kerning == 0) return std::nullopt;
  return kerning * 5;
}

// Superscript is stored as 1 and Subscript as 2 in the same property, while Kerning holds a size,
// so there any set value but zero counts as checked.
TCheckState TFontFormatModel::Check(TFontCheck check) const {
  const int32_t value = Prop(FontCheckProperty(check));
  if (value == kUnsetProp) return TCheckState::Grayed;
  int32_t on = 1;
  if (check == TFontCheck::Subscript) on = 2;
  if (check == TFontCheck::Kerning) return value != 0 ? TCheckState::Checked : TCheckState::Unchecked;
  return value == on ? TCheckState::Checked : TCheckState::Unchecked;
}

// Asks the set as it arrived, not the working one, so a box that began grey can return to grey
// after it has been checked.
bool TFontFormatModel::ThreeState(TFontCheck check) const {
  return UnsetAllowed() || m_arrived[static_cast<size_t>(FontCheckProperty(check))] == kUnsetProp;
}

bool TFontFormatModel::UnderlineColorEnabled() const { return Prop(cpUnderline) != 0 || UnsetAllowed(); }

// Typing keeps only the name; the font property still holds the earlier font until SetFont or
// ChooseFont writes a record, except that an emptied name unsets it when unset is allowed.
void TFontFormatModel::TypeFontName(const std::u16string& name) {
  m_fontName = name;
  if (UnsetAllowed() && name.empty()) Put(cpFont, kUnsetProp);
}

void TFontFormatModel::ChooseFont(THandle font, const std::u16string& name) {
  m_fontName = name;
  Put(cpFont, static_cast<int32_t>(font));
}

void TFontFormatModel::SizeBoxChanged(std::optional<int32_t> value, bool empty) {
  if (value) return Put(cpSize, FromBox(*value));
  if (UnsetAllowed() && empty) Put(cpSize, kUnsetProp);
}

void TFontFormatModel::ChooseSize(int32_t halfPoints) { Put(cpSize, halfPoints); }

void TFontFormatModel::SetColor(int property, uint32_t color) { Put(property, static_cast<int32_t>(color)); }

void TFontFormatModel::ChooseUnderline(int32_t code) { Put(cpUnderline, code); }

void TFontFormatModel::CheckChanged(TFontCheck check, TCheckState state) {
  const int property = FontCheckProperty(check);
  const int32_t value = StateValue(state);
  switch (check) {
    case TFontCheck::Strike:
    case TFontCheck::DoubleStrike: {
      Put(property, value);
      const int other = check == TFontCheck::Strike ? cpDoubleStrike : cpStrike;
      if (value == 1 && Prop(other) == 1) Put(other, 0);
      return;
    }
    case TFontCheck::Superscript:
    case TFontCheck::Subscript:
      Put(cpVerticalPosition, value == 1 ? (check == TFontCheck::Superscript ? 1 : 2) : value);
      return;
    case TFontCheck::SmallCaps:
    case TFontCheck::AllCaps: {
      const int other = check == TFontCheck::SmallCaps ? cpAllCaps : cpSmallCaps;
      Put(property, value);
      // Checking one clears the other. With unset allowed, the other also follows to 0 or unset,
      // so the pair goes grey together.
      if (value == 1 || UnsetAllowed()) Put(other, value == 1 ? 0 : value);
      return;
    }
    case TFontCheck::Shadow:
    case TFontCheck::Outline:
      Put(property, value);
      // Unchecking clears both relief effects too; only grey leaves them.
      if (value != kUnsetProp) {
        Put(cpEmboss, 0);
        Put(cpEngrave, 0);
      }
      // White goes back to automatic, since relief, just cleared, may have set it; a white picked
      // by hand changes too.
      if (value == 1 && static_cast<uint32_t>(Prop(cpColor)) == kWhite) Put(cpColor, static_cast<int32_t>(kColorAuto));
      return;
    case TFontCheck::Emboss:
    case TFontCheck::Engrave: {
      Put(property, value);
      if (value != kUnsetProp) {
        Put(cpShadow, 0);
        Put(cpOutline, 0);
        Put(check == TFontCheck::Emboss ? cpEngrave : cpEmboss, 0);
      }
      // Relief shows as white text: automatic turns white, and back.
      const uint32_t color = static_cast<uint32_t>(Prop(cpColor));
      if (value == 1 && color == kColorAuto) Put(cpColor, static_cast<int32_t>(kWhite));
      if (value != 1 && color == kWhite) Put(cpColor, static_cast<int32_t>(kColorAuto));
      return;
    }
    case TFontCheck::Kerning: {
      const int32_t size = Prop(cpSize);
      // Checking stores the font size as the kerning value, so size 24 shows as 120 in the box, or
      // 12.0 points; with the size unset it is 20.
      Put(cpKerning, value == 1 ? (size == kUnsetProp ? kKerningWithoutSize : size) : value);
      return;
    }
    default: Put(property, value); return;
  }
}

void TFontFormatModel::ScaleBoxChanged(std::optional<int32_t> value, bool empty) {
  if (value) return Put(cpScale, *value);
  if (UnsetAllowed() && empty) Put(cpScale, kUnsetProp);
}

void TFontFormatModel::SetSigned(int property, int index, int32_t byDefault) {
  const int32_t value = Prop(property);
  // Switching direction keeps the distance: -30 turned to raised becomes 30. The default stands in
  // for zero and unset, which also keeps the unset marker out of abs. An index outside the three
  // writes nothing.
  const int32_t magnitude = value == kUnsetProp || value == 0 ? byDefault : std::abs(value);
  if (index == kSignNormal) Put(property, 0);
  if (index == kSignRaised) Put(property, magnitude);
  if (index == kSignLowered) Put(property, -magnitude);
}

void TFontFormatModel::ChooseSpacingType(int index) { SetSigned(cpSpacing, index, kDefaultSpacingTwips); }

void TFontFormatModel::SpacingBoxChanged(std::optional<int32_t> value, bool empty) {
  if (value) return Put(cpSpacing, FromBox(*value));
  if (UnsetAllowed() && empty) Put(cpSpacing, kUnsetProp);
}

void TFontFormatModel::ChooseLocationType(int index) { SetSigned(cpVerticalOffset, index, kDefaultOffset); }

void TFontFormatModel::LocationBoxChanged(std::optional<int32_t> value, bool /*empty*/) {
  if (value) Put(cpVerticalOffset, *value);
}

void TFontFormatModel::KerningBoxChanged(std::optional<int32_t> value, bool empty) {
  if (value) return Put(cpKerning, FromBox(*value));
  if (UnsetAllowed() && empty) Put(cpKerning, kUnsetProp);
}

void TFontFormatModel::Clear(int property) {
  Put(property, kUnsetProp);
  if (property == cpFont) m_fontName.clear();
}

void TFontFormatModel::Paste(const TCharProps& set, std::u16string fontName) {
  m_set = set;
  m_fontName = std::move(fontName);
}

TCharProps TFontFormatModel::Result() const {
  TCharProps result = m_set;
  result[cpLanguage] = kUnsetProp;
  return result;
}
