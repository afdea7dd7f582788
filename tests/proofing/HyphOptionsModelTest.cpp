// The hyphenation options dialog's model: the limit's "No limit" word, the buttons' rules and
// what Cancel takes back.

#include "proofing/HyphOptionsModel.h"

#include <gtest/gtest.h>

#include "base/MessageBox.h"
#include "platform/UserPrompt.h"
#include "proofing/HyphManager.h"

namespace {

TEST(HyphOptionsModel, TheLimitShowsAndReadsNoLimitAsZero) {
  EXPECT_EQ(FormatHyphenationLimit(0), u"No limit");
  EXPECT_EQ(FormatHyphenationLimit(3), u"3");
  // Blanks around the word and its case do not matter, but the inner blank does. Digits give no
  // value here, because this function reads the word alone and not numbers.
  const struct {
    std::u16string text;
    std::optional<int32_t> value;
  } cases[] = {
      {u"No limit", 0}, {u"NO LIMIT", 0}, {u"no Limit", 0}, {u" no limit ", 0},
      {u"No limits", std::nullopt}, {u"Nolimit", std::nullopt}, {u"3", std::nullopt}, {u"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseHyphenationLimitWord(c.text), c.value);
}

class HyphOptionsModelTest : public testing::Test {
 protected:
  // The remembered answers outlive a single test, so they are cleared on both sides of each one.
  void SetUp() override { OptionalMessageAnswers().fill(0); }
  void TearDown() override { OptionalMessageAnswers().fill(0); }
  TLangHyphData language{1033};
  // Automatic on, capitals off, zone 360 and at most 2 consecutive hyphens.
  THyphenationSettings options{true, false, 360, 2};
};

TEST_F(HyphOptionsModelTest, ManualWithAutomaticHyphenationOnAsksFirst) {
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("No");
    THyphOptionsModel model(options, language);
    // The argument says whether the dialog's number fields are valid; the return value says
    // whether the dialog may close.
    EXPECT_FALSE(model.PressManual(true)) << "No keeps the dialog open";
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text,
              "Do you want to switch off automatic hyphenation for this document, and proceed with manual hyphenation?");
    EXPECT_TRUE(model.automatic) << "and changes nothing";
    EXPECT_EQ(model.Result(), THyphOptionsResult::Cancel);

    // The same model is pressed again, which shows that the refused attempt left it usable.
    prompts.PushChoice("Yes");
    EXPECT_TRUE(model.PressManual(true));
    EXPECT_FALSE(model.automatic);
    EXPECT_EQ(model.Result(), THyphOptionsResult::Manual);
    EXPECT_FALSE(model.Options().automatic);
  }
  {
    platform::TScriptedPrompts prompts;
    THyphOptionsModel model(options, language);
    // The switch is read from the model's current state and not from the options it was made with,
    // which still say automatic.
    model.automatic = false;
    EXPECT_TRUE(model.PressManual(true)) << "nothing to switch off, nothing to ask";
    EXPECT_TRUE(prompts.Asked().empty());
    EXPECT_FALSE(model.PressManual(false)) << "invalid numbers keep the dialog open";
  }
}

TEST_F(HyphOptionsModelTest, OkTakesTheValuesAndCancelRestoresTheCustomPatterns) {
  language.SetCustomPatterns({u"com-bi-na-tion"});
  THyphOptionsModel model(options, language);
  EXPECT_EQ(model.Caption(), "Hyphenation: English (United States)");
  model.capitals = true;
  model.zone = 144;
  model.limit = 0;
  // Invalid numbers refuse OK just as they refuse Manual, and the next press with valid ones
  // succeeds.
  EXPECT_FALSE(model.PressOk(false));
  EXPECT_TRUE(model.PressOk(true));
  EXPECT_EQ(model.Result(), THyphOptionsResult::Ok);
  const THyphenationSettings taken = model.Options();
  EXPECT_TRUE(taken.automatic);
  EXPECT_TRUE(taken.capitals);
  EXPECT_EQ(taken.zone, 144);
  EXPECT_EQ(taken.consecutiveLimit, 0);

  // The model must be made before the list changes: it notes the custom patterns at construction,
  // and Cancel writes those back into the shared language object.
  THyphOptionsModel cancelled(options, language);
  language.SetCustomPatterns({u"draught", u"hy-phen-ation"});  // what Customize did meanwhile
  cancelled.PressCancel();
  EXPECT_EQ(cancelled.Result(), THyphOptionsResult::Cancel);
  EXPECT_EQ(language.CustomPatterns(), std::vector<std::u16string>{u"com-bi-na-tion"});
}

TEST_F(HyphOptionsModelTest, ValuesOutsideTheFieldsRangesComeInRange) {
  // Clamping happens in the constructor, so even a const model shows values in range. A limit of
  // -5 becomes 0, which means no limit.
  const THyphOptionsModel low(THyphenationSettings{false, true, 0, -5}, language);
  EXPECT_EQ(low.zone, kMinHyphenationZone);
  EXPECT_EQ(low.limit, 0);
  const THyphOptionsModel high(THyphenationSettings{false, true, 99999, 99999}, language);
  EXPECT_EQ(high.zone, kMaxHyphenationZone);
  EXPECT_EQ(high.limit, kMaxConsecutiveHyphens);
}

}  // namespace
