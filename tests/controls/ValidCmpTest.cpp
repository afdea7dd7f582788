/*
 * Takes the number fields from plain text functions up to TValEdit and TUpDownEdit with their
 * change reports, warnings, units and arrows. A value is a whole number with implied decimals, so
 * with two of them the text 1.5 is the value 150. The tests work in both directions: Type puts in
 * text for the field to read, and SetValue puts in a number for it to show. Decimal texts pass
 * through Local on the way in and in the expectations, so the results do not hang on the machine's
 * decimal separator.
 */
#include "controls/ValidCmp.h"

#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "base/MeasureUnits.h"
#include "platform/LocaleServices.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"

namespace {

// The tests write texts with a point; the field reads the locale's separator first.
std::u16string Local(std::u16string text) {
  const std::u16string separator = platform::Utf8ToUtf16(platform::LocaleDecimalSeparator());
  // The search goes on behind the inserted separator. Where the locale itself uses a point,
  // starting again at the same place would never end.
  for (size_t at = text.find(u'.'); at != std::u16string::npos; at = text.find(u'.', at + separator.size())) {
    text.replace(at, 1, separator);
  }
  return text;
}

void Type(TValEdit& field, const std::u16string& text) { field.setText(QString::fromStdU16String(text)); }

TEST(NumberFields, NormalizeDecimalTextCutsToTheImpliedDigits) {
  struct TCase {
    std::u16string text;
    int digits;
    std::u16string digitsOut;
  };
  const TCase cases[] = {
      {u".5", 2, u"050"},     {u"1,234", 2, u"123"}, {u"12", 2, u"1200"},   {u"-.25", 2, u"-025"},
      {u"1.999", 1, u"19"},   {u"abc", 2, u""},      {u"1.5", 0, u"1.5"},   {u"7", 0, u"7"},
  };
  // A missing whole part becomes 0 and missing decimals are filled up, so .5 with two digits gives
  // 050. Extra decimals are cut and not rounded: 1.999 with one digit is 19. With no digits the
  // text stays as it is, point included.
  for (const TCase& c : cases) {
    EXPECT_EQ(NormalizeDecimalText(c.text, c.digits), c.digitsOut) << platform::Utf16ToUtf8(c.text);
  }
  EXPECT_TRUE(IsAutoValue(u"aUTo"));
  // Case is ignored, but a trailing space makes it a different word.
  EXPECT_FALSE(IsAutoValue(u"Auto "));
}

TEST(NumberFields, TextsReadByStyle) {
  struct TCase {
    int32_t style;
    int32_t sepDigits;
    std::u16string tail;
    std::u16string text;
    bool valid;
    int32_t value;
  };
  // Letters repeat instead of counting like spreadsheet columns: AA is 26 + 1 = 27 and bb is 26 +
  // 2 = 28, while AB does not read at all. Mixed case fails as well, and 99999999999 is beyond 32
  // bits.
  const TCase cases[] = {
      {kNumberDecimal, 2, u"", u".5", true, 50},
      {kNumberDecimal, 2, u"", u"1,234", true, 123},
      {kNumberDecimal, 2, u" cm", u"12 cm", true, 1200},
      {kNumberDecimal, 2, u" cm", u"12cm", true, 1200},
      {kNumberDecimal, 2, u"", u"cm", false, 0},
      {kNumberDecimal, 2, u"", u"", false, 0},
      {kNumberDecimal, 0, u"", u"1.5", false, 0},
      {kNumberDecimal, 0, u"", u"+7", true, 7},
      {kNumberDecimal, 0, u"", u"7x", false, 0},
      {kNumberDecimal, 0, u"", u"99999999999", false, 0},
      {kNumberNoteSymbols, 2, u"", u"\u2020\u2020", true, 6},
      {kNumberNoteSymbols, 2, u"", u"*\u2020", false, 0},
      {kNumberLettersUpper, 2, u"", u"AA", true, 27},
      {kNumberLettersLower, 2, u"", u"bb", true, 28},
      {kNumberLettersUpper, 2, u"", u"AB", false, 0},
      {kNumberLettersUpper, 2, u"", u"Aa", false, 0},
      {kNumberRomanLower, 2, u"", u"xiv", true, 14},
      {kNumberRomanUpper, 2, u"", u"XQ", false, 0},
      {kNumberTwoDigits, 0, u"", u"07", true, 7},
  };
  for (const TCase& c : cases) {
    TValEdit field;
    field.Min = -1000;
    field.Max = 100000;
    field.NumberStyle = c.style;
    field.SetSepDigits(c.sepDigits);
    field.SetTailString(c.tail);
    // 3 is not among the expected values, so finding it afterwards proves that a failed reading
    // left the value alone.
    field.SetValue(3);
    Type(field, Local(c.text));
    const std::string what = platform::Utf16ToUtf8(c.text);
    EXPECT_EQ(field.IsValid(), c.valid) << what;
    // Text that does not read never changes the value.
    EXPECT_EQ(field.Value(), c.valid ? c.value : 3) << what;
  }
}

TEST(NumberFields, ValuesShowByStyleWithoutADocument) {
  struct TCase {
    int32_t style;
    int32_t sepDigits;
    int32_t value;
    std::u16string shown;
  };
  // Trailing zeros are dropped, so 150 shows as 1.5 and 100 as 1, but 5 keeps its leading zeros as
  // 0.05. The tail follows the decimal style alone; letters, numerals, symbols and style 57 appear
  // without it.
  const TCase cases[] = {
      {kNumberDecimal, 2, 150, u"1.5 cm"}, {kNumberDecimal, 2, 100, u"1 cm"},   {kNumberDecimal, 2, 5, u"0.05 cm"},
      {kNumberDecimal, 2, -250, u"-2.5 cm"}, {kNumberDecimal, 2, 0, u"0 cm"},  {kNumberDecimal, 0, 100, u"100 cm"},
      {kNumberRomanUpper, 2, 14, u"XIV"},  {kNumberRomanLower, 2, 14, u"xiv"}, {kNumberLettersUpper, 2, 28, u"BB"},
      {kNumberLettersLower, 2, 3, u"c"},   {kNumberNoteSymbols, 2, 6, u"\u2020\u2020"},
      {kNumberTwoDigits, 2, 7, u"07"},     {kNumberTwoDigits, 2, 12, u"12"},   {57, 2, 150, u"150"},
  };
  for (const TCase& c : cases) {
    TValEdit field;
    field.Min = -1000;
    field.Max = 1000;
    field.NumberStyle = c.style;
    field.SetSepDigits(c.sepDigits);
    field.SetTailString(u" cm");
    field.SetValue(c.value);
    EXPECT_EQ(field.text().toStdU16String(), Local(c.shown)) << c.style << " " << c.value;
  }
}

TEST(NumberFields, SetValueTypingAndBlankReportChangesOnlyWhenThereAreAny) {
  TValEdit field;
  field.Min = 10;
  field.Max = 500;
  int changes = 0;
  field.OnValChange = [&](TValEdit&) { ++changes; };
  field.SetValue(200);
  EXPECT_EQ(changes, 1);
  field.SetValue(200);  // the text reads as it already
  field.SetValue(5);    // out of range: ignored
  field.SetValue(501);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(field.text().toStdU16String(), Local(u"2"));

  Type(field, Local(u"3.5"));
  EXPECT_EQ(field.Value(), 350);
  EXPECT_EQ(changes, 2);
  // The text means 900, above the limit of 500. It still counts as a change, because the field has
  // gone from valid to invalid.
  Type(field, u"9");  // out of range: reported, value kept
  EXPECT_EQ(field.Value(), 350);
  EXPECT_FALSE(field.IsValid());
  EXPECT_EQ(changes, 3);
  // The -1 is a marker: GetValidValue must leave its argument untouched while the field is
  // invalid.
  int32_t kept = -1;
  field.GetValidValue(kept);
  EXPECT_EQ(kept, -1);

  // Blanking empties the text but keeps the value of 350, so lifting it brings back 3.5. Neither
  // step counts as a change.
  field.SetBlank(true);
  EXPECT_TRUE(field.Blank());
  EXPECT_TRUE(field.text().isEmpty());
  EXPECT_TRUE(field.ValidateOrBlank());
  field.SetBlank(false);
  EXPECT_EQ(field.text().toStdU16String(), Local(u"3.5"));
  EXPECT_EQ(changes, 3);

  // Without the range check, 5 is accepted although Min is 10.
  field.RangeCheck = false;
  field.SetValue(5);
  EXPECT_EQ(field.Value(), 5);
}

TEST(NumberFields, ADialogWordIsReadThroughTheParser) {
  TValEdit field;
  // Min is -1 so that the value the parser gives for the word lies within the range.
  field.Min = -1;
  field.Max = 1000;
  field.OnParse = [](const std::u16string& text, int32_t& value) {
    if (!IsAutoValue(text)) return false;
    value = -1;
    return true;
  };
  Type(field, u"auto");
  EXPECT_TRUE(field.IsValid());
  EXPECT_EQ(field.Value(), -1);
}

TEST(NumberFields, WarningsNameTheRangeWithTheUnit) {
  struct TCase {
    std::u16string text;
    std::string warning;  // empty: valid, no warning
  };
  const TCase cases[] = {
      {u"abc", "The specified number is invalid."},
      {u"0.05", "The number must be between 0.1 cm and 5 cm."},
      {u"1", ""},
  };
  for (const TCase& c : cases) {
    QWidget dialog;
    auto* field = new TValEdit(&dialog);
    field->Min = 10;
    field->Max = 500;
    field->SetTailString(u" cm");
    Type(*field, Local(c.text));
    platform::TScriptedPrompts prompts;
    // The answer is queued before Validate runs, since the warning takes it from there instead of
    // waiting for a user. For the valid text no prompt may appear.
    prompts.PushChoice("OK");
    EXPECT_EQ(field->Validate(), c.warning.empty());
    if (c.warning.empty()) {
      EXPECT_TRUE(prompts.Asked().empty());
      continue;
    }
    ASSERT_EQ(prompts.Asked().size(), 1u);
    // The limits are named as the field would show them: 10 is 0.1 cm and 500 is 5 cm. The text
    // 0.05 means 5 and falls below the lower one.
    EXPECT_EQ(prompts.Asked()[0].text, platform::Utf16ToUtf8(Local(platform::Utf8ToUtf16(c.warning))));
  }
}

TEST(NumberFields, TwipsGoThroughTheMeasurementUnit) {
  // The unit is shared by the whole program, so it is remembered here and put back at the end.
  const TMeasureUnit unit = MeasurementUnit();
  SetMeasurementUnit(TMeasureUnit::Centimeters);
  TValEdit field;
  field.Max = 10000;
  field.SetUnitTail();
  // An inch has 1440 twips, so 1134 / 1440 * 2.54 is just over 2 cm, held as 200. Going back, 200
  // gives 1133.9, which rounds to 1134 again.
  field.SetTwips(1134);  // 2 cm
  EXPECT_EQ(field.Value(), 200);
  EXPECT_EQ(field.GetTwips(), 1134);
  EXPECT_EQ(field.text(), QString::fromStdU16String(Local(u"2 cm")));
  SetMeasurementUnit(unit);
}

TEST(NumberFields, StepsGoToTheNextMultipleWithinTheRange) {
  struct TCase {
    int32_t value;
    Qt::Key key;
    int32_t after;
  };
  // The results are those of cutting the value towards zero to a multiple of the step and then
  // moving by one step: 123 becomes 120 and goes to 130 or 110, and -123 becomes -120 and goes to
  // -110 or -130. The page keys do the same with 100, so 150 goes to 200 or 0.
  const TCase cases[] = {
      {123, Qt::Key_Up, 130},     {123, Qt::Key_Down, 110},   {120, Qt::Key_Up, 130},   {120, Qt::Key_Down, 110},
      {-123, Qt::Key_Up, -110},   {-123, Qt::Key_Down, -130}, {200, Qt::Key_PageUp, 300}, {150, Qt::Key_PageUp, 200}, {150, Qt::Key_PageDown, 0},
      {995, Qt::Key_Up, 1000},    {-995, Qt::Key_Down, -1000},
  };
  for (const TCase& c : cases) {
    TUpDownEdit field;
    field.Min = -1000;
    field.Max = 1000;
    field.SetValue(c.value);
    int steps = 0;
    field.OnStep = [&](TUpDownEdit&) { ++steps; };
    QTest::keyClick(&field, c.key);
    EXPECT_EQ(field.Value(), c.after) << c.value << " " << c.key;
    EXPECT_EQ(steps, 1);
  }
}

TEST(NumberFields, ThePlusSignStaysAndTheArrowsStandBesideTheField) {
  QWidget dialog;
  auto* field = new TUpDownEdit(&dialog);
  field->SetSepDigits(0);
  field->Min = -50;
  field->Max = 50;
  field->Increment = 2;
  field->setGeometry(20, 30, 70, 22);
  Type(*field, u"+3");
  EXPECT_EQ(field->Value(), 3);
  // 3 is cut to 2 and goes up to 4, and the sign the user typed is kept in the new text.
  field->Step(2);
  EXPECT_EQ(field->text(), "+4");

  dialog.show();
  platform::ui::TUpDown* arrows = field->UpDown();
  ASSERT_NE(arrows, nullptr);
  // The arrows are a sibling of the field and not its child. Qt does not pass moving, disabling or
  // hiding on to siblings, so the field has to do it, as the checks below require.
  EXPECT_EQ(arrows->parentWidget(), &dialog);
  EXPECT_EQ(arrows->geometry().topLeft(), QPoint(20 + 70 + 1, 30));
  EXPECT_EQ(arrows->height(), 22);
  QTest::mouseClick(arrows->Button(platform::ui::TUpDownButton::Down), Qt::LeftButton);
  EXPECT_EQ(field->Value(), 2);
  field->move(40, 30);
  EXPECT_EQ(arrows->x(), 40 + 70 + 1);
  field->setEnabled(false);
  EXPECT_FALSE(arrows->isEnabled());
  field->hide();
  EXPECT_FALSE(arrows->isVisible());
}

}  // namespace
