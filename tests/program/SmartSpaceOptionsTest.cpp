// The word rules of the running program follow the user's options: smart spaces read the
// AutoCorrect options of the language in effect, and "Always treat apostrophes as punctuation
// marks" decides whether an apostrophe joins words.

#include <gtest/gtest.h>

#include "base/CharClasses.h"
#include "base/OptionRecords.h"
#include "base/ProgramOptions.h"
#include "dialogs/OptionsEditorModel.h"
#include "dialogs/OptionsEditorServices.h"
#include "document/ops/EditingHooks.h"
#include "proofing/AutocorrectManager.h"
#include "tests/program/ProgramFixture.h"

namespace {

using SmartSpaceOptionsTest = testsupport::TProgramFixture;

constexpr int32_t kEnglishUs = 1033;
constexpr int32_t kFrench = 1036;

TEST_F(SmartSpaceOptionsTest, EachLanguageAnswersWithItsOwnAutoCorrectOptions) {
  for (const int32_t language : {kEnglishUs, kFrench}) {
    const TAutocorrectLangOptions& own = AutocorrectManager().GetLangOptions(language);
    const TSmartSpaceOptions options = EditingHooks().SmartSpaceOptions(language);
    EXPECT_EQ(options.opening, own.NoSpaceAfter) << language;
    EXPECT_EQ(options.closing, own.NoSpaceBefore) << language;
    EXPECT_EQ(options.quoteStyle, own.QuoteStyle) << language;
    EXPECT_EQ(options.flags2, own.Flags2) << language;
  }
  // What the user changes in the AutoCorrect options of one language reaches that language only.
  TAutocorrectLangOptions& french = AutocorrectManager().GetLangOptions(kFrench);
  const TAutocorrectLangOptions saved = french;
  french.NoSpaceBefore = u"!";
  french.QuoteStyle = 3;
  french.Flags2 = 0x02;
  const TSmartSpaceOptions changed = EditingHooks().SmartSpaceOptions(kFrench);
  EXPECT_EQ(changed.closing, u"!");
  EXPECT_EQ(changed.quoteStyle, 3);
  EXPECT_EQ(changed.flags2, 0x02u);
  EXPECT_NE(EditingHooks().SmartSpaceOptions(kEnglishUs).closing, u"!");
  french = saved;
}

TEST_F(SmartSpaceOptionsTest, TheApostropheOptionDecidesWhetherApostrophesJoinWords) {
  const TOptionsWorkingCopy before = CopyOptionRecords();
  for (const bool punctuation : {true, false}) {
    TOptionsWorkingCopy now = before;
    now.general.flagsDOff = punctuation ? before.general.flagsDOff | 0x01 : before.general.flagsDOff & ~0x01u;
    // As the Options dialog's OK leaves them.
    StoreOptionRecords(now);
    OptionsEditorServices().ApplyChangedOptions(before, now, false);
    for (const char16_t apostrophe : {u'\'', u'\u2019'})
      EXPECT_EQ(IsNonWordChar(apostrophe), punctuation) << "punctuation " << punctuation << " unit " << int(apostrophe);
  }
  StoreOptionRecords(before);
  SetApostropheClass(TApostropheClass::FromOption);
}

}  // namespace
