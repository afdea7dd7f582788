/*
 * Runs the dialog itself and works it from inside its own modal loop. ShowAutocorrectOptions does
 * not return until the dialog closes, so the steps are queued on a zero timer beforehand and run
 * once the loop has started. A scripted "No" answers the question that the first OK raises, and
 * after the second OK the test reads the recorded question and the changed options.
 */
#include "proofing/AutocorrectOptionsForm.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

#include "base/DlgButtons.h"
#include "base/Forms.h"
#include "base/MessageBox.h"
#include "platform/UserPrompt.h"
#include "proofing/AutocorrectManager.h"

namespace {

constexpr int kEnglishUs = 1033;

}  // namespace

TEST(AutocorrectOptionsForm, OkWithAPendingPairAsksAndAddThenOkKeepsIt) {
  OptionalMessageAnswers().fill(0);
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("No");
  // A failed ASSERT in the lambda leaves the lambda alone, so this flag tells the test whether the
  // steps ran through to the final OK.
  bool checked = false;
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TStdDlgForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle().left(21), QStringLiteral("AutoCorrect Options: "));
    auto* replace = form->findChild<QLineEdit*>(QStringLiteral("RplcEdt"));
    auto* with = form->findChild<QLineEdit*>(QStringLiteral("WithEdt"));
    auto* add = form->findChild<QPushButton*>(QStringLiteral("AddBtn"));
    ASSERT_TRUE(replace && with && add);
    EXPECT_EQ(replace->text(), QStringLiteral("qelx"));
    EXPECT_EQ(form->focusWidget(), with);
    QTest::keyClicks(with, QStringLiteral("Corvanta"));
    EXPECT_TRUE(add->isEnabled());
    // OK with the pair not added asks; No keeps the dialog open.
    form->ButtonClicked(TDlgButtonKind::Ok);
    EXPECT_TRUE(form->isVisible());
    add->click();
    EXPECT_FALSE(add->isEnabled());
    checked = true;
    form->ButtonClicked(TDlgButtonKind::Ok);
  });
  EXPECT_TRUE(ShowAutocorrectOptions(kEnglishUs, u"qelx"));
  EXPECT_TRUE(checked);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text,
            "Are you sure that you want close this dialog without adding \"qelx\" to the list?");
  TAutocorrectLangOptions& options = AutocorrectManager().GetLangOptions(kEnglishUs);
  const int index = options.FindReplacement(u"qelx");
  ASSERT_GE(index, 0);
  EXPECT_EQ(options.GetReplacement(index).replacement, u"Corvanta");
  // The options are shared with other tests, so the pair must not stay behind.
  options.RemoveReplacement(u"qelx");
}
