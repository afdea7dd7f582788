// Page Numbering Format, Paste Special, Date & Time and Edit Date/Time Format: their models and,
// where a widget decides, their forms.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

#include "base/DateTimeFormats.h"
#include "base/FormatProps.h"
#include "controls/ValidCmp.h"
#include "dialogs/DateTimeDialog.h"
#include "dialogs/DateTimeDialogModel.h"
#include "dialogs/PageNumberFormatDialog.h"
#include "dialogs/PasteSpecialDialog.h"
#include "document/ops/Paste.h"
#include "platform/UserLocale.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestClipboard.h"

namespace {

// Checks the rules of four small dialogs on their models and, for three of them, on a real form
// that is never run modally. The forms are driven by changing a child widget and calling
// ButtonClicked, after which result() tells whether the dialog would close. Child finds such a
// widget by its object name and records a failure if there is none. The date and time tests share
// one fixed moment and a model built over the user's default language, so their samples do not
// depend on the clock.
template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST(PageNumberFormatDialog, FormatsReadAsSevenNumbersAndStartAtWithoutTypingIsOne) {
  EXPECT_EQ(PageNumberFormatSample(0), u"1, 2, 3, 4, 5, 6, 7, ...");
  bool foundRoman = false;
  for (uint8_t format = 0; format < kPageNumberFormatCount; ++format)
    foundRoman = foundRoman || PageNumberFormatSample(format) == u"i, ii, iii, iv, v, vi, vii, ...";
  EXPECT_TRUE(foundRoman);
  // A start of -1 means that the numbering continues from before. Choosing "start at" without
  // typing a number turns it into 1.
  TPageNumberFormatModel model({.format = 0, .start = -1});
  EXPECT_TRUE(model.Continues());
  model.ChooseStartAt();
  EXPECT_EQ(model.Settings().start, 1);
  EXPECT_TRUE(model.Changed());
  model.ChooseContinue();
  // Changed() compares with the opening settings instead of noting that something was touched:
  // going from -1 to 1 and back to -1 counts as no change.
  EXPECT_FALSE(model.Changed()) << "back as it came";
  // Typing a number is enough to leave the continuing state; ChooseStartAt need not be called
  // first.
  model.TypeStart(12);
  EXPECT_EQ(model.Settings().start, 12);
}

TEST(PageNumberFormatDialog, OkWithoutAChangeWritesNothingBack) {
  platform::TScriptedPrompts prompts;
  TPageNumberFormatModel model({.format = 3, .start = 5});
  TPgnFmtForm form(model);
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  EXPECT_FALSE(model.Changed());
  auto* start = Child<TUpDownEdit>(form, "InitNumUpDnEdt");
  start->setText(QStringLiteral("0"));
  // The first OK left the result at kModalOk, so kModalNone here shows that a refused OK also
  // resets it.
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone) << "an invalid number keeps the dialog open";
}

TEST(PasteSpecialDialog, AnEmptyClipboardListsNothingAndCopyingAddsPlainTextAtOnce) {
  // The test clipboard goes in before the model and form are built, so they start out from its
  // empty contents.
  testsupport::TInstalledTestClipboard installed;
  TPasteSpecialModel model;
  TPasteSpecialForm form(model);
  auto* list = Child<QListWidget>(form, "LstBx");
  EXPECT_EQ(list->count(), 0);
  EXPECT_FALSE(form.DlgButtons()->Button(TDlgButtonKind::Ok)->isEnabled());
  const std::string text = "copied";
  // The bytes must be on the test clipboard before the system clipboard changes, because the list
  // is filled from the former when the latter reports a change. The text set on the system
  // clipboard serves only as that signal.
  installed.clipboard.items = {{platform::kMimeUnicodeText, std::vector<uint8_t>(text.begin(), text.end())}};
  // The system clipboard's change is what the open dialog follows.
  QGuiApplication::clipboard()->setText(QStringLiteral("copied"));
  QApplication::processEvents();
  ASSERT_EQ(list->count(), 1);
  EXPECT_EQ(list->item(0)->text().toStdString(), "Plain Text");
  EXPECT_TRUE(form.DlgButtons()->Button(TDlgButtonKind::Ok)->isEnabled());
  EXPECT_EQ(model.Choose(), cfUnicodeText);
  // LastFormat is static, so the choice outlives this model and is there for the next one in the
  // same process.
  EXPECT_EQ(TPasteSpecialModel::LastFormat(), cfUnicodeText) << "remembered for the run";
}

// 5 March 2024, 14:07:09. The day has a single digit, so the picture 'Day' d must give "Day 5"
// without a leading zero.
platform::TCalendarTime Sample() { return {2024, 3, 5, 14, 7, 9}; }

// The entry labelled "English" carries whatever language the user's system has as its default, so
// tests compare with UserDefaultLanguageId() and not with a fixed number.
TDateTimeModel EnglishModel(const TDateTimeFormatInfo& info) {
  const int english = platform::UserDefaultLanguageId();
  return TDateTimeModel(info, {{"English", english}, {"Other", 1031}}, english, english, Sample());
}

TEST(DateTimeDialogModel, TheSystemFormatsCannotBeEditedAndRestoreBringsTheDefaultsBack) {
  TDateTimeFormatInfo info;
  TDateTimeModel model = EnglishModel(info);
  // Rows 0 to 3 are used below, so a shorter list has to stop the test here.
  ASSERT_GT(model.Entries().size(), 3u);
  model.Select(0);
  EXPECT_FALSE(model.EditEnabled()) << "the system's short date";
  model.Select(1);
  EXPECT_FALSE(model.EditEnabled()) << "the system's long date";
  EXPECT_FALSE(model.RestoreEnabled());
  model.Select(2);
  ASSERT_TRUE(model.EditEnabled());
  // Text in single quotes is taken literally and the bare d is the day, which makes the sample
  // easy to tell from a built-in one.
  model.SetSelectedPicture(u"'Day' d");
  EXPECT_EQ(model.Entries()[2].sample, u"Day 5");
  model.Select(3);
  model.MakeDefaultDate();
  EXPECT_TRUE(model.Entries()[3].defaultDate);
  EXPECT_TRUE(model.RestoreEnabled());
  // By now entry 2 has its own picture and entry 3 is the default date. One Restore has to clear
  // both before RestoreEnabled() goes back to false.
  model.Restore();
  EXPECT_FALSE(model.RestoreEnabled()) << "the built-in formats are back";
  EXPECT_NE(model.Entries()[2].sample, u"Day 5");
}

TEST(DateTimeDialogModel, OkRemembersTheChosenFormatAndReturnsTheLanguage) {
  TDateTimeFormatInfo info;
  TDateTimeModel model = EnglishModel(info);
  // Time formats stand at the end of the list, so the last row is one, and a time cannot be made
  // the default date.
  const int time = static_cast<int>(model.Entries().size()) - 1;
  model.Select(time);
  EXPECT_TRUE(model.SelectedIsTime());
  EXPECT_FALSE(model.DefaultDateEnabled());
  model.SetLetterCase(1);
  model.SetUpdateAutomatically(true);
  // Commit writes into the record it is given. A fresh one shows that every value checked below
  // came from the commit.
  TDateTimeFormatInfo target;
  EXPECT_EQ(model.Commit(target), platform::UserDefaultLanguageId());
  // What is remembered is the entry's own index field, not its row in the list.
  EXPECT_EQ(target.GetLangInfo(platform::UserDefaultLanguageId()).ThirdIndex(), model.Entries()[static_cast<size_t>(time)].index);
  EXPECT_EQ(target.options.letterCase, 1);
  EXPECT_TRUE(target.options.asField);
  EXPECT_EQ(model.Hint(0, 1), "\"Short Date\" format from the system's regional settings");
}

TEST(EditDateFormatDialog, QuotedTextPreviewsAsItIsAndABlankPictureIsRefused) {
  // Inside quotes the d of Today stays a letter; outside them it would be read as a date element.
  EXPECT_EQ(DatePicturePreview(u"'Today'", Sample(), 1033), u"Today");
  EXPECT_TRUE(DatePicturePreview(u"", Sample(), 1033).empty());
  EXPECT_EQ(CheckDatePicture(u""), "This value cannot be blank.");
  EXPECT_NE(DatePictureLegend(false).find("dddd\tDay of week"), std::string::npos);
  EXPECT_EQ(DatePictureLegend(true).find("dddd"), std::string::npos) << "a time picture shows only time elements";

  platform::TScriptedPrompts prompts;
  TEditDateFmtForm form(u"'quoted only'", false, 1033);
  EXPECT_EQ(form.PreviewText().toStdString(), "quoted only");
  // The blank text is refused through the same message that CheckDatePicture returns. The scripted
  // prompts record it, so no message box waits for a user.
  Child<QLineEdit>(form, "FormatEdt")->setText(QString());
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone) << "the dialog stays open";
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "This value cannot be blank.");
}

}  // namespace
