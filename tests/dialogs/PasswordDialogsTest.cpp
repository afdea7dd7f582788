// The two "Specify Password" dialogs: the checks of OK in their order, 8-bit passwords, the
// remembered password that "Show password" never reveals, and what OK gives back.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QToolButton>

#include "dialogs/PasswordDialogsModel.h"
#include "dialogs/PasswordForms.h"
#include "platform/UserPrompt.h"

namespace {

// The cases also fix which message wins when an entry breaks more than one rule: a blank first
// field is reported although the second differs, and a short password is reported although the
// second field is blank.
TEST(PasswordDialogs, OkChecksTheSavingEntriesInOrder) {
  struct Case {
    const char* name;
    const char* first;
    const char* second;
    const char* message;  // nullptr: accepted
    bool clearFirst;
    bool clearSecond;
    TPasswordField focus;
  };
  const TPasswordField first = TPasswordField::First;
  // The two-byte case is 14 bytes long but has seven characters, so a count of bytes would let it
  // through. A blank second field is the one refusal that clears nothing and moves the focus to
  // that field, as the first entry may still be right. A mismatch clears both, since hidden text
  // gives no clue which one is wrong.
  const Case cases[] = {
      {"blank", "", "whatever", "This value cannot be blank.", false, true, first},
      {"seven characters", "1234567", "1234567", "The password cannot be shorter than 8 characters.", true, true, first},
      {"eight characters", "12345678", "12345678", nullptr, false, false, first},
      {"seven characters of two bytes each count as seven", "\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4\xC3\xA4",
       "", "The password cannot be shorter than 8 characters.", true, true, first},
      {"second blank", "password", "", "Please reenter password.", false, false, TPasswordField::Second},
      {"case differs", "Password", "password", "Both password entries must match.", true, true, first},
      {"a character outside the 8-bit page", "pass\xE4\xB8\xADword", "pass\xE4\xB8\xADword",
       "Passwords cannot contain the character \"\xE4\xB8\xAD\".", true, true, first},
  };
  const TSavingPasswordModel model("");
  for (const Case& c : cases) {
    const std::optional<TPasswordRefusal> refusal = model.Check(c.first, c.second);
    // This has to be an ASSERT: the lines below read the refusal, which does not exist if the
    // model accepted the entry.
    ASSERT_EQ(refusal.has_value(), c.message != nullptr) << c.name;
    if (!refusal) continue;
    EXPECT_EQ(refusal->message, c.message) << c.name;
    EXPECT_EQ(refusal->clearFirst, c.clearFirst) << c.name;
    EXPECT_EQ(refusal->clearSecond, c.clearSecond) << c.name;
    EXPECT_EQ(refusal->focus, c.focus) << c.name;
  }
  EXPECT_EQ(model.Check("Password", "password")->kind, TMessageKind::Warning);
  EXPECT_EQ(CheckOpeningPassword("")->message, "This value cannot be blank.");
  // Opening has no minimum length, because the password was chosen elsewhere. Blank entries and
  // characters outside the 8-bit page are still refused.
  EXPECT_FALSE(CheckOpeningPassword("short"));
  EXPECT_TRUE(CheckOpeningPassword("\xE4\xB8\xAD"));
}

// One form goes through two refusals and then an accepted entry. The first refusal empties both
// boxes, so each further attempt has to type both again. A result of kModalNone means that the
// dialog is still open.
TEST(PasswordDialogs, ARefusedSavingEntryKeepsTheDialogOpenAndClearsAsItSays) {
  TEncPswdForSavingForm form("", false);
  platform::TScriptedPrompts prompts;
  form.Edt()->setText(QStringLiteral("1234567"));
  form.Edt2()->setText(QStringLiteral("1234567"));
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "The password cannot be shorter than 8 characters.");
  EXPECT_EQ(form.result(), kModalNone);
  EXPECT_TRUE(form.Edt()->text().isEmpty());
  EXPECT_TRUE(form.Edt2()->text().isEmpty());
  form.Edt()->setText(QStringLiteral("Secret12"));
  form.Edt2()->setText(QStringLiteral("secret12"));
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[1].text, "Both password entries must match.");
  EXPECT_EQ(form.result(), kModalNone);
  form.Edt()->setText(QStringLiteral("Secret12"));
  form.Edt2()->setText(QStringLiteral("Secret12"));
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  // The count is still 2, so the accepted entry raised no further message.
  EXPECT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(form.result(), kModalOk);
}

TEST(PasswordDialogs, ShowPasswordStaysOffWhileTheFieldsHoldTheRememberedPassword) {
  TEncPswdForSavingForm remembered("Remembered1", true);
  EXPECT_EQ(remembered.Edt()->text(), QStringLiteral("Remembered1"));
  EXPECT_EQ(remembered.Edt2()->text(), QStringLiteral("Remembered1"));
  EXPECT_TRUE(remembered.MemChkBx()->isChecked());
  EXPECT_FALSE(remembered.ShowButton()->isEnabled());
  // setChecked works on a disabled button too, so this shows that the form itself keeps the text
  // hidden and does not rely on the button being disabled.
  remembered.ShowButton()->setChecked(true);
  EXPECT_EQ(remembered.Edt()->echoMode(), QLineEdit::Password);
  remembered.Edt()->setText(QStringLiteral("Typed new"));
  EXPECT_TRUE(remembered.ShowButton()->isEnabled());
  // QAbstractButton emits toggled only when the state changes. Unchecking first makes sure that
  // the next line is a real change, whatever the refused attempt left behind.
  remembered.ShowButton()->setChecked(false);
  remembered.ShowButton()->setChecked(true);
  EXPECT_EQ(remembered.Edt()->echoMode(), QLineEdit::Normal);
  EXPECT_EQ(remembered.Edt2()->echoMode(), QLineEdit::Normal) << "the saving dialog shows both fields";

  // OK at once saves with the remembered password.
  TEncPswdForSavingForm atOnce("Remembered1", true);
  // The boxes are filled with the remembered password from the start, so OK has two matching
  // entries to check and must not ask for anything.
  platform::TScriptedPrompts prompts;
  atOnce.DlgButtons()->Click(TDlgButtonKind::Ok);
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_EQ(atOnce.result(), kModalOk);
}

TEST(PasswordDialogs, TheOpeningDialogRefusesABlankOrForeignPasswordAndShowsItOnRequest) {
  TEncPswdForOpeningForm form(true);
  EXPECT_TRUE(form.MemChkBx()->isChecked());
  EXPECT_EQ(form.Edt()->maxLength(), 64);
  platform::TScriptedPrompts prompts;
  // The box is still empty here, so this first OK gives the blank message. The second fails on the
  // last character of its text, and both messages are checked together afterwards.
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  form.Edt()->setText(QString::fromUtf8("ab\xE4\xB8\xAD"));
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].text, "This value cannot be blank.");
  EXPECT_EQ(prompts.Asked()[1].text, "Passwords cannot contain the character \"\xE4\xB8\xAD\".");
  EXPECT_EQ(form.result(), kModalNone);
  // Nothing remembered is in the field, so the button is available from the start, although the
  // remember box is checked.
  EXPECT_TRUE(form.ShowButton()->isEnabled());
  form.ShowButton()->setChecked(true);
  EXPECT_EQ(form.Edt()->echoMode(), QLineEdit::Normal);
  // Five characters would be refused when saving, where the minimum is 8, but are accepted here.
  form.Edt()->setText(QStringLiteral("short"));
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk) << "opening takes any length";
}

}  // namespace
