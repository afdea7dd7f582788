// The Font Format dialog's rules: what the controls show of a set and what each change makes of
// it, with and without unset allowed.

#include "dialogs/FontFormatModel.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace {

// Checks the rules of TFontFormatModel with no form or widgets. A model is built from a property
// set, option flags and a font name, and is then changed through the same calls a control would
// cause; Prop gives the current value and Result what the dialog hands back. SetOf leaves each
// property it isn't given unset, which the model treats differently from 0. Boxes use finer units
// than the set, so values are scaled on the way in and out.
TCharProps SetOf(std::initializer_list<std::pair<int, int32_t>> props) {
  TCharProps set = AllUnsetCharProps();
  for (const auto& [property, value] : props) set[static_cast<size_t>(property)] = value;
  return set;
}

TEST(FontFormatModel, BoxesShowTheSetInTheirUnits) {
  // Size and kerning go from half points to tenths of a point (21 gives 105, 24 gives 120), and
  // spacing from twips to hundredths (20 gives 100). The vertical offset is shown as it is, sign
  // included, and the sign also picks the type.
  const TFontFormatModel model(SetOf({{cpSize, 21}, {cpSpacing, 20}, {cpVerticalOffset, -3}, {cpKerning, 24}}), 0, u"");
  EXPECT_EQ(model.SizeBox(), 105) << "10.5 points";
  EXPECT_EQ(model.SpacingBox(), 100) << "1.00 pt";
  EXPECT_EQ(model.SpacingType(), kSignRaised);
  EXPECT_EQ(model.LocationBox(), -3);
  EXPECT_EQ(model.LocationType(), kSignLowered);
  EXPECT_EQ(model.KerningBox(), 120);
  EXPECT_EQ(model.Check(TFontCheck::Kerning), TCheckState::Checked);

  // Unset and 0 look alike in the spacing box but not in the type: spacing 0 selects Normal, while
  // the offset, left out here and so unset, selects nothing.
  const TFontFormatModel blank(SetOf({{cpSpacing, 0}, {cpKerning, 0}}), 0, u"");
  EXPECT_FALSE(blank.SizeBox()) << "unset";
  EXPECT_FALSE(blank.SpacingBox()) << "0 shows blank";
  EXPECT_EQ(blank.SpacingType(), kSignNormal);
  EXPECT_EQ(blank.LocationType(), -1) << "unset selects none";
  EXPECT_FALSE(blank.KerningBox());
}

TEST(FontFormatModel, ChangesMakeTheSet) {
  // One row: the set and options a model starts with, the change made to it, and the properties to
  // compare afterwards. Properties not listed in expected are not checked.
  struct TCase {
    const char* what;
    TCharProps set;
    uint8_t options;
    std::function<void(TFontFormatModel&)> change;
    std::vector<std::pair<int, int32_t>> expected;
  };
  // The common start for rows that need a known size and no spacing or offset. Kerning is left
  // unset, so the row that ticks it shows the value being taken from the size, 24.
  const TCharProps sized = SetOf({{cpSize, 24}, {cpSpacing, 0}, {cpVerticalOffset, 0}, {cpColor, int32_t(kColorAuto)}});
  // Values given to the box calls are in box units: 107 tenths of a point is 21.4 half points and
  // rounds to 21, and -150 hundredths is -30 twips. An emptied box passes no value; whether that
  // unsets the property or keeps the old value depends on kFontDialogUnsetAllowed. The effect rows
  // start with the excluded effect already on, so the expected 0 shows that it was cleared.
  const TCase cases[] = {
      {"a cleared size with unset allowed", sized, kFontDialogUnsetAllowed,
       [](TFontFormatModel& m) { m.SizeBoxChanged(std::nullopt, true); }, {{cpSize, kUnsetProp}}},
      {"a cleared size without it keeps the size", sized, 0,
       [](TFontFormatModel& m) { m.SizeBoxChanged(std::nullopt, true); }, {{cpSize, 24}}},
      {"a typed size rounds to half points", sized, 0, [](TFontFormatModel& m) { m.SizeBoxChanged(107, false); },
       {{cpSize, 21}}},
      {"Emboss on automatic colour turns it white and clears shadow, outline and engrave",
       SetOf({{cpColor, int32_t(kColorAuto)}, {cpShadow, 1}, {cpOutline, 1}, {cpEngrave, 1}}), 0,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::Emboss, TCheckState::Checked); },
       {{cpEmboss, 1}, {cpColor, 0xFFFFFF}, {cpShadow, 0}, {cpOutline, 0}, {cpEngrave, 0}}},
      {"clearing Emboss turns white back to automatic", SetOf({{cpColor, 0xFFFFFF}, {cpEmboss, 1}}), 0,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::Emboss, TCheckState::Unchecked); },
       {{cpEmboss, 0}, {cpColor, int32_t(kColorAuto)}}},
      {"Shadow on white turns it automatic and clears the relief", SetOf({{cpColor, 0xFFFFFF}, {cpEngrave, 1}}), 0,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::Shadow, TCheckState::Checked); },
       {{cpShadow, 1}, {cpColor, int32_t(kColorAuto)}, {cpEngrave, 0}, {cpEmboss, 0}}},
      {"Expanded from 0 gives 20 twips, then Compressed -20", sized, 0,
       [](TFontFormatModel& m) {
         // Checked between the two steps because the table compares only the final state. Going
         // from Expanded to Compressed keeps the amount and turns its sign, 20 to -20.
         m.ChooseSpacingType(kSignRaised);
         EXPECT_EQ(m.Prop(cpSpacing), 20);
         EXPECT_EQ(m.SpacingBox(), 100);
         m.ChooseSpacingType(kSignLowered);
       },
       {{cpSpacing, -20}}},
      {"Upper with no offset gives 3", sized, 0, [](TFontFormatModel& m) { m.ChooseLocationType(kSignRaised); },
       {{cpVerticalOffset, 3}}},
      {"Lower gives -3", sized, 0, [](TFontFormatModel& m) { m.ChooseLocationType(kSignLowered); },
       {{cpVerticalOffset, -3}}},
      {"Normal spacing is 0", SetOf({{cpSpacing, 40}}), 0, [](TFontFormatModel& m) { m.ChooseSpacingType(kSignNormal); },
       {{cpSpacing, 0}}},
      {"typed spacing keeps its sign", sized, 0, [](TFontFormatModel& m) { m.SpacingBoxChanged(-150, false); },
       {{cpSpacing, -30}}},
      {"Kerning with the size unset gives 20", SetOf({}), kFontDialogUnsetAllowed,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::Kerning, TCheckState::Checked); }, {{cpKerning, 20}}},
      {"Kerning takes the size", sized, 0,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::Kerning, TCheckState::Checked); }, {{cpKerning, 24}}},
      {"Strikeout drops the double strikeout", SetOf({{cpDoubleStrike, 1}}), 0,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::Strike, TCheckState::Checked); },
       {{cpStrike, 1}, {cpDoubleStrike, 0}}},
      {"Subscript sets position 2", sized, 0,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::Subscript, TCheckState::Checked); },
       {{cpVerticalPosition, 2}}},
      {"small caps exclude all caps", SetOf({{cpAllCaps, 1}}), 0,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::SmallCaps, TCheckState::Checked); },
       {{cpSmallCaps, 1}, {cpAllCaps, 0}}},
      {"greying small caps with unset allowed greys all caps", SetOf({{cpAllCaps, 1}, {cpSmallCaps, 0}}),
       kFontDialogUnsetAllowed,
       [](TFontFormatModel& m) { m.CheckChanged(TFontCheck::SmallCaps, TCheckState::Grayed); },
       {{cpSmallCaps, kUnsetProp}, {cpAllCaps, kUnsetProp}}},
      {"Clear on the font empties its name too", SetOf({{cpFont, 7}}), kFontDialogUnsetAllowed,
       [](TFontFormatModel& m) {
         // The model starts with the name Arial, given in the loop below, so an empty name here
         // can only come from Clear.
         m.Clear(cpFont);
         EXPECT_EQ(m.FontName(), u"");
       },
       {{cpFont, kUnsetProp}}},
  };
  // Each row gets a model of its own, so no change carries over to the next. The row's text and
  // the property number are printed on failure, since all rows share one comparison.
  for (const TCase& c : cases) {
    TFontFormatModel model(c.set, c.options, u"Arial");
    c.change(model);
    for (const auto& [property, value] : c.expected) EXPECT_EQ(model.Prop(property), value) << c.what << ", property " << property;
  }
}

TEST(FontFormatModel, AMixedBoxIsGreyAndStaysUnsetUnlessClicked) {
  // Options are 0, so only the value a box arrives with can give it a third state: Bold comes
  // unset, Italic comes as 0.
  TFontFormatModel model(SetOf({{cpBold, kUnsetProp}, {cpItalic, 0}, {cpLanguage, 1033}}), 0, u"");
  EXPECT_EQ(model.Check(TFontCheck::Bold), TCheckState::Grayed);
  EXPECT_TRUE(model.ThreeState(TFontCheck::Bold)) << "arrived mixed";
  EXPECT_FALSE(model.ThreeState(TFontCheck::Italic)) << "arrived set, unset not allowed";
  // An untouched grey box must come back unset; returning 0 or 1 would force one value on text
  // that mixes both.
  EXPECT_EQ(model.Result()[cpBold], kUnsetProp);
  EXPECT_EQ(model.Result()[cpLanguage], kUnsetProp) << "the language always comes back unset";
  model.CheckChanged(TFontCheck::Bold, TCheckState::Checked);
  EXPECT_EQ(model.Result()[cpBold], 1);
  // The same Italic value has three states once unset is allowed, whatever it arrived with.
  EXPECT_TRUE(TFontFormatModel(SetOf({{cpItalic, 0}}), kFontDialogUnsetAllowed, u"").ThreeState(TFontCheck::Italic));
}

TEST(FontFormatModel, TheUnderlineColourIsOfferedWithAnUnderline) {
  // The colour is off only when the underline is known to be 0 and unset is not allowed. Each of
  // the three cases below changes one of these conditions and turns it on.
  EXPECT_FALSE(TFontFormatModel(SetOf({{cpUnderline, 0}}), 0, u"").UnderlineColorEnabled());
  EXPECT_TRUE(TFontFormatModel(SetOf({{cpUnderline, 1}}), 0, u"").UnderlineColorEnabled());
  EXPECT_TRUE(TFontFormatModel(SetOf({}), 0, u"").UnderlineColorEnabled()) << "unset counts as an underline";
  EXPECT_TRUE(TFontFormatModel(SetOf({{cpUnderline, 0}}), kFontDialogUnsetAllowed, u"").UnderlineColorEnabled());
}

}  // namespace
