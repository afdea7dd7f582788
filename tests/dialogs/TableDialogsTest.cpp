// The table dialogs' widgets as a user works them: the converted text's separator preselected,
// the fields following the choices, the refusals that keep a dialog open, and the records the
// dialogs hand back through the prompt seam.

#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include "controls/ValidCmp.h"
#include "dialogs/CellDialogs.h"
#include "dialogs/InsTableForm.h"
#include "platform/UserPrompt.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/TableBuilder.h"

namespace {

// Works the real dialog widgets: a test finds a control by its object name with Child, clicks or
// fills it, and calls ButtonClicked to end the dialog. Refused input leaves result() at
// kModalNone, and the choice is read after kModalOk. A TScriptedPrompts object is not handed to a
// form; while it lives it records what is asked and gives the answers pushed into it, so it has to
// exist before the step that prompts. Child records a failure when nothing is found but still
// returns null, so the next use of that pointer would crash.
template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

TEST(TableDialogs, ConvertingPreselectsCommasAndTheFieldsFollowTheChoices) {
  // The size passed in, 5 by 5 with code 2, does not survive, because the commas found in the text
  // give 2 by 3.
  TInsTableForm form(true, {u"a,b", u"c,d", u"e,f"}, {5, 5, 2}, true);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Convert Text to Table"));
  EXPECT_TRUE(Child<QRadioButton>(form, "CommaRadBtn")->isChecked());
  auto* columns = Child<TUpDownEdit>(form, "ColEdt");
  auto* rows = Child<TUpDownEdit>(form, "RowEdt");
  EXPECT_EQ(columns->Value(), 2);
  EXPECT_EQ(rows->Value(), 3);
  EXPECT_FALSE(rows->isEnabled()) << "the rows follow from the text";
  EXPECT_FALSE(Child<QLineEdit>(form, "OtherEdt")->isEnabled());

  Child<QRadioButton>(form, "ParRadBtn")->click();
  EXPECT_EQ(columns->Value(), 1);
  EXPECT_EQ(rows->Value(), 3);
  columns->SetValue(3);
  EXPECT_EQ(rows->Value(), 1) << "three paragraphs in three columns";

  Child<QRadioButton>(form, "OtherRadBtn")->click();
  auto* other = Child<QLineEdit>(form, "OtherEdt");
  EXPECT_TRUE(other->isEnabled());
  other->setText(QString());
  platform::TScriptedPrompts prompts;
  // The blank field is refused with one message, and the same form can then be corrected and
  // confirmed.
  form.ButtonClicked(TDlgButtonKind::Ok);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "This value cannot be blank.");
  EXPECT_EQ(form.result(), kModalNone) << "the dialog stays open";
  // A comma typed as the other character gives the same code as the Commas button. The columns are
  // counted from the text again, replacing the 3 set above.
  other->setText(QStringLiteral(","));
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  const TInsertTableChoice choice = form.Choice();
  EXPECT_EQ(choice.columns, 2);
  EXPECT_EQ(choice.rows, 3);
  EXPECT_EQ(choice.separator, 44);
}

TEST(TableDialogs, InsertingShowsOnlyTheSizeAndEditLeavesWithCancel) {
  TInsTableForm form(false, {}, {4, 7, 2}, true);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Insert Table"));
  EXPECT_TRUE(Child<QWidget>(form, "SeparatePanel")->isHidden());
  const QWidget* size = Child<QWidget>(form, "SizePanel");
  // With the separator panel hidden, the size panel takes the middle of the form.
  EXPECT_EQ(size->x(), (form.width() - size->width()) / 2) << "centred";
  EXPECT_EQ(Child<TUpDownEdit>(form, "ColEdt")->Value(), 4);
  EXPECT_EQ(Child<TUpDownEdit>(form, "RowEdt")->Value(), 7);
  EXPECT_EQ(Child<TUpDownEdit>(form, "RowEdt")->Max, 16384);
  EXPECT_EQ(Child<TUpDownEdit>(form, "ColEdt")->Max, 63);
  EXPECT_TRUE(Child<QToolButton>(form, "DefBtn")->isEnabled());
  // Leaving to edit the default table ends as a cancel, so a caller must look at EditRequested()
  // before it takes kModalCancel to mean that nothing is wanted.
  form.DefMenuItem1Click();
  EXPECT_TRUE(form.EditRequested());
  EXPECT_EQ(form.result(), kModalCancel);

  // The last argument says whether the default table may be edited from here.
  TInsTableForm inDefaultTable(false, {}, {4, 7, 2}, false);
  EXPECT_FALSE(Child<QToolButton>(inDefaultTable, "DefBtn")->isEnabled()) << "not in the default table itself";
}

TEST(TableDialogs, TheInsertTableRecordCarriesTheDetectedSeparator) {
  TShownDocument shown;
  TTableBuilder(*shown.doc).Text(u"a,b").Text(u"c,d").Text(u"e,f").Text(u"z");
  // The range ends after "e,f" and leaves out "z". A fourth paragraph without a comma would make
  // the detection fall back to paragraphs.
  shown.doc->Selection().SetRange(0, 0, 2, 3);
  platform::TScriptedPrompts prompts;
  // The value lists columns, rows and separator code. The dialog offers "2 3 44", and this answer
  // replaces it with three columns, one row and paragraph marks.
  prompts.Push({.choice = 0, .optionChecked = false, .value = "3 1 2"});
  TInsertTableChoice choice{5, 5, 2};
  EXPECT_EQ(ShowInsTableDialog(*shown.doc, true, choice), TInsertTableAnswer::Ok);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Convert Text to Table");
  EXPECT_EQ(prompts.Asked()[0].value, "2 3 44");
  EXPECT_EQ(choice.columns, 3);
  EXPECT_EQ(choice.rows, 1);
  EXPECT_EQ(choice.separator, 2);

  // Choice 2 asks to edit the default table, where 0 above was OK. Asked() keeps its earlier
  // entries, so this second dialog is entry 1.
  prompts.Push({.choice = 2, .optionChecked = false, .value = ""});
  EXPECT_EQ(ShowInsTableDialog(*shown.doc, false, choice), TInsertTableAnswer::EditDefault);
  EXPECT_EQ(prompts.Asked()[1].caption, "Insert Table");
}

TEST(TableDialogs, SplitCellsRefusesARowOfMoreThanSixtyThreeCells) {
  int row = 0;
  struct TCase {
    int32_t columns;
    int result;
    size_t warnings;
  };
  // The cases lie on both sides of the limit: 62 - 1 + 3 = 64 cells are refused and 62 - 1 + 2 =
  // 63 are allowed.
  for (const TCase c : {TCase{3, kModalNone, 1}, TCase{2, kModalOk, 0}}) {
    SCOPED_TRACE(c.columns);
    TSplitCellsForm form({{&row, 62}}, c.columns, 1);
    // Made anew in each round, so that Asked() counts the messages of one form.
    platform::TScriptedPrompts prompts;
    form.ButtonClicked(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), c.result);
    ASSERT_EQ(prompts.Asked().size(), c.warnings);
    // Asked() is empty in the allowed case, so entry 0 may not be read there.
    if (c.warnings) {
      EXPECT_EQ(prompts.Asked()[0].text, "This operation would exceed the maximum number of columns in a table row.");
    }
  }
}

TEST(TableDialogs, CellShiftAndTableToTextShowTheStoredChoice) {
  // The flag selects the alternative direction: for inserting, true is down and false is right.
  // For deleting, below, false is up.
  TCellShiftForm insert(TCellShiftDialog::InsertCells, true);
  EXPECT_EQ(insert.windowTitle(), QStringLiteral("Insert Cells"));
  EXPECT_TRUE(Child<QRadioButton>(insert, "DnRadBtn")->isChecked());
  Child<QRadioButton>(insert, "RightRadBtn")->click();
  EXPECT_FALSE(insert.Alternative());
  TCellShiftForm remove(TCellShiftDialog::DeleteCells, false);
  EXPECT_TRUE(Child<QRadioButton>(remove, "UpRadBtn")->isChecked());

  TTableToTextForm toText(';');
  EXPECT_TRUE(Child<QRadioButton>(toText, "OtherRadBtn")->isChecked());
  auto* edit = Child<QLineEdit>(toText, "Edt");
  EXPECT_EQ(edit->text(), QStringLiteral(";"));
  EXPECT_TRUE(edit->isEnabled());
  edit->setText(QString());
  platform::TScriptedPrompts prompts;
  toText.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(toText.result(), kModalNone);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "This value cannot be blank.");
  // The field is still blank, but its text counts only while Other is chosen, so OK now goes
  // through.
  Child<QRadioButton>(toText, "CommaRadBtn")->click();
  EXPECT_FALSE(edit->isEnabled());
  toText.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(toText.result(), kModalOk);
  EXPECT_EQ(TableToTextCodeOf(toText.Choice()), 44);
}

}  // namespace
