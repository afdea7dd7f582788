// The hyphenation commands: the options form's fields and buttons as the user works them,
// command 870's OK as one undo step, command 875, and the manual run over real lines with the
// manual dialog's answers scripted.

#include "dialogs/HyphOptionsForm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QImage>
#include <QListWidget>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "base/MeasureUnits.h"
#include "base/MessageBox.h"
#include "controls/ValidCmp.h"
#include "dialogs/CustomizeHyphForm.h"
#include "dialogs/HyphenationCommands.h"
#include "document/layout/LineHyphenation.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"
#include "document/ops/UndoHistory.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "proofing/HyphManager.h"
#include "proofing/ManualHyphenation.h"
#include "tests/support/ArtifactFolder.h"
#include "tests/support/ShownPages.h"
#include "tests/support/TextDocument.h"

namespace {

// Exercises hyphenation from the options form down to the text of laid-out lines. The form tests
// set controls, press buttons and then read the outcome from the model behind the form, with
// scripted answers standing in for message boxes. The command tests hand a callback to the command
// in place of a dialog and check the document's settings and undo history. The manual-run tests
// lay out real pages, queue the answers before starting the run, and compare both the questions
// asked and the paragraph text afterwards. Measurement unit, prompt handler, hyphenation data and
// custom patterns are shared state, so the fixtures set them up and put them back.
constexpr int kEnglishUs = 1033;

class HyphOptionsFormTest : public testing::Test {
 protected:
  void SetUp() override {
    // The zone field reads and shows lengths in the current unit, which is shared by the whole
    // process. The tests type plain numbers such as "0.5" and count on inches, so the unit is
    // fixed here and the old one kept for TearDown.
    previousUnit = MeasurementUnit();
    SetMeasurementUnit(TMeasureUnit::Inches);
    OptionalMessageAnswers().fill(0);
  }
  void TearDown() override {
    SetMeasurementUnit(previousUnit);
    OptionalMessageAnswers().fill(0);
  }
  TMeasureUnit previousUnit = TMeasureUnit::Inches;
  TLangHyphData language{kEnglishUs};
  platform::TScriptedPrompts prompts;
};

TEST_F(HyphOptionsFormTest, TheZoneKeepsToItsRangeAndTheLimitReadsNoLimit) {
  // The settings are given as automatic, capitals, zone in twips and consecutive limit. A zone of
  // 360 twips is 360 / 1440 = 0.25 inch, and a limit of 0 stands for no limit.
  THyphOptionsModel model(THyphenationSettings{true, true, 360, 0}, language);
  THyphOptForm form(model, nullptr);
  EXPECT_EQ(form.windowTitle().toStdString(), "Hyphenation: English (United States)");
  EXPECT_EQ(form.LimitEdit()->text().toStdU16String(), u"No limit");
  EXPECT_EQ(form.ZoneEdit()->text().toStdU16String(), u"0.25\"");
  const struct {
    const char* zone;
    bool valid;
    int32_t twips;
  } zones[] = {{"0.1", true, 144}, {"22", true, 31680}, {"0.09", false, 0}, {"22.01", false, 0}, {"x", false, 0}};
  for (const auto& z : zones) {
    form.ZoneEdit()->setText(QString::fromUtf8(z.zone));
    EXPECT_EQ(form.ZoneEdit()->IsValid(), z.valid) << z.zone;
    if (z.valid) {
      EXPECT_EQ(form.ZoneEdit()->GetTwips(), z.twips) << z.zone;
    }
  }
  // The words are matched without regard to case, and a typed 0 means the same as the words.
  for (const char* text : {"no LIMIT", "No Limit", "0"}) {
    form.LimitEdit()->setText(QString::fromUtf8(text));
    ASSERT_TRUE(form.LimitEdit()->IsValid()) << text;
    EXPECT_EQ(form.LimitEdit()->Value(), 0) << text;
  }
  // One more than a signed 16-bit number can hold.
  form.LimitEdit()->setText(QStringLiteral("32768"));
  EXPECT_FALSE(form.LimitEdit()->IsValid());
}

TEST_F(HyphOptionsFormTest, OkTakesTheControlsUnlessAFieldIsInvalid) {
  THyphOptionsModel model(THyphenationSettings{false, true, 360, 0}, language);
  THyphOptForm form(model, nullptr);
  form.AutoBox()->setChecked(true);
  form.CapsBox()->setChecked(false);
  // This valid value is overwritten two lines below by 30, which is above the 22-inch maximum, so
  // the first OK meets an invalid zone beside a valid limit.
  form.ZoneEdit()->setText(QStringLiteral("0.5"));
  form.LimitEdit()->setText(QStringLiteral("3"));
  form.ZoneEdit()->setText(QStringLiteral("30"));
  prompts.PushChoice("OK");  // the field's own warning
  form.ButtonClicked(TDlgButtonKind::Ok);
  // Cancel is also what the model holds before any button is pressed, so this shows that the
  // refused OK stored no result.
  EXPECT_EQ(model.Result(), THyphOptionsResult::Cancel) << "an invalid zone keeps the dialog open";
  // Only the zone is corrected. The limit of 3 and the two boxes must have survived the refusal,
  // as the checks below read them from the same form. 0.5 inch becomes 720 twips.
  form.ZoneEdit()->setText(QStringLiteral("0.5"));
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(model.Result(), THyphOptionsResult::Ok);
  const THyphenationSettings options = model.Options();
  EXPECT_TRUE(options.automatic);
  EXPECT_FALSE(options.capitals);
  EXPECT_EQ(options.zone, 720);
  EXPECT_EQ(options.consecutiveLimit, 3);
}

TEST_F(HyphOptionsFormTest, ManualAnsweredNoKeepsTheDialogAsItWas) {
  THyphOptionsModel model(THyphenationSettings{true, true, 360, 0}, language);
  THyphOptForm form(model, nullptr);
  ASSERT_TRUE(form.ManualButton()->isEnabled());
  // With automatic hyphenation checked, the Manual button asks first. No must leave both the box
  // and the result alone; Yes clears the box and closes the form with the Manual result.
  prompts.PushChoice("No");
  form.ManBtnClick();
  EXPECT_TRUE(form.AutoBox()->isChecked());
  EXPECT_EQ(model.Result(), THyphOptionsResult::Cancel);
  prompts.PushChoice("Yes");
  form.ManBtnClick();
  EXPECT_FALSE(form.AutoBox()->isChecked());
  EXPECT_EQ(model.Result(), THyphOptionsResult::Manual);
  // The form's own result code for Manual, separate from the result kept in the model.
  EXPECT_EQ(form.result(), 100);
}

TEST_F(HyphOptionsFormTest, ManualIsOnWhenItsDialogOrAScriptCanAnswer) {
  THyphOptionsModel model(THyphenationSettings{true, true, 360, 0}, language);
  // Takes the fixture's scripted handler out, so that neither a script nor a dialog can answer.
  // Each block below builds a new form to see the button's state under the current setup.
  platform::TPromptHandler* scripted = platform::SetPromptHandler(nullptr);
  {
    THyphOptForm form(model, nullptr);
    EXPECT_FALSE(form.ManualButton()->isEnabled()) << "nothing could answer";
  }
  SetManualHyphenationWindow([](const TManualHyphenationQuestion&) { return platform::TPromptAnswer{}; });
  {
    THyphOptForm form(model, nullptr);
    EXPECT_TRUE(form.ManualButton()->isEnabled()) << "the dialog is installed";
  }
  // An empty function uninstalls the window. The checks above are EXPECT and not ASSERT, so a
  // failed one still lets the test get here and restore the shared state.
  SetManualHyphenationWindow({});
  platform::SetPromptHandler(scripted);
}

TEST_F(HyphOptionsFormTest, AScreenshotShowsTheControls) {
  THyphOptionsModel model(THyphenationSettings{true, false, 360, 2}, language);
  THyphOptForm form(model, nullptr);
  // The form has to be shown first: Qt reports a child as not visible while its window is hidden,
  // and the loop below checks exactly that.
  form.show();
  const QImage image = form.grab().toImage();
  ASSERT_FALSE(image.isNull());
  const std::filesystem::path file = testsupport::ArtifactDir() / "hyphenation-options.png";
  EXPECT_TRUE(image.save(QString::fromStdString(file.string())));
  // The list type is spelled out because the controls are of different classes and need converting
  // to a common base pointer.
  for (QWidget* control : std::initializer_list<QWidget*>{form.AutoBox(), form.CapsBox(), form.ZoneEdit(),
                                                          form.LimitEdit(), form.CustomizeButton(), form.ManualButton()})
    EXPECT_TRUE(control->isVisible()) << control->objectName().toStdString();
  form.close();
}

TEST_F(HyphOptionsFormTest, TheCustomizeFormFollowsWhatIsTyped) {
  language.SetCustomPatterns({u"draught", u"hy-phen-ation"});
  TCustomizeHyphModel model(language);
  TCustomizeHyphForm form(model, nullptr);
  EXPECT_EQ(form.windowTitle().toStdString(), "Customize Hyphenation: English (United States)");
  ASSERT_EQ(form.PatternList()->count(), 2);
  // Real key events make the form react after each letter, as it would for a user. The typed text
  // is the word of row 1 with its hyphens elsewhere, so that row gets selected and the button
  // offers to replace it.
  QTest::keyClicks(form.PatternEdit(), "hy-phe-nation");
  EXPECT_EQ(form.PatternList()->currentRow(), 1);
  EXPECT_EQ(form.AddButton()->text().toStdString(), "&Replace");
  QTest::mouseClick(form.AddButton(), Qt::LeftButton);
  EXPECT_EQ(form.PatternList()->item(1)->text().toStdString(), "hy-phe-nation");
  // The typed pattern now equals the listed one, so there is nothing left to add or replace.
  EXPECT_FALSE(form.AddButton()->isEnabled());
  // Selecting a row copies its pattern into the edit field, and the Delete button then removes
  // that row.
  form.PatternList()->setCurrentRow(0);
  EXPECT_EQ(form.PatternEdit()->text().toStdString(), "draught");
  QTest::mouseClick(form.DeleteButton(), Qt::LeftButton);
  EXPECT_EQ(form.PatternList()->count(), 1);
  form.ButtonClicked(TDlgButtonKind::Ok);
  // OK hands the edited list to the language data: the replaced pattern stays and the deleted
  // "draught" is gone.
  EXPECT_EQ(language.CustomPatterns(), std::vector<std::u16string>{u"hy-phe-nation"});
  const QImage image = form.grab().toImage();
  EXPECT_TRUE(image.save(QString::fromStdString((testsupport::ArtifactDir() / "customize-hyphenation.png").string())));
}

TEST(HyphenationCommands, OkIsOneUndoStepAndTheToggleFlipsAutomaticHyphenation) {
  TTextDoc text({{Text(u"Some text").Mark()}});
  TDoc& doc = text.doc();
  const THyphenationSettings before = doc.layoutState.hyphenation;
  // The callback plays the dialog: it receives the options to edit and the language at the start
  // of the document, and its return value decides whether the edits are applied.
  RunHyphenationCommand(doc, [&](THyphenationSettings& options, int language) {
    EXPECT_EQ(language, LanguageAt(doc, 0, 0));
    options.automatic = true;
    options.zone = 720;
    options.consecutiveLimit = 4;
    return THyphOptionsResult::Ok;
  });
  EXPECT_TRUE(doc.layoutState.hyphenation.automatic);
  EXPECT_EQ(doc.layoutState.hyphenation.zone, 720);
  ASSERT_EQ(doc.History().Count(), 1);
  // All three changed options must come back with a single undo, which is why the history has to
  // hold exactly one step.
  doc.History().Undo();
  EXPECT_EQ(doc.layoutState.hyphenation.automatic, before.automatic);
  EXPECT_EQ(doc.layoutState.hyphenation.zone, before.zone);
  EXPECT_EQ(doc.layoutState.hyphenation.consecutiveLimit, before.consecutiveLimit);

  // The callback edits the options and still returns Cancel, so the edit must not reach the
  // document.
  RunHyphenationCommand(doc, [](THyphenationSettings& options, int) {
    options.zone = 1440;
    return THyphOptionsResult::Cancel;
  });
  EXPECT_EQ(doc.layoutState.hyphenation.zone, before.zone) << "Cancel changes nothing";

  // Toggling twice checks both directions, whichever state the document started in.
  ToggleAutomaticHyphenation(doc);
  EXPECT_EQ(doc.layoutState.hyphenation.automatic, !before.automatic);
  ToggleAutomaticHyphenation(doc);
  EXPECT_EQ(doc.layoutState.hyphenation.automatic, before.automatic);
}

TEST(ManualHyphenation, AnAnswerNamesOnePointInsideTheAllowedRange) {
  const struct {
    std::u16string answer;
    std::optional<int32_t> point;
  } cases[] = {
      {u"hyphen-ation", 6}, {u"hy-phenation", 2}, {u"h-yphenation", std::nullopt},  // before the allowed points
      {u"hyphenati-on", std::nullopt},                                              // past what fits
      {u"hy-phen-ation", std::nullopt}, {u"hyphenation", std::nullopt}, {u"hy-fenation", std::nullopt},
  };
  // The point is the number of letters before the hyphen, and 2 and 7 bound it. "hy-phenation"
  // gives 2 and is still allowed, "h-yphenation" gives 1 and "hyphenati-on" gives 9, so both are
  // refused. So are two hyphens, no hyphen, or changed letters.
  for (const auto& c : cases)
    EXPECT_EQ(ReadManualHyphenationAnswer(u"hyphenation", c.answer, 2, 7), c.point) << platform::Utf16ToUtf8(c.answer);
}

// The program's hyphenation data for the line formatter.
class TManagerHyphenation final : public THyphenationData {
 public:
  // Passing both calls on to the manager lets the formatter see the custom patterns that the
  // fixture below sets there.
  bool HasLanguageData(int32_t language) override { return HyphManager().HasLanguageData(language); }
  std::vector<int32_t> GetHyphenPositions(int32_t language, std::u16string_view word) override {
    return HyphManager().GetHyphenPositions(language, word);
  }
};

class ManualHyphenationTest : public testing::Test {
 protected:
  // The custom pattern pins down where the long word may break, whatever the language's own data
  // says. The manager is shared, so the previous patterns are copied before they are replaced.
  void SetUp() override {
    SetHyphenationData(&hyphenation);
    TLangHyphData& english = HyphManager().FindLanguageData(kEnglishUs);
    savedPatterns = english.CustomPatterns();
    english.SetCustomPatterns({u"in-com-pre-hen-si-bil-i-ties"});
  }
  void TearDown() override {
    HyphManager().FindLanguageData(kEnglishUs).SetCustomPatterns(savedPatterns);
    // The formatter was given a pointer to a member of this fixture, so it must be cleared before
    // the fixture is destroyed.
    SetHyphenationData(nullptr);
  }
  // Paragraphs of short words and a long one that overflows the 3.5-inch line.
  void Fill(const std::vector<std::pair<std::u16string, bool>>& paragraphs) {
    std::vector<TParDescription> pars;
    for (const auto& [text, noHyphenation] : paragraphs) {
      // The language token makes each paragraph English, so that the custom pattern applies to its
      // words.
      pars.push_back({TContentBuilder().Token(cpLanguage, kEnglishUs).Text(text).Mark()});
    }
    pages.Fill(pars);
    // The property needs existing paragraphs, so it is set after the pages are filled, and before
    // pagination so that the layout takes it into account.
    for (size_t i = 0; i < paragraphs.size(); ++i)
      if (paragraphs[i].second) SetParProp(pages.doc->Par(static_cast<int32_t>(i)).Format(), ppNoHyphenation, 1);
    pages.PaginateAll();
  }
  // The text without its paragraph mark.
  std::u16string ParText(int32_t par) {
    std::u16string text(GetParText(pages.doc->Par(par)).Text());
    // The guard matters because pop_back on an empty string is undefined.
    if (!text.empty()) text.pop_back();
    return text;
  }

  TManagerHyphenation hyphenation;
  std::vector<std::u16string> savedPatterns;
  TShownPages pages;
  platform::TScriptedPrompts prompts;
};

// Four words of five letters, each with a space, put the long word at offset 4 * 6 = 24, the
// position the tests look for.
const std::u16string kLine = u"Wwwww wwwww wwwww wwwww incomprehensibilities and more";

TEST_F(ManualHyphenationTest, EachChosenHyphenIsItsOwnUndoStepAndSkippedParagraphsAreCounted) {
  Fill({{kLine, false}, {kLine, true}, {kLine, false}});
  prompts.Push({0, false, "in-comprehensibilities"});
  prompts.Push({1, false, ""});  // Don't Hyphenate
  // More answers than the run needs. The count of questions below shows how many were really used.
  for (int i = 0; i < 4; ++i) prompts.Push({1, false, ""});
  pages.doc->Selection().Clear();
  EXPECT_TRUE(HyphenateManually(*pages.doc, THyphenationSettings{false, true, 360, 0}));
  // One question for the first paragraph, one for the third, and the completion message. The
  // second paragraph forbids hyphenation and is passed over without a question.
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Manual Hyphenation: English (United States)");
  EXPECT_EQ(prompts.Asked()[0].text, "incomprehensibilities");
  // The literal is split after \x0F because the escape would otherwise swallow the following "c"
  // as another hexadecimal digit.
  EXPECT_EQ(ParText(0).find(u"in\x0F" u"comprehensibilities"), 24u) << "one optional hyphen where chosen";
  EXPECT_EQ(ParText(2), kLine) << "Don't Hyphenate leaves the word";
  const platform::TPrompt& done = prompts.Asked().back();
  EXPECT_TRUE(done.text.starts_with("Hyphenation is complete."));
  EXPECT_NE(done.text.find("Corvanta skipped over 1 paragraph(s) which had the \"Do not hyphenate\""), std::string::npos)
      << done.text;
  // One undo takes back the hyphen, another the options.
  pages.doc->History().Undo();
  EXPECT_EQ(ParText(0), kLine);
}

TEST_F(ManualHyphenationTest, CancelEndsTheRunSilentlyAndKeepsWhatWasPlaced) {
  Fill({{kLine, false}, {kLine, false}});
  prompts.Push({0, false, "in-comprehensibilities"});
  // Escape answers the question for the second paragraph, after the first hyphen is already in the
  // text.
  prompts.PushEscape();
  pages.doc->Selection().Clear();
  EXPECT_FALSE(HyphenateManually(*pages.doc, THyphenationSettings{false, true, 360, 0}));
  ASSERT_EQ(prompts.Asked().size(), 2u) << "no completion message after Cancel";
  EXPECT_EQ(ParText(0).find(u"in\x0F" u"comprehensibilities"), 24u);
  EXPECT_EQ(ParText(1), kLine);
}

}  // namespace
