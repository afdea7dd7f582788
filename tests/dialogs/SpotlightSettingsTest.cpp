// Spotlight Settings: the bits each control sets, the least band height, the first-use
// information once, Cancel still clearing the first-use bit, and the preview lighting its band.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QTimer>

#include "base/DlgButtons.h"
#include "controls/ValidCmp.h"
#include "dialogs/SpotlightForm.h"
#include "document/model/DocWindow.h"
#include "editor/DocForm.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"

namespace {

using namespace spotlight_flags;

constexpr int32_t kScreen = 900;
constexpr int32_t kDefault = 72;

TSpotlightSettingsModel Model(uint16_t flags, int32_t height = 0) {
  return TSpotlightSettingsModel(flags, height, kScreen, kDefault);
}

TEST(SpotlightSettingsModel, EachControlSetsItsBits) {
  struct TCase {
    const char* name;
    uint16_t start;
    void (*change)(TSpotlightSettingsModel&);
    uint16_t expected;
  };
  const TCase cases[] = {
      {"paragraph", 0, [](TSpotlightSettingsModel& m) { m.SetParagraph(true); }, kParagraph},
      {"line", kParagraph | kBlur, [](TSpotlightSettingsModel& m) { m.SetParagraph(false); }, kBlur},
      {"blur", 0, [](TSpotlightSettingsModel& m) { m.SetBlur(true); }, kBlur},
      {"light", kDimStrong, [](TSpotlightSettingsModel& m) { m.SetDimming(true, TDimLevel::Light); }, kDimLight},
      {"moderate", 0, [](TSpotlightSettingsModel& m) { m.SetDimming(true, TDimLevel::Moderate); }, kDimModerate},
      {"strong", kDimHeavy, [](TSpotlightSettingsModel& m) { m.SetDimming(true, TDimLevel::Strong); }, kDimStrong},
      {"heavy", 0, [](TSpotlightSettingsModel& m) { m.SetDimming(true, TDimLevel::Heavy); }, kDimHeavy},
      {"no dimming", kDimHeavy | kCenter, [](TSpotlightSettingsModel& m) { m.SetDimming(false, TDimLevel::Light); }, kCenter},
      {"centre", 0, [](TSpotlightSettingsModel& m) { m.SetCenter(true); }, kCenter},
      {"hide cursor", kBlur, [](TSpotlightSettingsModel& m) { m.SetHideCursor(true); }, kBlur | kHideCursor},
  };
  for (const TCase& c : cases) {
    TSpotlightSettingsModel model = Model(c.start);
    c.change(model);
    EXPECT_EQ(model.Flags(), c.expected) << c.name;
  }
}

TEST(SpotlightSettingsModel, TheListShowsTheHighestLevelAndStrongWithoutDimming) {
  EXPECT_EQ(Model(0).DimLevel(), TDimLevel::Strong);
  EXPECT_FALSE(Model(0).Dimming());
  EXPECT_EQ(Model(kDimLight | kDimModerate).DimLevel(), TDimLevel::Moderate);
  EXPECT_EQ(Model(0xC9).DimLevel(), TDimLevel::Strong);
}

TEST(SpotlightSettingsModel, TheLeastHeightFollowsTheBoxAndValidFieldsOnly) {
  TSpotlightSettingsModel model = Model(0);
  EXPECT_FALSE(model.MinimumOn());
  EXPECT_EQ(model.FieldHeight(), kDefault);
  model.SetHeightField(100);  // the field is shut while there is no minimum
  EXPECT_EQ(model.MinHeight(), 0);
  model.SetMinimumOn(true, std::nullopt);
  EXPECT_EQ(model.MinHeight(), kDefault);
  model.SetHeightField(120);
  EXPECT_EQ(model.MinHeight(), 120);
  for (const std::optional<int32_t> invalid : {std::optional<int32_t>{}, std::optional<int32_t>{15}, std::optional<int32_t>{kScreen + 1}}) {
    model.SetHeightField(invalid);
    EXPECT_EQ(model.MinHeight(), 120);
    EXPECT_FALSE(model.CanAccept(invalid));
  }
  EXPECT_TRUE(model.CanAccept(kScreen));
  model.SetMinimumOn(false, 120);
  EXPECT_EQ(model.MinHeight(), 0);
  EXPECT_TRUE(model.CanAccept(std::nullopt));
  model.SetMinimumOn(true, 200);
  EXPECT_EQ(model.MinHeight(), 200);
  // Heights below 16 count as none.
  EXPECT_FALSE(Model(0, 10).MinimumOn());
}

TEST(SpotlightSettingsModel, TheFirstUseIsToldOnceAndItsBitCleared) {
  TSpotlightSettingsModel model = Model(0xC9);
  EXPECT_TRUE(model.TakeFirstUse());
  EXPECT_EQ(model.Flags(), 0x49);
  EXPECT_FALSE(model.TakeFirstUse());
}

// The dialog as a user meets it: the first opening informs once, the controls show the flags,
// and Cancel gives nothing back but the cleared first-use bit.
TEST(SpotlightForm, TheFirstOpeningInformsOnceAndCancelStillClearsTheFirstUseBit) {
  platform::TScriptedPrompts prompts;
  uint16_t flags = 0xC9;
  int32_t height = 80;
  bool dimListEnabled = false;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TSpotlightForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Spotlight Settings"));
    EXPECT_TRUE(form->BlurBox()->isChecked());
    EXPECT_TRUE(form->CenterBox()->isChecked());
    EXPECT_TRUE(form->HBox()->isChecked());
    EXPECT_EQ(form->HEdit()->Value(), 80);
    EXPECT_EQ(form->DimBox2()->ItemIndex(), 2);
    form->DimBox()->click();  // dimming off: the list shuts
    dimListEnabled = form->DimBox2()->isEnabled();
    form->FormActivate();
    form->FormActivate();  // activated again: nothing more to tell
    form->reject();
  });
  EXPECT_FALSE(ShowSpotlightSettings(flags, height));
  EXPECT_FALSE(dimListEnabled);
  EXPECT_EQ(flags, 0x49);
  EXPECT_EQ(height, 80);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, TSpotlightSettingsModel::kFirstUseText);
}

TEST(SpotlightForm, OkGivesBackWhatTheControlsSet) {
  platform::TScriptedPrompts prompts;
  uint16_t flags = 0x49;
  int32_t height = 0;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TSpotlightForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_FALSE(form->HEdit()->isEnabled());
    form->CursorBox()->click();
    form->HBox()->click();
    form->ButtonClicked(TDlgButtonKind::Ok);
  });
  EXPECT_TRUE(ShowSpotlightSettings(flags, height));
  EXPECT_EQ(flags, 0x49 | kHideCursor);
  EXPECT_GE(height, 16);
  EXPECT_TRUE(prompts.Asked().empty());
}

// The preview dims what lies outside the caret's line: the top of the picture is darker with
// heavy dimming than without.
TEST(SpotlightPreview, DimmingDarkensWhatLiesOutsideTheLitLine) {
  // The preview paints through a document window of its own, as in the program.
  const TDocWindowFactory previous = SetDocWindowFactory({});
  InstallDocFormFactory();
  const auto brightness = [](uint16_t flags) {
    const platform::TBitmap picture = BuildSpotlightPreview(flags, 0, true, 300, 350);
    EXPECT_FALSE(picture.IsEmpty());
    int64_t sum = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < picture.Width(); ++x) {
        const uint32_t pixel = picture.PixelColor(x, y);
        sum += (pixel & 0xFF) + ((pixel >> 8) & 0xFF) + ((pixel >> 16) & 0xFF);
      }
    return sum;
  };
  EXPECT_GT(brightness(0), 0);
  EXPECT_LT(brightness(kDimHeavy), brightness(0));
  SetDocWindowFactory(previous);
}

// Centred, the lit line sits in the middle of the picture: the text starts lower down.
TEST(SpotlightPreview, CentringMovesTheLitLineToTheMiddle) {
  const TDocWindowFactory previous = SetDocWindowFactory({});
  InstallDocFormFactory();
  const auto firstTextRow = [](uint16_t flags) {
    const platform::TBitmap picture = BuildSpotlightPreview(flags, 0, false, 300, 350);
    const uint32_t background = picture.PixelColor(picture.Width() - 1, 0);
    for (int y = 0; y < picture.Height(); ++y)
      for (int x = 0; x < picture.Width(); ++x)
        if (picture.PixelColor(x, y) != background) return y;
    return picture.Height();
  };
  const int top = firstTextRow(0);
  const int centred = firstTextRow(kCenter);
  EXPECT_LT(top, 40);
  EXPECT_GT(centred, top + 20);
  EXPECT_LT(centred, 350 / 2);
  SetDocWindowFactory(previous);
}

}  // namespace
