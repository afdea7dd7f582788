/*
 * Checks the rules behind the paragraph dialog without opening a window. Each test builds a record
 * in which the attributes it does not name are unset, hands it to a model, makes a change as a
 * control would, and then looks at both sides: the stored attribute and the view the controls
 * would show. The two differ on purpose, because indents, spacing and line spacing are stored in
 * twips with signs and modes but shown in other units. The paragraph format clipboard is shared
 * state, so the test that fills it also marks it invalid again.
 */
#include "dialogs/ParagraphDialogModel.h"

#include <gtest/gtest.h>

#include <functional>

#include "base/FormatRecords.h"

namespace {

// Attributes that are not listed stay unset, which is how a selection with differing values looks
// to the model. An empty list therefore means that everything is mixed.
TParFormat Record(std::initializer_list<std::pair<int, int32_t>> attributes) {
  TParFormat format = AllUnsetParFormat();
  for (const auto& [n, value] : attributes) SetParProp(format, n, value);
  return format;
}

int32_t Prop(const TParFormatModel& model, int n) { return GetParProp(model.Format(), n); }

}  // namespace

// The record's left indent belongs to the lines after the first, and an outdent is a negative
// first indent. The box shows the leftmost line, 720 - 360 = 360, and the outdent as a positive
// 360. Typing 0 moves the leftmost line to 0, so the record must store 0 + 360 = 360.
TEST(ParagraphDialogModel, AnOutdentShowsTheLeftmostLineAndKeepsTheRecordsLeftIndent) {
  TParFormatModel model(Record({{ppFirstIndent, -360}, {ppLeftIndent, 720}}), 0);
  TParDialogView view = model.Refresh();
  EXPECT_EQ(view.leftTwips, 360);
  EXPECT_EQ(view.firstKind, TFirstLineKind::Outdent);
  EXPECT_EQ(view.firstTwips, 360);
  model.TypeLeft(0);
  EXPECT_EQ(Prop(model, ppLeftIndent), 360);
  EXPECT_EQ(model.Refresh().leftTwips, 0);
}

// The shown left edge must stay where it is when the kind or size of the first line changes. An
// outdent of v is therefore stored as -v with v added to the left indent, and leaving an outdent
// takes it off again.
TEST(ParagraphDialogModel, FirstLineChoicesAndTypingMoveTheLeftIndentWithAnOutdent) {
  struct TCase {
    const char* name;
    int32_t first, left;  // the record's
    std::function<void(TParFormatModel&)> change;
    int32_t wantFirst, wantLeft;
    TFirstLineKind wantKind;
  };
  // An empty box stands for 720, so 0 and 1000 become -720 and 1720, with the edge still at 1000.
  // Typing 500 into the outdent of 360 starts from the edge 720 - 360 = 360 and gives -500 and
  // 860. An indent leaves the left indent at the shown edge.
  const TCase cases[] = {
      {"Outdent with an empty box", 0, 1000, [](auto& m) { m.ChooseFirstLine(TFirstLineKind::Outdent, std::nullopt); },
       -720, 1720, TFirstLineKind::Outdent},
      {"Outdent with 200 typed", 0, 1000, [](auto& m) { m.ChooseFirstLine(TFirstLineKind::Outdent, 200); }, -200, 1200,
       TFirstLineKind::Outdent},
      {"Indent from an outdent", -360, 720, [](auto& m) { m.ChooseFirstLine(TFirstLineKind::Indent, 360); }, 360, 360,
       TFirstLineKind::Indent},
      {"Indent with an empty box", 0, 0, [](auto& m) { m.ChooseFirstLine(TFirstLineKind::Indent, std::nullopt); }, 720,
       0, TFirstLineKind::Indent},
      {"(none) from an outdent", -360, 720, [](auto& m) { m.ChooseFirstLine(TFirstLineKind::None, 360); }, 0, 360,
       TFirstLineKind::None},
      {"0 typed selects (none)", 360, 0, [](auto& m) { m.TypeFirstLine(0); }, 0, 0, TFirstLineKind::None},
      {"0 typed into an outdent", -360, 720, [](auto& m) { m.TypeFirstLine(0); }, 0, 360, TFirstLineKind::None},
      {"typed outdent grows the left indent", -360, 720, [](auto& m) { m.TypeFirstLine(500); }, -500, 860,
       TFirstLineKind::Outdent},
      {"typed into (none) selects Indent", 0, 0, [](auto& m) { m.TypeFirstLine(300); }, 300, 0, TFirstLineKind::Indent},
  };
  for (const TCase& c : cases) {
    TParFormatModel model(Record({{ppFirstIndent, c.first}, {ppLeftIndent, c.left}}), 0);
    c.change(model);
    EXPECT_EQ(Prop(model, ppFirstIndent), c.wantFirst) << c.name;
    EXPECT_EQ(Prop(model, ppLeftIndent), c.wantLeft) << c.name;
    EXPECT_EQ(model.Refresh().firstKind, c.wantKind) << c.name;
  }
}

TEST(ParagraphDialogModel, SpacingBoxesReadHundredthsOfAPointAndShowAuto) {
  struct TCase {
    int32_t typed;  // hundredths of a point
    int32_t twips;
  };
  // A point is 20 twips, so a typed value is divided by 5 and rounded: 1202 gives 240.4 and
  // becomes 240, 1203 gives 240.6 and becomes 241. Negative input is not converted. Whatever its
  // size, it is stored as -20, the automatic spacing.
  const TCase cases[] = {{-50, -20}, {-100, -20}, {-5, -20}, {0, 0}, {1200, 240}, {1202, 240}, {1203, 241}};
  for (const TCase& c : cases) {
    TParFormatModel model(Record({}), 0);
    model.TypeBefore(c.typed);
    model.TypeAfter(c.typed);
    EXPECT_EQ(Prop(model, ppSpaceBefore), c.twips) << c.typed;
    EXPECT_EQ(Prop(model, ppSpaceAfter), c.twips) << c.typed;
  }
  // The way back uses the same factor, so the stored -20 is shown as -100. The spacing after is
  // unset here and has no value at all, which is different from 0.
  TParFormatModel automatic(Record({{ppSpaceBefore, -20}}), 0);
  EXPECT_EQ(automatic.Refresh().before, -100) << "the value the box shows as \"Auto\"";
  EXPECT_FALSE(automatic.View().after.has_value());
}

TEST(ParagraphDialogModel, LineSpacingEntriesSetValueAndModeAndTheBoxFollows) {
  struct TCase {
    TLineSpacingEntry entry;
    int32_t value, mode;
    bool inLines;
    std::optional<int32_t> shown;
  };
  // In mode 1 the value counts 240 to the line, so 720 is three lines, shown as 300 hundredths. In
  // mode 0 it is a height in twips: 240 is 12 points, shown as 1200. The sign tells "Exactly"
  // (negative) from "At least". The three fixed entries leave the box empty.
  const TCase cases[] = {
      {TLineSpacingEntry::Single, 240, 1, true, std::nullopt},
      {TLineSpacingEntry::OneAndHalf, 360, 1, true, std::nullopt},
      {TLineSpacingEntry::Double, 480, 1, true, std::nullopt},
      {TLineSpacingEntry::AtLeast, 240, 0, false, 1200},
      {TLineSpacingEntry::Exactly, -240, 0, false, 1200},
      {TLineSpacingEntry::Multiple, 720, 1, true, 300},
  };
  for (const TCase& c : cases) {
    TParFormatModel model(Record({}), 0);
    model.ChooseLineSpacing(c.entry);
    EXPECT_EQ(Prop(model, ppLineSpacing), c.value);
    EXPECT_EQ(Prop(model, ppLineSpacingMode), c.mode);
    const TParDialogView view = model.Refresh();
    EXPECT_EQ(view.lineEntry, c.entry);
    EXPECT_EQ(view.lineInLines, c.inLines);
    EXPECT_EQ(view.lineValue, c.shown);
  }
}

// The chosen entry matters as well as the stored value. 200 typed under Multiple stores 480, the
// same as Double, yet the list must not jump away from Multiple while the user types. From Single,
// 150 stores 360 and the list does move to the matching entry.
TEST(ParagraphDialogModel, TypedLineSpacingKeepsMultipleAndSignsExactHeights) {
  TParFormatModel multiple(Record({}), 0);
  multiple.ChooseLineSpacing(TLineSpacingEntry::Multiple);
  multiple.Refresh();
  multiple.TypeLineSpacing(200);
  EXPECT_EQ(Prop(multiple, ppLineSpacing), 480);
  EXPECT_EQ(multiple.Refresh().lineEntry, TLineSpacingEntry::Multiple) << "two lines typed stay Multiple";

  TParFormatModel single(Record({}), 0);
  single.ChooseLineSpacing(TLineSpacingEntry::Single);
  single.Refresh();
  single.TypeLineSpacing(150);
  EXPECT_EQ(single.Refresh().lineEntry, TLineSpacingEntry::OneAndHalf);

  // 1800 hundredths of a point are 360 twips. The user types no sign, so the model has to keep the
  // negative one for an exact height, or the line would turn into "At least".
  TParFormatModel exactly(Record({{ppLineSpacing, -240}, {ppLineSpacingMode, 0}}), 0);
  exactly.TypeLineSpacing(1800);
  EXPECT_EQ(Prop(exactly, ppLineSpacing), -360);
  TParFormatModel atLeast(Record({{ppLineSpacing, 240}, {ppLineSpacingMode, 0}}), 0);
  atLeast.TypeLineSpacing(1800);
  EXPECT_EQ(Prop(atLeast, ppLineSpacing), 360);

  // 300 in mode 1 matches none of the fixed entries, so it opens as Multiple with 300 / 240 = 1.25
  // lines, shown as 125.
  TParFormatModel opened(Record({{ppLineSpacing, 300}, {ppLineSpacingMode, 1}}), 0);
  EXPECT_EQ(opened.View().lineEntry, TLineSpacingEntry::Multiple);
  EXPECT_EQ(opened.View().lineValue, 125);
  // Without the mode the 300 could be a height or a number of lines, so neither an entry nor a
  // value is shown.
  TParFormatModel halfSet(Record({{ppLineSpacing, 300}}), 0);
  EXPECT_EQ(halfSet.View().lineEntry, TLineSpacingEntry::Unselected);
  EXPECT_FALSE(halfSet.View().lineValue.has_value());
}

TEST(ParagraphDialogModel, OptionsGreyFlagsAndFixTheOutlineLevel) {
  // Level 9 is body text. The flags are read by index: 1 is keep with next, 4 is widow control,
  // and 0 belongs to an attribute missing from this record, so it is grey.
  const TParFormat format = Record({{ppOutlineLevel, 9}, {ppKeepWithNext, 1}, {ppWidowControl, 0}});
  TParFormatModel plain(format, 0);
  EXPECT_TRUE(plain.View().outlineEnabled);
  EXPECT_EQ(plain.View().outlineRow, kOutlineBodyTextRow);
  EXPECT_EQ(plain.View().flags[1], TParCheckState::Checked);
  EXPECT_EQ(plain.View().flags[4], TParCheckState::Clear);
  EXPECT_EQ(plain.View().flags[0], TParCheckState::Grey);
  TParFormatModel fixed(format, kParDialogFixedOutline);
  EXPECT_FALSE(fixed.View().outlineEnabled);

  // The fixed outline option disables the control in the view, but the model itself still accepts
  // the call. Rows are one ahead of the stored level.
  fixed.ChooseOutlineRow(3);
  EXPECT_EQ(Prop(fixed, ppOutlineLevel), 2) << "\"Level 3\" stores 2";
  fixed.SetFlag(1, TParCheckState::Grey);
  EXPECT_TRUE(IsParPropUnset(fixed.Format(), ppKeepWithNext));
  fixed.SetFlag(6, TParCheckState::Checked);
  EXPECT_EQ(Prop(fixed, ppNoLineNumbers), 1);
}

TEST(ParagraphDialogModel, ClearUnsetsTheControlsAttributes) {
  struct TCase {
    TParControl control;
    std::vector<int> unset;
    int32_t wantLeft;
  };
  // Clearing either first line control also has to undo the outdent's share of the left indent,
  // 720 - 360 = 360, or the shown edge would jump. Clearing the kind of line spacing unsets value
  // and mode together.
  const TCase cases[] = {
      {TParControl::Alignment, {ppAlignment}, 720},
      {TParControl::FirstKind, {ppFirstIndent}, 360},  // the left indent turned back to the shown one
      {TParControl::FirstValue, {ppFirstIndent}, 360},
      {TParControl::Left, {ppLeftIndent}, kUnsetProp},
      {TParControl::LineKind, {ppLineSpacing, ppLineSpacingMode}, 720},
      {TParControl::LineValue, {ppLineSpacing}, 720},
      {TParControl::Before, {ppSpaceBefore}, 720},
  };
  for (const TCase& c : cases) {
    TParFormatModel model(Record({{ppAlignment, 1}, {ppFirstIndent, -360}, {ppLeftIndent, 720}, {ppLineSpacing, 240},
                                  {ppLineSpacingMode, 1}, {ppSpaceBefore, 100}}),
                          kParDialogUnsetAllowed);
    model.Clear(c.control);
    for (const int n : c.unset) EXPECT_TRUE(IsParPropUnset(model.Format(), n)) << n;
    EXPECT_EQ(Prop(model, ppLeftIndent), c.wantLeft);
  }
}

TEST(ParagraphDialogModel, PasteKeepsStyleOutlineLevelAndList) {
  TParFormat copied = Record({{ppAlignment, 3}, {ppStyle, 5}, {ppOutlineLevel, 1}, {ppList, 7}, {ppListLevel, 2},
                              {ppSpaceAfter, 120}});
  // The clipboard is global, and the valid flag is what enables Paste. It is set before the model
  // is built and taken back at the end so that later tests start without a copy.
  ParFormatClipboard().valid = true;
  ParFormatClipboard().format = copied;
  TParFormatModel model(Record({{ppStyle, 2}, {ppOutlineLevel, 4}, {ppList, 3}, {ppListLevel, 1}, {ppAlignment, 0}}),
                        0);
  EXPECT_TRUE(model.View().pasteEnabled);
  // Alignment and spacing come from the copy, while style, outline level, list and list level must
  // keep the target's 2, 4, 3 and 1.
  model.Paste();
  EXPECT_EQ(Prop(model, ppAlignment), 3);
  EXPECT_EQ(Prop(model, ppSpaceAfter), 120);
  EXPECT_EQ(Prop(model, ppStyle), 2);
  EXPECT_EQ(Prop(model, ppOutlineLevel), 4);
  EXPECT_EQ(Prop(model, ppList), 3);
  EXPECT_EQ(Prop(model, ppListLevel), 1);
  ParFormatClipboard().valid = false;
}
