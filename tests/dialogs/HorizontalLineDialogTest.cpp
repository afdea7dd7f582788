// The Horizontal Line dialog: the width's mode and conversions against the available width, the
// height, and what "&Default..." stores.

#include <gtest/gtest.h>

#include "base/MeasureUnits.h"
#include "base/ProgramOptions.h"
#include "controls/ValidCmp.h"
#include "dialogs/HorizontalLineForm.h"
#include "dialogs/HorizontalLineModel.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Sets just the listed properties. The models and forms below write their changes straight into
// such an object, so it has to outlive them and is also where the tests read the results.
TShapeProps Line(std::initializer_list<std::pair<int32_t, int32_t>> values) {
  TShapeProps props;
  for (const auto& [id, value] : values) props.SetProp(id, value);
  return props;
}

TEST(HorizontalLineDialog, TheWidthOpensInItsModeAndConvertsBothWays) {
  struct TCase {
    const char* what;
    TShapeProps props;
    int32_t available;
    TLineWidthMode mode;
    int32_t shown;
  };
  // The stored percentage is in tenths, the shown one in hundredths: 500 is 50 % and shows as
  // 5000. Lengths are in twips both ways. 22 inches are 31680 twips, so 40000 is past that limit
  // and falls back to 100 %, whereas 12000 is merely cut to the available 9000.
  const TCase cases[] = {
      {"no percent and no length: 100 %", Line({{kShapePropPctHR, 0}, {kShapePropDxWidthHR, 0}}), 9000,
       TLineWidthMode::Percent, 10000},
      {"50 %", Line({{kShapePropPctHR, 500}}), 9000, TLineWidthMode::Percent, 5000},
      {"a length", Line({{kShapePropDxWidthHR, 2000}}), 9000, TLineWidthMode::Length, 2000},
      {"wider than the column shows the column", Line({{kShapePropDxWidthHR, 12000}}), 9000, TLineWidthMode::Length,
       9000},
      {"a length past 22 in: 100 %", Line({{kShapePropDxWidthHR, 40000}}), 9000, TLineWidthMode::Percent, 10000},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The model needs properties it can change, and the case is const, so each case works on a
    // copy.
    TShapeProps props = c.props;
    THorizontalLineModel model(props, c.available);
    EXPECT_EQ(model.Mode(), c.mode);
    EXPECT_EQ(model.ShownWidth(), c.shown);
  }

  TShapeProps half = Line({{kShapePropPctHR, 500}});
  THorizontalLineModel model(half, 9000);
  // Half of 9000 is 4500. The percentage is set to 0 at the same time, since a percentage left in
  // place would still decide the mode; going back, 4500 of 9000 gives 500 again.
  model.SetMode(TLineWidthMode::Length);
  EXPECT_EQ(half.GetProp(kShapePropDxWidthHR), 4500);
  EXPECT_EQ(half.GetProp(kShapePropPctHR), 0);
  model.SetMode(TLineWidthMode::Percent);
  EXPECT_EQ(half.GetProp(kShapePropPctHR), 500) << "back to 50 %";
}

// With no available width there is nothing to take a percentage of: the line becomes 100 %.
TEST(HorizontalLineDialog, PercentWithoutAnAvailableWidthIsTheWholeWidth) {
  TShapeProps props = Line({{kShapePropDxWidthHR, 2000}});
  THorizontalLineModel model(props, 0);
  ASSERT_EQ(model.Mode(), TLineWidthMode::Length);
  model.SetMode(TLineWidthMode::Percent);
  // 1000 tenths are 100 %. Dividing the 2000 twips by an available width of 0 is not possible, so
  // the length is not used.
  EXPECT_EQ(props.GetProp(kShapePropPctHR), 1000);
}

TEST(HorizontalLineDialog, HeightColourAndAlignment) {
  TShapeProps props = Line({{kShapePropDxHeightHR, 1}, {kShapePropAlignHR, 7}});
  THorizontalLineModel model(props, 9000);
  // The height is stored in twips and shown in hundredths of a point, with 20 twips to the point:
  // 30 twips are 1.5 pt, shown as 150. The stored 1 is out of range and replaced by that default.
  EXPECT_EQ(model.ShownHeight(), 150) << "out of range: 30 twips, 1.5 pt";
  EXPECT_EQ(model.Alignment(), 0) << "anything else is left";
  // The same conversion backwards: 600 hundredths are 6 pt, which makes 120 twips.
  model.SetHeight(600);
  EXPECT_EQ(props.GetProp(kShapePropDxHeightHR), 120);
  model.SetAlignment(2);
  EXPECT_EQ(model.Alignment(), 2);
}

TEST(HorizontalLineDialog, DefaultStoresOnlyTheFiveLineProperties) {
  testsupport::TScopedOptions<TGeneralOptions> options{GeneralOptions()};
  // The last two properties make the shape a horizontal line and must not appear in the stored
  // default. No width in twips is set, so the stored text has no group for it either.
  TShapeProps props = Line({{kShapePropFillColor, 255}, {kShapePropPctHR, 500}, {kShapePropAlignHR, 2},
                            {kShapePropDxHeightHR, 60}, {kShapePropFHorizRule, 1}, {kShapePropShapeType, 1}});
  THRForm form(props, 9000);
  platform::TScriptedPrompts prompts;
  // The answer has to be queued before the click, because the question is asked and answered
  // inside DefBtnClick.
  prompts.PushChoice("No");
  form.DefBtnClick();
  EXPECT_EQ(GeneralOptions().horizontalRuleProps, TGeneralOptions{}.horizontalRuleProps) << "No keeps the default";
  prompts.PushChoice("Yes");
  form.DefBtnClick();
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, "Do you want the current horizontal line formatting to become default?");
  EXPECT_EQ(GeneralOptions().horizontalRuleProps,
            "{\\sp{\\sn fillColor}{\\sv 255}}{\\sp{\\sn pctHR}{\\sv 500}}{\\sp{\\sn alignHR}{\\sv 2}}"
            "{\\sp{\\sn dxHeightHR}{\\sv 60}}");
  EXPECT_EQ(form.result(), kModalNone) << "the dialog stays open";
}

TEST(HorizontalLineDialog, TheFormShowsTheWidthInTheChosenMeasure) {
  // Has to come before the form is built, as the form takes the name of its second measure from
  // this unit.
  SetMeasurementUnit(TMeasureUnit::Centimeters);
  TShapeProps props = Line({{kShapePropPctHR, 500}});
  THRForm form(props, 9000);
  auto* width = form.findChild<TUpDownEdit*>(QStringLiteral("WEdt"));
  auto* measure = form.findChild<platform::ui::TComboBox*>(QStringLiteral("WCmbBx"));
  // findChild gives null when the name or the type does not match; the test stops here instead of
  // using a null pointer.
  ASSERT_TRUE(width && measure);
  EXPECT_EQ(width->Value(), 5000);
  EXPECT_EQ(measure->ItemText(1), "Centimeters");
  measure->setCurrentIndex(1);
  // Called by hand to play the part of the user confirming the new measure, which is what converts
  // the width.
  if (measure->OnConfirm) measure->OnConfirm(*measure);
  EXPECT_EQ(props.GetProp(kShapePropDxWidthHR), 4500);
  // 4500 twips are 7.9375 cm, so a value rounded for display does not come back exactly. For the
  // same reason the last check compares the property with what the field holds and not with 3000.
  EXPECT_NEAR(width->GetTwips(), 4500, 3) << "shown in centimetres";
  width->SetTwips(3000);
  EXPECT_EQ(props.GetProp(kShapePropDxWidthHR), width->GetTwips());
}

}  // namespace
