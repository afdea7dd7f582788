/*
 * Checks the autocorrect suggestion window in two ways: its blinking on a form driven by
 * hand-advanced ticks, and its answers through AutocorrectPrompt within a run. BeginRun disables
 * the main window, and EndRun enables it and takes the form away. A prompt with a question does
 * not return until it is answered, so each test queues its click or key with a zero timer before
 * asking. A prompt with an empty question and a last argument of true returns None when nothing
 * was pressed.
 */
#include "controls/AutocorrectForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QPushButton>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <vector>

#include "proofing/AutocorrectManager.h"
#include "tests/platform/ui/UiTestSupport.h"

namespace {

constexpr int kEnglishUs = 1033;

// Finds the form by object name among the visible top-level windows; the cast relies on that name
// belonging to this type alone. Null means no form is on view, which the tests also use to check
// that a run has ended.
TAutocorrectForm* ShownForm() {
  for (QWidget* window : QApplication::topLevelWidgets()) {
    if (window->objectName() == QStringLiteral("AutocorrectForm") && window->isVisible())
      return static_cast<TAutocorrectForm*>(window);
  }
  return nullptr;
}

// Does something with the suggestion window once it waits for an answer.
void WhenAsked(std::function<void(TAutocorrectForm&)> action) {
  // The timer can fire only once the prompt that follows runs its event loop, so the action meets
  // a form that is already up.
  QTimer::singleShot(0, [action] {
    TAutocorrectForm* form = ShownForm();
    ASSERT_NE(form, nullptr);
    action(*form);
  });
}

}  // namespace

TEST(AutocorrectForm, ShowsTheUncorrectedTextFor200MsInEvery1400) {
  uitest::TManualTicks ticks;
  TAutocorrectForm form;
  std::vector<bool> swaps;
  bool uncorrected = false;
  TAutocorrectQuestion question;
  question.prompt = u"Correct two initial capitals";
  question.uncorrected = u"THe";
  question.swapText = [&](bool show) {
    swaps.push_back(show);
    uncorrected = show;
  };
  form.Prepare(question);
  int shownSamples = 0;
  std::vector<uint32_t> shownAt;
  // 28 steps of 100 ms make two periods of 1400 ms. The uncorrected text comes on at 1200 and goes
  // at 1400, so the samples at 1200 and 1300 see it, and those at 2600 and 2700 in the second
  // period.
  for (int sample = 0; sample < 28; ++sample) {
    ticks.Advance(100);
    if (uncorrected) {
      ++shownSamples;
      shownAt.push_back(static_cast<uint32_t>(sample + 1) * 100);
    }
  }
  EXPECT_EQ(shownSamples, 4);  // 2 x 200 ms in 2.8 s
  EXPECT_EQ(shownAt, (std::vector<uint32_t>{1200, 1300, 2600, 2700}));
  EXPECT_EQ(swaps, (std::vector<bool>{true, false, true, false}));

  // Stopping while the uncorrected text is on view puts the change back.
  ticks.Advance(1200);
  ASSERT_TRUE(form.UncorrectedShown());
  // Stopping has to call swapText(false) itself, because no later tick will; a whole further
  // period must then leave the text alone.
  form.StopBlinking();
  EXPECT_FALSE(uncorrected);
  ticks.Advance(1400);
  EXPECT_FALSE(uncorrected);
}

TEST(AutocorrectForm, AnswersWithTheButtonPressedWithoutTakingTheFocus) {
  InstallAutocorrectWindow();
  QWidget main;
  main.show();
  main.activateWindow();
  AutocorrectManager().BeginRun();
  EXPECT_FALSE(main.isEnabled());

  WhenAsked([](TAutocorrectForm& form) {
    EXPECT_NE(QApplication::activeWindow(), &form);
    EXPECT_TRUE(form.CaptionText().startsWith(QStringLiteral("AutoCorrect: ")));
    // The question is passed with carriage returns and shown with line feeds.
    EXPECT_EQ(form.PromptText(), QStringLiteral("Replace\n\"teh\" with\n\"the\""));
    EXPECT_TRUE(form.ExceptionsButton()->isVisibleTo(&form));
    form.AnswerButton(TAutocorrectAnswer::AcceptAll)->click();
  });
  EXPECT_EQ(AutocorrectPrompt(u"Replace\r\"teh\" with\r\"the\"", u"teh", kEnglishUs, false),
            TAutocorrectAnswer::AcceptAll);
  EXPECT_TRUE(AutocorrectFormShown());

  // Between questions only Cancel is live, and it is seen.
  EXPECT_EQ(AutocorrectPrompt({}, {}, 0, true), TAutocorrectAnswer::None);
  TAutocorrectForm* form = ShownForm();
  ASSERT_NE(form, nullptr);
  EXPECT_FALSE(form->AnswerButton(TAutocorrectAnswer::Accept)->isEnabled());
  // Queued before the call, since this kind of prompt takes the events already waiting and does
  // not stay for later ones.
  QTimer::singleShot(0, [form] { form->AnswerButton(TAutocorrectAnswer::Cancel)->click(); });
  EXPECT_EQ(AutocorrectPrompt({}, {}, 0, true), TAutocorrectAnswer::Cancel);

  // The exceptions button keeps the text from every later correction and rejects this one.
  WhenAsked([](TAutocorrectForm& f) { f.ExceptionsButton()->click(); });
  EXPECT_EQ(AutocorrectPrompt(u"Correct two initial capitals", u"QEl", kEnglishUs, false), TAutocorrectAnswer::Reject);
  // The text lands in the list of the language passed to the prompt, so the same constant is used
  // to look it up.
  const std::vector<std::u16string>& exceptions = AutocorrectManager().GetLangOptions(kEnglishUs).OtherExceptions;
  EXPECT_NE(std::ranges::find(exceptions, u"QEl"), exceptions.end());

  AutocorrectManager().EndRun();
  EXPECT_TRUE(main.isEnabled());
  EXPECT_EQ(ShownForm(), nullptr);
  EXPECT_FALSE(AutocorrectFormShown());
}

TEST(AutocorrectForm, EscInTheDisabledMainWindowCancelsAndTheRunsEndEnablesItAgain) {
  InstallAutocorrectWindow();
  QWidget main;
  auto* edit = new QLineEdit(&main);
  main.show();
  main.activateWindow();
  edit->setFocus();
  AutocorrectManager().BeginRun();

  // The edit sits in a disabled window and handles no keys of its own, so a Cancel here means Esc
  // was caught on its way to it.
  WhenAsked([edit](TAutocorrectForm&) { QTest::keyClick(edit, Qt::Key_Escape); });
  EXPECT_EQ(AutocorrectPrompt(u"Capitalize first letter of sentence", u"it", kEnglishUs, false),
            TAutocorrectAnswer::Cancel);
  // Between questions too.
  QTimer::singleShot(0, [edit] { QTest::keyClick(edit, Qt::Key_Escape); });
  EXPECT_EQ(AutocorrectPrompt({}, {}, 0, true), TAutocorrectAnswer::Cancel);

  AutocorrectManager().EndRun();
  EXPECT_TRUE(main.isEnabled());
  EXPECT_EQ(ShownForm(), nullptr);
}
