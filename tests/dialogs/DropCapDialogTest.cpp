// The Drop Cap dialog: its record kept as hexadecimal, mixed values shown blank and returned
// untouched, "None" disabling the fields, a font that is not installed, and the pictures.

#include <gtest/gtest.h>

#include <QLabel>

#include "controls/ValidCmp.h"
#include "dialogs/DropCapForm.h"
#include "dialogs/DropCapModel.h"
#include "platform/Bitmap.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"

namespace {

// Finds a control by its object name and type, and reports a missing one under that name.
template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// Dropped position, three lines, no distance. Unreadable text falls back to this record.
constexpr TDropCapRecordBytes kDefaults{1, 3, 0, 0, 0, 0, 0, 0};

TEST(DropCapDialog, TheRecordRoundTripsAsHexadecimalAndDamageGivesTheDefaults) {
  // Byte 0 is the position and byte 1 the line count. Bytes 2 and 3 are the distance, low byte
  // first, so 0x68 0x01 is 0x0168 or 360. The last four are carried along without being
  // interpreted.
  const TDropCapRecordBytes record{2, 5, 0x68, 0x01, 9, 8, 7, 6};
  EXPECT_EQ(DropCapRecordText(record), "02056801" "09080706");
  EXPECT_EQ(DropCapRecordFromText(DropCapRecordText(record)), record);
  EXPECT_EQ(DropCapRecordFromText("0205680109080706"), record) << "lower case too";
  struct TCase {
    const char* what;
    const char* text;
  };
  // A whole record is exactly 16 hexadecimal digits. The line count must be from 1 to 10, so 0x0B,
  // eleven, is refused. One bad field discards the whole record and not just that field.
  const TCase damaged[] = {
      {"empty", ""},
      {"too short", "0105"},
      {"too long", "010500000000000000"},
      {"not hexadecimal", "01G5000000000000"},
      {"position out of range", "0705000000000000"},
      {"no lines", "0100000000000000"},
      {"eleven lines", "010B000000000000"},
  };
  for (const TCase& c : damaged) EXPECT_EQ(DropCapRecordFromText(c.text), kDefaults) << c.what;
}

TEST(DropCapDialog, NoneDisablesTheFieldsAndMixedValuesStayBlank) {
  // 0x80 as the line count and 0x8000 as the distance mark values that differ between the drop
  // caps. They must show as blank fields and never as numbers.
  const TDropCapRecordBytes mixed{1, 0x80, 0x00, 0x80, 1, 2, 3, 4};
  TDropCapForm form(mixed, u"", {u"Liberation Serif", u"DejaVu Sans"});
  auto* lines = Child<TUpDownEdit>(form, "LineEdt");
  auto* distance = Child<TUpDownEdit>(form, "DistEdt");
  auto* font = Child<platform::ui::TComboBox>(form, "FntBx");
  EXPECT_TRUE(lines->Blank()) << "the drop caps differ";
  EXPECT_TRUE(distance->Blank());
  EXPECT_TRUE(lines->isEnabled());
  // Entry 0 stands for leaving the font alone, and the installed fonts follow it.
  EXPECT_EQ(font->ItemText(0), "(current font)");
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk) << "blank fields are valid";
  EXPECT_EQ(form.Model().Record(), mixed) << "0x80 and 0x8000 come back, the rest passes through";

  form.ChoosePosition(TDropCapPosition::None);
  for (QWidget* field : std::initializer_list<QWidget*>{lines, distance, font}) EXPECT_FALSE(field->isEnabled());
  // The position None is stored as 0. Choosing another position opens the fields again.
  EXPECT_EQ(form.Model().Record()[0], 0);
  form.ChoosePosition(TDropCapPosition::InMargin);
  EXPECT_TRUE(lines->isEnabled());
  // Text typed into the field must reach the model without a further call.
  lines->setText(QStringLiteral("4"));
  EXPECT_EQ(form.Model().Lines(), 4);
}

TEST(DropCapDialog, AFontThatIsNotInstalledShowsTheCurrentFont) {
  TDropCapModel missing(kDefaults, u"No Such Font", {u"Liberation Serif"});
  EXPECT_EQ(missing.FontIndex(), 0);
  EXPECT_EQ(missing.FontName(), u"") << "OK returns the current font";
  TDropCapModel installed(kDefaults, u"Liberation Serif", {u"DejaVu Sans", u"Liberation Serif"});
  // "Liberation Serif" is at 1 in the list passed in. The entry for the current font comes first,
  // so its index is 2.
  EXPECT_EQ(installed.FontIndex(), 2);
  EXPECT_EQ(installed.FontName(), u"Liberation Serif");
}

TEST(DropCapDialog, ThePromptCarriesTheRecordAndOnlyItsFirstFourBytesComeBack) {
  TDropCapRecordBytes record{1, 3, 0, 0, 0xAA, 0xBB, 0xCC, 0xDD};
  std::u16string font = u"Liberation Serif";
  platform::TScriptedPrompts prompts;
  // The answer ends in four FF bytes that differ from the record's own, so the test shows which
  // ones are kept.
  prompts.Push({.choice = 0, .optionChecked = false, .value = "02066400FFFFFFFF"});
  ASSERT_TRUE(ShowDropCapDialog(record, font));
  EXPECT_EQ(prompts.Asked()[0].caption, "Drop Cap");
  EXPECT_EQ(prompts.Asked()[0].value, "01030000AABBCCDD");
  // Position 2, six lines and the distance 0x64 (100) come from the answer. AA to DD stay as they
  // were before the call.
  EXPECT_EQ(record, (TDropCapRecordBytes{2, 6, 0x64, 0, 0xAA, 0xBB, 0xCC, 0xDD}));
}

TEST(DropCapDialog, PicturesFrameTheChosenPosition) {
  platform::TBitmap picture;
  ASSERT_TRUE(picture.SetSize(60, 60, platform::TPixelFormat::Bits24));
  for (const bool chosen : {false, true}) {
    PaintDropCapPicture(picture, TDropCapPosition::Dropped, chosen);
    // The frame runs along the picture's edge, so one corner pixel is enough: white without a
    // frame, any other colour with one.
    const uint32_t corner = picture.PixelColor(0, 0);
    EXPECT_EQ(corner != 0xFFFFFF, chosen) << "a blue frame only when chosen";
  }
}

}  // namespace
