// The page settings and line numbers dialogs' rules: paper formats and orientation, mixed fields,
// the page clipboard, margin captions, and the checks on OK against the printer and the page.

#include <gtest/gtest.h>

#include "base/FormatProps.h"
#include "base/PaperSizes.h"
#include "dialogs/PageSettingsModel.h"

namespace {

// The tests rely on these defaults being an upright page of 12240 by 15840 twips, which is 8.5 by
// 11 inches at 1440 twips to the inch.
TPageSettingsRecord LetterRecord() {
  TPageSettingsRecord record;
  InitPageSettings(record.page);
  return record;
}

TEST(PageSettingsModel, StandardFormatsComeInTheOrientationAndOtherSizesAreCustom) {
  TPageSettingsRecord record = LetterRecord();
  record.page.orientation = 1;
  record.page.pageWidth = 15840;
  record.page.pageHeight = 12240;
  TPageSettingsModel model(record);
  // A4 is looked up by its size in twips. The assertion ends the test if it is not found, because
  // the result is used below as an index into PaperSizes().
  const int a4 = FindPaperSize(11906, 16838);
  ASSERT_NE(a4, kCustomPaperSize);
  // In landscape the width field takes the format's height and the height field its width, yet
  // SelectedPaper still recognises the exchanged pair as the same format.
  model.ChoosePaper(a4);
  EXPECT_EQ(*model.Field(TPageField::Width), PaperSizes()[static_cast<size_t>(a4)].height) << "landscape: exchanged";
  EXPECT_EQ(*model.Field(TPageField::Height), PaperSizes()[static_cast<size_t>(a4)].width);
  EXPECT_EQ(model.SelectedPaper(), a4);
  model.SetField(TPageField::Width, 10000);
  EXPECT_EQ(model.SelectedPaper(), kCustomPaperSize) << "an unmatched size shows \"custom\"";
  model.SetField(TPageField::Height, kUnsetProp);
  EXPECT_EQ(model.SelectedPaper(), -1) << "a mixed height selects nothing";

  TPageSettingsRecord mixed = LetterRecord();
  // With no orientation to go by, the model takes it from the format. A4 is taller than wide, so
  // the result is 0, upright.
  mixed.page.orientation = kUnsetByte;
  TPageSettingsModel fromMixed(mixed);
  fromMixed.ChoosePaper(a4);
  EXPECT_EQ(fromMixed.Orientation(), 0) << "a mixed orientation follows the format's shape";
}

// Landscape exchanges width and height only for a page that is taller than wide: 12240 by 15840
// becomes 15840 by 12240. The second half types a wide page while the orientation is 0, and
// switching to landscape must then leave both fields alone, or the page would end up tall again.
TEST(PageSettingsModel, LandscapeExchangesATallPageOnlyOnce) {
  TPageSettingsModel model(LetterRecord());
  model.SetOrientation(1);
  EXPECT_EQ(*model.Field(TPageField::Width), 15840);
  EXPECT_EQ(*model.Field(TPageField::Height), 12240);
  model.SetOrientation(0);
  model.SetField(TPageField::Width, 15840);
  model.SetField(TPageField::Height, 12240);
  model.SetOrientation(1);
  EXPECT_EQ(*model.Field(TPageField::Width), 15840) << "a wide page stays";
  EXPECT_EQ(model.Orientation(), 1);
}

// The captions follow the Mirror check at once. The ampersand marks the access key, which moves to
// the "n" in "Inside".
TEST(PageSettingsModel, MirrorMarginsRenameTheSideMargins) {
  TPageSettingsModel model(LetterRecord());
  EXPECT_STREQ(model.LeftCaption(), "&Left:");
  EXPECT_STREQ(model.RightCaption(), "&Right:");
  model.SetCheck(TPageCheck::Mirror, 1);
  EXPECT_STREQ(model.LeftCaption(), "I&nside:");
  EXPECT_STREQ(model.RightCaption(), "&Outside:");
}

TEST(PageSettingsModel, PasteIsOffUntilCopyAndRenewsTheGreyStates) {
  // The page clipboard is static and shared by the models, so it is emptied at both ends of the
  // test. Otherwise a copy left by another test would enable Paste here.
  TPageSettingsModel::ClearPageClipboard();
  TPageSettingsRecord mixed = LetterRecord();
  // A mixed facingPages value is what lets the odd/even check box show the grey state.
  mixed.page.facingPages = kUnsetByte;
  TPageSettingsModel model(mixed);
  EXPECT_TRUE(model.CheckAllowsGrey(TPageCheck::OddEven));
  EXPECT_FALSE(TPageSettingsModel::PasteEnabled());
  TPageSettingsModel other(LetterRecord());
  other.SetField(TPageField::Top, 2000);
  other.Copy();
  EXPECT_TRUE(TPageSettingsModel::PasteEnabled());
  // Paste replaces the whole record and works out the grey states again from the new values, so a
  // check that arrived mixed no longer offers grey.
  model.Paste();
  EXPECT_EQ(*model.Field(TPageField::Top), 2000);
  EXPECT_FALSE(model.CheckAllowsGrey(TPageCheck::OddEven)) << "the pasted record has no mixed field";
  TPageSettingsModel::ClearPageClipboard();
}

TEST(PageSettingsModel, MarginsOutsideThePrintableAreaAreRaisedOnYes) {
  const platform::TPrinterMargins printer{360, 360, 360, 360};
  TPageSettingsRecord record = LetterRecord();
  for (TPageField field : {TPageField::Top, TPageField::Bottom, TPageField::Left, TPageField::Right}) {
    // Each round starts from the same record, so exactly one margin lies below the printer's 360
    // and the others cannot cause the result. After RaiseToMinimum the same check passes, which
    // means that one Yes is enough.
    TPageSettingsModel model(record);
    model.SetField(field, 0);
    EXPECT_EQ(model.CheckOnOk(printer), TPageCheckResult::OutsidePrintableArea) << static_cast<int>(field);
    model.RaiseToMinimum(printer);
    EXPECT_EQ(*model.Field(field), 360);
    EXPECT_EQ(model.CheckOnOk(printer), TPageCheckResult::Fine);
  }
  // 100 is below the printer's 360, but the second constructor argument decides whether it
  // matters: with false the distance is ignored, with true it is refused and raised to 360.
  record.page.headerDistance = 100;
  EXPECT_EQ(TPageSettingsModel(record, false).CheckOnOk(printer), TPageCheckResult::Fine)
      << "the distances count only when pages have headers or footers";
  TPageSettingsModel withHeaders(record, true);
  EXPECT_EQ(withHeaders.CheckOnOk(printer), TPageCheckResult::OutsidePrintableArea);
  withHeaders.RaiseToMinimum(printer);
  EXPECT_EQ(*withHeaders.Field(TPageField::Header), 360);
  // An unset margin has no value to compare with the printer's limit, so even a minimum of 2000
  // raises no objection.
  record.page.marginLeft = kUnsetProp;
  record.page.headerDistance = 720;
  EXPECT_EQ(TPageSettingsModel(record).CheckOnOk({2000, 0, 0, 0}), TPageCheckResult::Fine) << "a mixed margin is not checked";
}

TEST(PageSettingsModel, MarginsThatLeaveNoTextAreRefused) {
  struct TCase {
    const char* what;
    int32_t left, right, top, bottom;
    TPageCheckResult result;
  };
  // The page is 12240 wide and 15840 high. 6120 + 6120 leaves nothing, 6000 + 6100 leaves 140,
  // which is still too little, and 6000 + 6060 leaves 180, which is accepted. 8000 + 7840 uses up
  // the height.
  const TCase cases[] = {
      {"side margins reach the width", 6120, 6120, 1440, 1440, TPageCheckResult::NoTextRoom},
      {"less than the least text width", 6000, 6100, 1440, 1440, TPageCheckResult::NoTextRoom},
      {"top and bottom reach the height", 1440, 1440, 8000, 7840, TPageCheckResult::NoTextRoom},
      {"the least text is left", 6000, 6060, 1440, 1440, TPageCheckResult::Fine},
  };
  for (const TCase& c : cases) {
    TPageSettingsModel model(LetterRecord());
    model.SetField(TPageField::Left, c.left);
    model.SetField(TPageField::Right, c.right);
    model.SetField(TPageField::Top, c.top);
    model.SetField(TPageField::Bottom, c.bottom);
    // Empty printer margins keep the printable area check out of the way, so the result depends on
    // the room for text alone.
    EXPECT_EQ(model.CheckOnOk({}), c.result) << c.what;
  }
}

TEST(LineNumbersModel, SwitchingOnCountsByOneAndZeroDistanceIsAuto) {
  TLineNumbersModel model(TLineNumbering{});
  EXPECT_EQ(model.Enabled(), 0);
  EXPECT_FALSE(model.FieldsEnabled());
  // Switching on must also write a count into the record, since line numbering counts by 1 until
  // the user types something else.
  model.SetEnabled(1);
  EXPECT_TRUE(model.FieldsEnabled());
  EXPECT_EQ(model.CountBy(), 1);
  EXPECT_EQ(model.Numbering().countBy, 1);
  EXPECT_EQ(model.Distance(), 0) << "0 is shown as \"Auto\"";
  // A selection with differing line numbering arrives with all four values unset. The enabled
  // state is then grey, and start and restart come back as empty optionals instead of some
  // default.
  TLineNumbering mixed{kUnsetProp, kUnsetProp, kUnsetByte, kUnsetProp};
  TLineNumbersModel fromMixed(mixed);
  EXPECT_TRUE(fromMixed.GreyAllowed());
  EXPECT_EQ(fromMixed.Enabled(), kUnsetByte);
  EXPECT_FALSE(fromMixed.Start());
  EXPECT_FALSE(fromMixed.Restart());
}

}  // namespace
