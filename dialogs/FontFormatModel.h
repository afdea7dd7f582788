#pragma once
// The Font Format dialog's rules apart from its window: the working character set, the font name
// typed, what each control shows of the set and what each change does to it. Number boxes hold
// the values as the boxes show them (sizes in tenths of a point, spacing in hundredths).

#include <cstdint>
#include <optional>
#include <string>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "commands/FontDialogs.h"


enum class TCheckState : uint8_t { Unchecked, Checked, Grayed };

// The dialog's check boxes, each editing one property.
enum class TFontCheck : uint8_t {
  Bold, Italic, Strike, DoubleStrike, Superscript, Subscript, SmallCaps, AllCaps, Shadow, Outline, Emboss, Engrave, Kerning
};
// The property a check box edits.
int FontCheckProperty(TFontCheck check);

// Spacing and location types: the index in their lists, -1 none.
constexpr int kSignNormal = 0;
constexpr int kSignRaised = 1;   // "Expanded", "Upper"
constexpr int kSignLowered = 2;  // "Compressed", "Lower"

class TFontFormatModel {
 public:
  TFontFormatModel(const TCharProps& set, uint8_t options, std::u16string fontName);

  const TCharProps& Set() const { return m_set; }
  int32_t Prop(int property) const { return m_set[static_cast<size_t>(property)]; }
  uint8_t Options() const { return m_options; }
  bool UnsetAllowed() const { return (m_options & kFontDialogUnsetAllowed) != 0; }
  const std::u16string& FontName() const { return m_fontName; }

  // What the controls show. Box values are blank (nullopt) as the dialog shows them.
  std::optional<int32_t> SizeBox() const;
  std::optional<int32_t> ScaleBox() const;
  int SpacingType() const { return SignIndex(Prop(cpSpacing)); }
  std::optional<int32_t> SpacingBox() const;
  int LocationType() const { return SignIndex(Prop(cpVerticalOffset)); }
  std::optional<int32_t> LocationBox() const;
  std::optional<int32_t> KerningBox() const;
  TCheckState Check(TFontCheck check) const;
  // The check box offers its grey state: its property arrived unset, or unset is allowed.
  bool ThreeState(TFontCheck check) const;
  // The underline colour box is enabled.
  bool UnderlineColorEnabled() const;

  // Changes, as the controls report them.
  void TypeFontName(const std::u16string& name);
  void ChooseFont(THandle font, const std::u16string& name);
  // A number box's text: its value when it reads as one, nullopt when not; empty tells a blank
  // box, which with unset allowed sets the property unset.
  void SizeBoxChanged(std::optional<int32_t> value, bool empty);
  void ChooseSize(int32_t halfPoints);
  void SetColor(int property, uint32_t color);
  void ChooseUnderline(int32_t code);
  void CheckChanged(TFontCheck check, TCheckState state);
  void ScaleBoxChanged(std::optional<int32_t> value, bool empty);
  void ChooseSpacingType(int index);
  void SpacingBoxChanged(std::optional<int32_t> value, bool empty);
  void ChooseLocationType(int index);
  void LocationBoxChanged(std::optional<int32_t> value, bool empty);
  void KerningBoxChanged(std::optional<int32_t> value, bool empty);
  // "&Clear" on the control of the property; the font name empties with the font.
  void Clear(int property);
  // "Paste": the Format Brush's set replaces the working one; the name follows its font.
  void Paste(const TCharProps& set, std::u16string fontName);
  // The font record validated on OK, Copy or Default...
  void SetFont(THandle font) { m_set[cpFont] = static_cast<int32_t>(font); }

  // The set handed back on OK: the working set, the language unset.
  TCharProps Result() const;

 private:
  static int SignIndex(int32_t value);
  void Put(int property, int32_t value) { m_set[static_cast<size_t>(property)] = value; }
  // Box value (hundredths or tenths) to the set's units: divided by 5, rounded.
  static int32_t FromBox(int32_t value);
  void SetSigned(int property, int index, int32_t byDefault);

  TCharProps m_set;
  TCharProps m_arrived;
  uint8_t m_options;
  std::u16string m_fontName;
};
