// The writing target as the user meets it: the dialog scripted, the status-bar section's text,
// hint and painting as the progress moves, the sound once it is reached, and the click on it.

#include "shell/WritingTarget.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <string>
#include <vector>

#include "base/DlgButtons.h"
#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "platform/RecordingCanvas.h"
#include "platform/UserPrompt.h"
#include "shell/SoundEvents.h"
#include "shell/WritingTargetForm.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"

namespace {

// A document of that many words, ten to a paragraph.
void FillWords(TDoc& doc, int words) {
  // Twenty-five words, for example, give paragraphs of 10, 10 and 5. The content is replaced and
  // not added to, so the number passed is the new total. Each word is four letters and a space,
  // and the character counts further down depend on that.
  std::vector<TParDescription> pars;
  for (int written = 0; written < words; written += 10) {
    std::u16string text;
    for (int i = written; i < std::min(words, written + 10); ++i) text += u"word ";
    pars.push_back({TContentBuilder().Text(text).Mark()});
  }
  FillParagraphs(doc, pars);
}

// Installs itself as the global event player for as long as it lives and then puts the previous
// one back. It reports that sounds exist and are enabled, so that no event is held back before it
// gets here.
class TEventCounter : public TEventPlayer {
 public:
  TEventCounter() : m_previous(SetEventPlayer(this)) {}
  ~TEventCounter() override { SetEventPlayer(m_previous); }
  bool PlayEvent(int32_t eventId) override {
    events.push_back(eventId);
    return true;
  }
  void SetRepeatGuard(int32_t) override {}
  bool HasEventSound(int32_t) const override { return true; }
  bool IsTypingSoundEnabled() const override { return true; }
  std::vector<int32_t> events;

 private:
  TEventPlayer* m_previous;
};

// Runs the steps on the writing-target form once it shows.
void WhenShown(std::function<void(TTargetForm&)> steps) {
  // Must be called before the dialog is opened. The timer fires once an event loop runs, which is
  // the dialog's own, and by then the form is the active modal widget. The steps have to close the
  // form, or the call that opened it does not return. They may refer to the caller's variables,
  // because that call ends before the caller does.
  QTimer::singleShot(0, [steps = std::move(steps)] {
    auto* form = dynamic_cast<TTargetForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    steps(*form);
  });
}

void SetTargetInDialog(TDoc& doc, const QString& amount, int unit) {
  WhenShown([&](TTargetForm& form) {
    // Clicks only if the box is clear: on a document that already has a target it is ticked, and a
    // click would switch the target off.
    if (!form.CheckBox()->isChecked()) QTest::mouseClick(form.CheckBox(), Qt::LeftButton);
    form.AmountEdit()->clear();
    QTest::keyClicks(form.AmountEdit(), amount);
    form.UnitBox()->setCurrentIndex(unit);
    QTest::mouseClick(form.DlgButtons()->Button(TDlgButtonKind::Ok), Qt::LeftButton);
  });
  EXPECT_TRUE(ShowWritingTargetDialog(doc, nullptr));
}

// Keeps the filled and framed rectangles, in the order they were drawn, and drops the other canvas
// calls, so the expectations do not depend on how the text is drawn.
std::vector<std::string> Painted(const TWritingTargetSection& section, const TWritingTarget& target) {
  platform::TRecordingCanvas canvas;
  section.Paint(canvas, platform::TRect{0, 0, 200, 20}, target, 2);
  std::vector<std::string> lines;
  for (const std::string& line : canvas.Lines())
    if (line.starts_with("FillRect") || line.starts_with("FrameRect")) lines.push_back(line);
  return lines;
}

TEST(WritingTarget, ProgressThroughTypingDeletingAndReaching) {
  testsupport::TScopedOptions options(GeneralOptions());
  const TEventCounter sounds;
  auto doc = CreateWindowlessDocument();
  FillWords(*doc, 1200);
  SetTargetInDialog(*doc, "500", 2);
  TWritingTarget& target = doc->fileSettings.writingTarget;
  // The word count at the moment of setting becomes the base, and progress is the current count
  // minus this base. The 1200 words already there therefore count as 0 of 500.
  EXPECT_EQ(target.relativeTo, 1200);
  EXPECT_EQ(WritingTargetSectionText(target), u"   0 of 500 words   ");
  // The accepted amount also becomes the default that the dialog offers next time.
  EXPECT_EQ(GeneralOptions().writingTarget, 500);

  struct TStep {
    int words;
    std::u16string text;
    bool negativeNote;
    std::vector<std::string> painted;
  };
  // The bar is 200 wide, so 10 of 500 words fill 200 * 10 / 500 = 4. At 1180 words the count is 20
  // below the base, which is shown as 0 together with the note in the hint. At 1800 words the
  // progress would be 600, but the text and the bar stop at the target.
  const TStep steps[] = {
      {1210, u"   10 of 500 words   ", false, {"FillRect 0,0,4,20 #00E000", "FrameRect 0,0,200,20 #00A000"}},
      // 30 words fewer than when the target was set: nothing shown done, and two red frames.
      {1180, u"   0 of 500 words   ", true, {"FrameRect 0,0,200,20 #FF0000", "FrameRect 2,2,198,18 #FF0000"}},
      {1700, u"   500 of 500 words   ", false, {"FillRect 0,0,200,20 #00D000", "FrameRect 0,0,200,20 #00A000"}},
      {1800, u"   500 of 500 words   ", false, {"FillRect 0,0,200,20 #00D000", "FrameRect 0,0,200,20 #00A000"}},
  };
  const TWritingTargetSection section;
  for (const TStep& step : steps) {
    FillWords(*doc, step.words);
    (void)UpdateWritingTargetProgress(target, CountWritingTargetUnits(*doc, target.kind));
    EXPECT_EQ(WritingTargetSectionText(target), step.text) << step.words;
    EXPECT_EQ(WritingTargetHint(target).find(u"you removed more text than added") != std::u16string::npos, step.negativeNote)
        << step.words;
    EXPECT_EQ(Painted(section, target), step.painted) << step.words;
  }
  // The sound comes once, when the target is reached; then the section blinks.
  EXPECT_EQ(sounds.events, std::vector<int32_t>{kEventWritingTarget});
  EXPECT_TRUE(TWritingTargetSection::Blinks(target));
  TWritingTargetSection blinking;
  // One toggle changes just the shade of the full bar, from #00D000 to #00F000.
  blinking.ToggleBlink();
  EXPECT_EQ(Painted(blinking, target).front(), "FillRect 0,0,200,20 #00F000");

  // A click clears the reached target and opens the dialog with the stored defaults.
  GeneralOptions().writingTarget = 750;
  // These defaults differ from the document's own target of 500 words, so what the dialog shows
  // proves where it came from.
  GeneralOptions().writingTargetType = 0;
  // The starting values are ones that the checks below reject, so steps that did not run cannot
  // pass unnoticed.
  bool checked = true;
  QString amount;
  int unit = -1;
  WhenShown([&](TTargetForm& form) {
    checked = form.CheckBox()->isChecked();
    amount = form.AmountEdit()->text();
    unit = form.UnitBox()->currentIndex();
    EXPECT_FALSE(form.AmountEdit()->isEnabled());
    form.reject();
  });
  // The dialog is cancelled, hence false. The target stays cleared all the same, because the click
  // removed it before the dialog opened.
  EXPECT_FALSE(ClickWritingTargetSection(*doc, nullptr));
  EXPECT_FALSE(checked);
  EXPECT_EQ(amount, QStringLiteral("750"));
  EXPECT_EQ(unit, 0);
  EXPECT_FALSE(target.set);
}

TEST(WritingTarget, AnotherAmountKeepsTheProgressAnotherUnitRestartsIt) {
  testsupport::TScopedOptions options(GeneralOptions());
  auto doc = CreateWindowlessDocument();
  FillWords(*doc, 100);
  SetTargetInDialog(*doc, "50", 2);
  TWritingTarget& target = doc->fileSettings.writingTarget;
  FillWords(*doc, 120);
  (void)UpdateWritingTargetProgress(target, CountWritingTargetUnits(*doc, target.kind));
  EXPECT_EQ(target.progress, 20);

  // With the unit unchanged the base of 100 words stays, so the 20 words written since then still
  // count towards the new amount.
  SetTargetInDialog(*doc, "80", 2);
  EXPECT_EQ(target.amount, 80);
  EXPECT_EQ(target.progress, 20);
  EXPECT_EQ(target.relativeTo, 100);

  // Characters without spaces: 120 words of four letters.
  SetTargetInDialog(*doc, "80", 0);
  EXPECT_EQ(target.progress, 0);
  // Another unit takes a new base from the present text, 120 * 4 = 480 characters, and so progress
  // starts at 0 again. Kind 1 counts the spaces as well, which gives 120 * 5 = 600.
  EXPECT_EQ(target.relativeTo, 480);
  EXPECT_EQ(CountWritingTargetUnits(*doc, 1), 600);
}

TEST(WritingTarget, AnInvalidAmountKeepsTheDialogOpen) {
  testsupport::TScopedOptions options(GeneralOptions());
  platform::TScriptedPrompts prompts;
  // One answer for each of the two messages expected; the valid amount asks nothing.
  prompts.PushChoice("OK");
  prompts.PushChoice("OK");
  auto doc = CreateWindowlessDocument();
  FillWords(*doc, 10);
  std::vector<bool> stillOpen;
  WhenShown([&](TTargetForm& form) {
    QTest::mouseClick(form.CheckBox(), Qt::LeftButton);
    // "5" is a number below the lowest amount allowed, "abc" is no number at all, and "20" is
    // accepted. The form can still be used after the last click because the steps run inside its
    // modal loop.
    for (const char* text : {"5", "abc", "20"}) {
      form.AmountEdit()->setText(QString::fromUtf8(text));
      QTest::mouseClick(form.DlgButtons()->Button(TDlgButtonKind::Ok), Qt::LeftButton);
      stillOpen.push_back(form.isVisible());
    }
  });
  EXPECT_TRUE(ShowWritingTargetDialog(*doc, nullptr));
  EXPECT_EQ(stillOpen, (std::vector<bool>{true, true, false}));
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "The number must be between 10 and 1000000.");
  EXPECT_EQ(prompts.Asked()[1].text, "The specified number is invalid.");
  EXPECT_EQ(doc->fileSettings.writingTarget.amount, 20);
}

}  // namespace
