// The Options dialog's table of boxes and bits and its OK rules, and the rules of the smaller
// option dialogs, without widgets.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "base/MessageBox.h"
#include "dialogs/OptionsEditorModel.h"
#include "dialogs/SmallOptionDialogsModel.h"
#include "platform/UserPrompt.h"
#include "proofing/SpellcheckOptions.h"

namespace {

// Checks the option dialogs' rules directly on their models, with scripted prompts where a rule
// asks a question. For the main dialog a test fills a TOptionsWorkingCopy, gives it to
// TOptionsEditorModel, changes it by control name or setter and reads the stored bits back through
// Copy(). Some rules apply at once, others only when Finish() runs, so the order of calls matters.
// WordOf picks the option word that a control belongs to, as unsigned, so that bits of signed and
// unsigned fields compare alike. The smaller models are tested through their own values in the
// same way.
uint32_t WordOf(const TOptionsWorkingCopy& copy, TOptionWord word) {
  switch (word) {
    case TOptionWord::GeneralFlags: return copy.general.flags;
    case TOptionWord::GeneralOn: return copy.general.flagsDOn;
    case TOptionWord::GeneralOff: return copy.general.flagsDOff;
    case TOptionWord::ViewFlags: return copy.view.flags;
    case TOptionWord::EditFlags: return copy.edit.flags;
    case TOptionWord::LoadSaveFlags: return copy.loadSave.flags;
    case TOptionWord::SpellCheck: return static_cast<uint32_t>(copy.general.spellCheckFlags);
    case TOptionWord::FullScreen: return static_cast<uint32_t>(copy.view.fullScreenHidden);
    case TOptionWord::ClipFormats: return static_cast<uint32_t>(copy.edit.clipboardFormatsLeftOut);
  }
  // Reached only for a value that is none of the listed enumerators.
  return 0;
}

// Walks the whole table, so a new box is covered as soon as it is added there.
TEST(OptionsEditorModel, EveryBoxFlipsItsOwnBitAndNoOther) {
  std::set<std::pair<int, int>> seen;
  for (const TOptionBitControl& control : OptionBitControls()) {
    SCOPED_TRACE(control.name);
    // insert() reports false for a word and bit pair already seen, which exposes two boxes writing
    // to the same place.
    EXPECT_TRUE(seen.insert({static_cast<int>(control.word), control.bit}).second) << "two boxes share a bit";
    for (const bool checked : {true, false}) {
      TOptionsWorkingCopy copy;
      copy.edit.flags &= ~kEditFlagWordCompletion;  // no Davaz Uvez question
      TOptionsEditorModel model(copy);
      // Puts the box into the opposite state first, so the next call has to change it whatever the
      // default was.
      model.SetChecked(control, !checked);
      const uint32_t before = WordOf(model.Copy(), control.word);
      model.SetChecked(control, checked);
      EXPECT_EQ(model.Checked(control), checked);
      const uint32_t after = WordOf(model.Copy(), control.word);
      // XOR leaves just the bits that differ: for a box on bit 3 the result must be 8, and a
      // second changed bit would make it larger.
      EXPECT_EQ(before ^ after, 1u << control.bit);
      // Boxes marked setWhenUnchecked store the opposite of what they show, so a checked one must
      // have a clear bit.
      EXPECT_EQ((after >> control.bit & 1) != 0, checked != control.setWhenUnchecked);
    }
  }
  EXPECT_NE(FindOptionBitControl("SelInstancesChkBx"), nullptr);
  EXPECT_EQ(FindOptionBitControl("NoSuchBox"), nullptr);
}

// The word lists the formats left out, one bit each. Clearing all four boxes gives 1 + 2 + 4 + 8 =
// 15, which stands until Finish() turns it into 0, the same value as leaving nothing out.
TEST(OptionsEditorModel, NoClipboardFormatLeftStoresZeroWhichMeansAllFour) {
  TOptionsEditorModel model{TOptionsWorkingCopy{}};
  for (const char* name : {"ClipFmtRtf", "ClipFmtHtml", "ClipFmtText", "ClipFmtBitmap"}) {
    EXPECT_TRUE(model.Checked(name)) << "0 shows every format checked";
    model.SetChecked(name, false);
  }
  EXPECT_EQ(model.Copy().edit.clipboardFormatsLeftOut, 15);
  model.Finish();
  EXPECT_EQ(model.Copy().edit.clipboardFormatsLeftOut, 0);

  TOptionsEditorModel one{TOptionsWorkingCopy{}};
  one.SetChecked("ClipFmtHtml", false);
  one.Finish();
  // Only the full set is reset: HTML alone has bit 1, so the word stays 2 after Finish().
  EXPECT_EQ(one.Copy().edit.clipboardFormatsLeftOut, 2) << "a format left out keeps its bit";
}

TEST(OptionsEditorModel, NoHistoriesDisablesTheFourHistoryBoxes) {
  TOptionsEditorModel model{TOptionsWorkingCopy{}};
  const char* boxes[] = {"HistAutoCleanChkBx", "ClrFileChkBx", "ClrFldrChkBx", "ClrSrchChkBx"};
  for (const char* name : boxes) EXPECT_TRUE(model.Enabled(name)) << name;
  model.SetHistories(0);
  for (const char* name : boxes) EXPECT_FALSE(model.Enabled(name)) << name;
  // A neighbouring box that does not depend on the count must stay enabled.
  EXPECT_TRUE(model.Enabled("FullPathsChkBx"));
  // A number above the limit is clamped, not refused; refusing is left to the form's number field.
  model.SetHistories(99);
  EXPECT_EQ(model.Histories(), kMaxHistories);
}

TEST(OptionsEditorModel, FullScreenBoxesSetTheirBitWhenUnchecked) {
  TOptionsEditorModel model{TOptionsWorkingCopy{}};
  // The default hides one part only, the one on bit 7.
  ASSERT_EQ(model.Copy().view.fullScreenHidden, 128);
  model.SetChecked("FSMainMenuChkBx", true);
  EXPECT_EQ(model.Copy().view.fullScreenHidden & 1, 0) << "checking main menu clears bit 0";
  // The task bar's box is hidden: its bit stays as the default has it (unchecked).
  for (const char* name : {"FSMainMenuChkBx", "FSToolbarChkBx", "FSRulerChkBx", "FSScrollbarChkBx", "FSCtrlBrdChkBx",
                           "FSDocBarChkBx", "FSStatusBarChkBx"})
    model.SetChecked(name, false);
  model.Finish();
  // The seven boxes cleared above add bits 0 to 6, which is 127, to the 128 already there.
  EXPECT_EQ(model.Copy().view.fullScreenHidden, 255);
}

// The starts cover no bits, bit 5 already set (0x1F0), bit 5 the only one missing from the low
// nine (0x1DF), and bits above them (0xFFFF). Finish() adds 0x20 and keeps nothing outside 0x1FF.
TEST(OptionsEditorModel, SpellCheckFlagsAlwaysHaveBitFiveAfterOk) {
  for (const int32_t start : {0, 0x1F0, 0x1DF, 0xFFFF}) {
    TOptionsWorkingCopy copy;
    copy.general.spellCheckFlags = start;
    TOptionsEditorModel model(copy);
    model.Finish();
    EXPECT_EQ(model.Copy().general.spellCheckFlags & 0x20, 0x20) << start;
    EXPECT_EQ(model.Copy().general.spellCheckFlags & ~0x1FF, 0) << "bits no box stands for are cleared";
  }
}

TEST(OptionsEditorModel, BoxesThatFollowAnother) {
  TOptionsEditorModel model{TOptionsWorkingCopy{}};
  model.SetChecked("CompactRTFChkBx", false);
  EXPECT_FALSE(model.Enabled("BinImgChkBx"));
  model.SetChecked("CompactRTFChkBx", true);
  EXPECT_TRUE(model.Enabled("BinImgChkBx"));
  // Word completion is switched off first because clearing the spelling box would otherwise ask a
  // question, and no prompts are scripted here.
  model.Copy().edit.flags &= ~kEditFlagWordCompletion;
  model.SetChecked("SplChkAsYouTypeChkBx", false);
  EXPECT_FALSE(model.Enabled("UlineSpellMistChkBx"));
  model.SetSafeguarding(false);
  // Safeguarding has no flag of its own here: 0 minutes means off.
  EXPECT_EQ(model.Copy().loadSave.autoSaveMinutes, 0);
  EXPECT_FALSE(model.Enabled("SafeguardEdt"));
  model.SetSafeguarding(true);
  // Switching it on again gives the default interval, as the earlier one was overwritten by 0.
  EXPECT_EQ(model.Copy().loadSave.autoSaveMinutes, kDefaultSafeguardMinutes);
}

// Follows the question through three answers: No leaves the box as it was, Yes switches word
// completion off and notes why, and Yes on the way back restores it.
TEST(OptionsEditorModel, SpellingAsYouTypeAsksAboutDavazUvez) {
  platform::TScriptedPrompts prompts;
  TOptionsWorkingCopy copy;
  copy.general.spellCheckFlags |= 0x80;
  // The question depends on word completion being on, so the flag is set explicitly.
  copy.edit.flags |= kEditFlagWordCompletion;
  TOptionsEditorModel model(copy);
  prompts.PushChoice("No");
  model.SetChecked("SplChkAsYouTypeChkBx", false);
  EXPECT_TRUE(model.Checked("SplChkAsYouTypeChkBx")) << "No keeps the box checked";
  prompts.PushChoice("Yes");
  model.SetChecked("SplChkAsYouTypeChkBx", false);
  EXPECT_FALSE(model.Checked("SplChkAsYouTypeChkBx"));
  // Masks out the two related flags: completion must be off, and the second flag must remember
  // that spell checking caused it.
  EXPECT_EQ(model.Copy().edit.flags & (kEditFlagWordCompletion | kEditFlagWordCompletionOffWithSpellcheck),
            kEditFlagWordCompletionOffWithSpellcheck);
  prompts.PushChoice("Yes");
  // The remembered flag makes the model ask again here; on Yes it is cleared and completion
  // returns.
  model.SetChecked("SplChkAsYouTypeChkBx", true);
  EXPECT_EQ(model.Copy().edit.flags & (kEditFlagWordCompletion | kEditFlagWordCompletionOffWithSpellcheck),
            kEditFlagWordCompletion)
      << "Davaz Uvez comes back with spell checking";
  EXPECT_EQ(prompts.Asked().size(), 3u);
}

TEST(OptionsEditorModel, ListChoicesStoredAsBitsAndModes) {
  TOptionsEditorModel model{TOptionsWorkingCopy{}};
  model.SetDefaultViewModeItem(false, 0);
  EXPECT_EQ(model.Copy().viewMode, 1) << "Draft";
  model.SetDefaultViewModeItem(true, 3);
  // For plain text the last item is kept as a bit, not as a view mode, and the formatted kind
  // keeps its own choice.
  EXPECT_NE(model.Copy().general.flagsDOn & 0x20, 0u) << "the last active document's mode for plain text";
  EXPECT_EQ(model.DefaultViewModeItem(true), 3);
  EXPECT_EQ(model.DefaultViewModeItem(false), 0);
  model.SetSearchToolItem(0);
  // Item 0 sets the bit and item 1 clears it, so the list order is the reverse of the stored
  // value.
  EXPECT_NE(model.Copy().edit.flags & 0x200000, 0u);
  model.SetSearchToolItem(1);
  EXPECT_EQ(model.Copy().edit.flags & 0x200000, 0u);
  model.SetCalculateItem(0);
  EXPECT_NE(model.Copy().general.flagsDOff & 0x10, 0u);
}

TEST(OptionsEditorModel, RelayoutFollowsCollapsibleHeadingsAndJustification) {
  const TOptionsWorkingCopy before;
  TOptionsEditorModel model(before);
  model.Copy().edit.collapsibleHeadings = 1;
  EXPECT_FALSE(model.NeedsRelayout(before)) << "between the two enabled kinds";
  model.Copy().edit.collapsibleHeadings = 2;
  EXPECT_TRUE(model.NeedsRelayout(before));
  // A fresh model, so that the heading change above cannot be what asks for the relayout.
  TOptionsEditorModel justify(before);
  // Flips the box from its default, whichever that is.
  justify.SetChecked("JustifySpaceChkBx", !justify.Checked("JustifySpaceChkBx"));
  EXPECT_TRUE(justify.NeedsRelayout(before));
}

TEST(FontSizesModel, SizesAreKeptInHalfPointsInOrder) {
  // An empty list stands for the default sizes.
  TFontSizesModel model({});
  EXPECT_TRUE(model.IsDefault());
  // Add() takes tenths of a point: 103 is 10.3 points, or 20.6 half points, which rounds to 21.
  model.Add(103);  // 10.3 points
  EXPECT_FALSE(model.IsDefault());
  ASSERT_GE(model.Selected(), 0);
  EXPECT_EQ(model.Sizes()[static_cast<size_t>(model.Selected())], 21);
  EXPECT_EQ(FontSizeText(21), "10.5");
  EXPECT_TRUE(std::is_sorted(model.Sizes().begin(), model.Sizes().end()));
  const size_t count = model.Sizes().size();
  // 10.5 points is 21 half points again, so the list must not grow.
  model.Add(105);
  EXPECT_EQ(model.Sizes().size(), count) << "a size already listed is only selected";
  model.Add(1);
  EXPECT_EQ(model.Sizes().front(), 4) << "clamped to 2 points";
  model.RestoreDefault();
  EXPECT_EQ(model.Sizes(), DefaultFontSizes());
}

TEST(FontSizesModel, TheLastSizeCannotGo) {
  TFontSizesModel model({20, 24});
  // Removing the last row leaves the selection past the end unless the model moves it back to row
  // 0.
  model.Select(1);
  ASSERT_TRUE(model.RemoveSelected());
  EXPECT_EQ(model.Selected(), 0) << "the new last one";
  EXPECT_FALSE(model.RemoveSelected());
  EXPECT_EQ(model.Sizes(), std::vector<int32_t>{20});
}

TEST(OptionalMessagesModel, UncheckingTakesTheStoredOrFirstAllowedButton) {
  std::array<uint8_t, kOptionalMessageCount> answers{};
  // A message with Yes and No: a remembered Retry is not among them.
  int id = -1;
  // Looks for the first message offering exactly Yes and No, so the test does not depend on a
  // fixed number.
  for (int i = 0; i < kOptionalMessageCount && id < 0; ++i)
    if (OptionalMessages[static_cast<size_t>(i)].buttons == (kMbYes | kMbNo)) id = i;
  ASSERT_GE(id, 0);
  answers[static_cast<size_t>(id)] = kButtonRetry;
  TOptionalMessagesModel model(answers);
  // The stored Retry lacks the 0x80 mark, so the message still counts as asked.
  EXPECT_TRUE(model.Asked(id));
  model.SetAsked(id, false);
  // The high bit marks a message as no longer asked and the rest holds the button; Retry is not on
  // offer, so Yes, the first allowed one, takes its place.
  EXPECT_EQ(model.Answers()[static_cast<size_t>(id)], 0x80 | kButtonYes);
  model.SetAnswer(id, kButtonNo);
  EXPECT_EQ(model.Answer(id), kButtonNo);
  model.SetAnswer(id, kButtonCancel);
  EXPECT_EQ(model.Answer(id), kButtonNo) << "Cancel is never an answer";
  model.SetAsked(id, false);
  EXPECT_EQ(model.Answer(id), kButtonNo) << "a stored answer among the buttons stays";
  model.SetAsked(id, true);
  // Asking again wipes the whole entry, the remembered button included.
  EXPECT_EQ(model.Answers()[static_cast<size_t>(id)], 0);
}

TEST(OptionalMessagesModel, TheListShowsEveryMessageButEightAsOneLine) {
  std::set<int> ids(OptionalMessageOrder().begin(), OptionalMessageOrder().end());
  EXPECT_EQ(ids.size(), static_cast<size_t>(kOptionalMessageCount - 1));
  EXPECT_EQ(ids.count(8), 0u);
  for (int id : ids) {
    // The list text must fit on one row and show no raw placeholders; a file name, for instance,
    // appears as ###.
    const std::string text = OptionalMessageListText(id);
    EXPECT_EQ(text.find('\r'), std::string::npos) << id;
    EXPECT_EQ(text.find("%s"), std::string::npos) << id;
    EXPECT_EQ(text.find(":s"), std::string::npos) << id;
  }
  EXPECT_EQ(OptionalMessageListText(0), "File \"###\" is used by another program. Make a copy?");
}

TEST(SmallOptionDialogs, PlainTextAndDefaultZoomChoices) {
  // An encoding of -1 means that the dialog is asked for each time; the second value is the line
  // end.
  TPlainTextSettingsModel dialog({-1, 2});
  EXPECT_FALSE(dialog.AlwaysUseOptions());
  EXPECT_EQ(dialog.ShownEncoding(), 1) << "UTF-8 (with BOM) while the dialog is asked for";
  dialog.SetEncoding(6);
  // While the options are not always used, Result() returns the encoding it was given, yet the
  // model keeps the chosen 6, which appears once the box is checked.
  EXPECT_EQ(dialog.Result({-1, 2}).encoding, -1);
  EXPECT_EQ(dialog.Result({-1, 2}).lineEnd, 2) << "line ends unchanged";
  dialog.SetAlwaysUseOptions(true);
  dialog.SetLineEnd(3);
  EXPECT_EQ(dialog.Result({-1, 2}).encoding, 6);
  EXPECT_EQ(dialog.Result({-1, 2}).lineEnd, 3);

  // Negative values stand for fitted widths rather than percentages, so the percent field falls
  // back to 100.
  TDefaultZoomModel zoom(-2);
  EXPECT_EQ(zoom.Choice(), 4) << "text width";
  EXPECT_EQ(zoom.ShownPercent(), 100);
  zoom.SetOn(false);
  EXPECT_EQ(zoom.Value(), 0);
  zoom.SetOn(true);
  EXPECT_EQ(zoom.Value(), 100) << "unchecked and checked again gives 100 percent";
  zoom.SetPercent(900);
  // 900 is above the limit and is clamped to it.
  EXPECT_EQ(zoom.Value(), kMaxZoomPercent);
}

}  // namespace
