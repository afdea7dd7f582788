// The notes dialog's rules in its three modes, the start number, the custom mark, and which
// conversions "Convert Notes" offers.

#include <gtest/gtest.h>

#include "dialogs/FootnoteDialogModel.h"

namespace {

// The tests' checks for "unchanged" rest on these values: both kinds begin with restart 0 and the
// footnotes start at 1.
TNoteSettings Notes() {
  TNoteSettings notes;
  notes.footnotes = {1, 0, 1, 0};
  notes.endnotes = {3, 2, 1, 0};
  return notes;
}

// The story picks the kind that the dialog opens with: the default 1 gives footnotes, 2 gives
// endnotes. Tests that never call SetKind depend on it.
TFootnoteModel Model(TFootnoteDialogMode mode, bool inMainText = true, uint8_t story = 1) {
  TInsertNoteOptions insert;
  insert.story = story;
  return TFootnoteModel(Notes(), insert, {mode, inMainText, true, false});
}

TEST(FootnoteDialogModel, RestartEachPageIsOfferedOnlyForFootnotes) {
  TFootnoteModel model = Model(TFootnoteDialogMode::Insert);
  ASSERT_EQ(model.RestartChoices().size(), 3u);
  EXPECT_EQ(model.RestartChoices()[2].first, "Restart each page");
  model.SetKind(TNoteKindChoice::Endnote);
  EXPECT_EQ(model.RestartChoices().size(), 2u);
  // Restart 2 is the third choice, which endnotes lack, so the call is ignored and restart stays
  // 0. Restart 1 is then taken, for the endnotes alone.
  model.SetRestart(2);
  EXPECT_EQ(model.Endnotes().restart, 0) << "endnotes never restart each page";
  model.SetRestart(1);
  EXPECT_EQ(model.Endnotes().restart, 1);
  EXPECT_EQ(model.Footnotes().restart, 0) << "only the current kind changes";
}

TEST(FootnoteDialogModel, StartNumbersOutsideTheRangeAreRefused) {
  TFootnoteModel model = Model(TFootnoteDialogMode::Insert);
  // 16384 is the first number too high and 16383 below is the last one accepted. A refused number
  // returns false and leaves the start at 1 instead of moving it to the nearest bound.
  for (int32_t start : {0, 20000, 16384, -1}) {
    EXPECT_FALSE(model.SetStart(start)) << start;
    EXPECT_EQ(model.Footnotes().startNumber, 1);
  }
  EXPECT_TRUE(model.SetStart(16383));
  EXPECT_EQ(model.Footnotes().startNumber, 16383);
}

TEST(FootnoteDialogModel, TheModesShowAndEnableTheirControls) {
  struct TCase {
    const char* what;
    TFootnoteDialogMode mode;
    bool inMainText;
    bool insertShown, insertEnabled, markEnabled, applyToShown, convertShown;
    const char* apply;
  };
  // Inserting, and with it the custom mark, needs both the Insert mode and a caret in the main
  // text; in a header the button stays visible but is off. Section mode also drops "apply to" and
  // the conversion, and its button reads "OK".
  const TCase cases[] = {
      {"insert", TFootnoteDialogMode::Insert, true, true, true, true, true, true, "&Apply"},
      {"insert in a header", TFootnoteDialogMode::Insert, false, true, false, false, true, true, "&Apply"},
      {"options only", TFootnoteDialogMode::OptionsOnly, true, false, false, false, true, true, "&Apply"},
      {"section", TFootnoteDialogMode::Section, true, false, false, false, false, false, "OK"},
  };
  for (const TCase& c : cases) {
    TFootnoteModel model = Model(c.mode, c.inMainText);
    EXPECT_EQ(model.InsertShown(), c.insertShown) << c.what;
    EXPECT_EQ(model.InsertEnabled(), c.insertEnabled) << c.what;
    EXPECT_EQ(model.CustomMarkEnabled(), c.markEnabled) << c.what;
    EXPECT_EQ(model.ApplyToShown(), c.applyToShown) << c.what;
    EXPECT_EQ(model.ConvertShown(), c.convertShown) << c.what;
    EXPECT_STREQ(model.ApplyCaption(), c.apply) << c.what;
  }
}

TEST(FootnoteDialogModel, ASymbolMarkKeepsItsFontAndATypedOneHasNone) {
  TFootnoteModel model = Model(TFootnoteDialogMode::Insert);
  model.ChooseSymbolMark(0xF081, u"Wingdings");
  // The parentheses matter: with braces this would be a string of two characters, 1 and 0xF081.
  EXPECT_EQ(model.MarkText(), std::u16string(1, char16_t{0xF081}));
  EXPECT_EQ(model.MarkFont(), u"Wingdings");
  // Typing after a symbol was chosen has to clear the font as well, or the "*" would be kept with
  // Wingdings and come out as another glyph.
  model.TypeMark(u"*");
  EXPECT_EQ(model.MarkText(), u"*");
  EXPECT_TRUE(model.MarkFont().empty());
}

TEST(FootnoteDialogModel, TheFormatListWritesSevenNumbersOfEachFormat) {
  EXPECT_EQ(NoteFormatSample(0), u"1, 2, 3, 4, 5, 6, 7, ...");
  EXPECT_EQ(NoteFormatSample(2), u"i, ii, iii, iv, v, vi, vii, ...");
  EXPECT_EQ(NoteFormatSample(3), u"A, B, C, D, E, F, G, ...");
  // Story 2 opens the model on endnotes, so the number format set below goes to the endnotes
  // without a call of SetKind.
  TFootnoteModel model = Model(TFootnoteDialogMode::Insert, true, 2);
  EXPECT_EQ(model.Kind(), TNoteKindChoice::Endnote) << "the remembered kind";
  model.SetNumberFormat(9);
  EXPECT_EQ(model.Endnotes().numberFormat, 9);
}

// Each one-way conversion needs notes of its source kind, and Swap needs both kinds. The model
// starts on the first conversion that is enabled, so Chosen() never names a disabled one here.
TEST(ConvertNotesModel, ConversionsNeedTheirNotes) {
  TConvertNotesModel footnotesOnly(true, false);
  EXPECT_TRUE(footnotesOnly.Enabled(TNoteConversion::FootnotesToEndnotes));
  EXPECT_FALSE(footnotesOnly.Enabled(TNoteConversion::EndnotesToFootnotes));
  EXPECT_FALSE(footnotesOnly.Enabled(TNoteConversion::Swap));
  EXPECT_EQ(footnotesOnly.Chosen(), TNoteConversion::FootnotesToEndnotes);
  // Swap is off without endnotes, so Choose leaves the earlier choice as it was.
  footnotesOnly.Choose(TNoteConversion::Swap);
  EXPECT_EQ(footnotesOnly.Chosen(), TNoteConversion::FootnotesToEndnotes) << "a disabled choice is not taken";
  TConvertNotesModel endnotesOnly(false, true);
  EXPECT_EQ(endnotesOnly.Chosen(), TNoteConversion::EndnotesToFootnotes) << "the first enabled choice";
  EXPECT_TRUE(TConvertNotesModel(true, true).Enabled(TNoteConversion::Swap));
}

}  // namespace
