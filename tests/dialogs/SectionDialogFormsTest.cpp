// The columns, page settings, line numbers and notes forms over their models: what their widgets
// show, the printable-area question on OK, and bad input keeping a dialog open.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include "base/FormatProps.h"
#include "controls/ValidCmp.h"
#include "dialogs/ColumnsDialog.h"
#include "dialogs/FootnoteDialog.h"
#include "dialogs/PageSettingsDialog.h"
#include "document/model/Document.h"
#include "platform/PrinterMargins.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"

namespace {

// Drives the dialog forms without showing them: a test fills a model, builds a form over it,
// changes widgets found by object name and calls the OK or close handler directly. Messages the
// form raises go to a TScriptedPrompts, which answers from its queue and records them in Asked().
// The lookup below logs a wrong type or name but still returns null, and its callers dereference
// the result at once. The default printer and the page clipboard outlive a single form, so tests
// that depend on them set them up first.
template <typename T>
T* Child(QWidget& form, const char* name) {
  T* child = form.findChild<T*>(QString::fromUtf8(name));
  EXPECT_NE(child, nullptr) << name;
  return child;
}

// The tests below count on the Letter size this gives: 8.5 by 11 inches at 1440 twips to the inch,
// so 12240 wide and 15840 high.
TPageSettings Letter() {
  TPageSettings page;
  InitPageSettings(page);
  return page;
}

TApplyToList WholeDocument() {
  TApplyToList list;
  list.choices = {{u"Whole document", TApplyTo::WholeDocument}};
  return list;
}

// A printer whose printable area leaves 360 twips at every edge.
class TFixedPrinter final : public platform::TPrinterInfo {
 public:
  // Installs itself for the lifetime of the object and keeps the printer it displaced, which the
  // destructor puts back. Declare it before the form that is to ask for margins.
  TFixedPrinter() : m_previous(platform::SetDefaultPrinterInfo(this)) {}
  ~TFixedPrinter() override { platform::SetDefaultPrinterInfo(m_previous); }
  platform::TPrinterMargins MinMargins(int32_t, int32_t) override { return {360, 360, 360, 360}; }

 private:
  platform::TPrinterInfo* m_previous;
};

// The forms are never shown here, so the test reads isHidden(), a widget's own flag; isVisible()
// would be false for every child of an unshown form.
TEST(ColumnsForm, MixedCountsHideTheRowsAndEqualWidthsDisableTheOtherRows) {
  TSectionFormat mixed;
  mixed.columnCount = kUnsetProp;
  TColumnsModel mixedModel(mixed, Letter());
  TColumnEditForm mixedForm(mixedModel, WholeDocument());
  EXPECT_TRUE(Child<TUpDownEdit>(mixedForm, "ColCountEdt")->Blank());
  EXPECT_TRUE(Child<QLineEdit>(mixedForm, "Col1WidthEdt")->isHidden());
  mixedForm.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(mixedForm.result(), kModalOk) << "a blank count is accepted";

  TSectionFormat two;
  two.columnCount = 2;
  TColumnsModel model(two, Letter());
  TColumnEditForm form(model, WholeDocument());
  EXPECT_TRUE(Child<QLineEdit>(form, "Col1WidthEdt")->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(form, "Col2WidthEdt")->isEnabled());
  // Setting the text is enough to update the rows: going from 2 to 4 columns brings in the scroll
  // bar, with no OK in between.
  Child<TUpDownEdit>(form, "ColCountEdt")->setText(QStringLiteral("4"));
  EXPECT_FALSE(Child<QScrollBar>(form, "ScrlBar")->isHidden()) << "over three columns";
  // The first pattern works back through the count box: it sets the count to 1, and the row of the
  // second column then disappears.
  form.ChoosePattern(0);
  EXPECT_EQ(Child<TUpDownEdit>(form, "ColCountEdt")->Value(), 1);
  EXPECT_TRUE(Child<QLineEdit>(form, "Col2WidthEdt")->isHidden());
}

TEST(ColumnsForm, AnInvalidWidthKeepsTheDialogOpen) {
  platform::TScriptedPrompts prompts;
  TSectionFormat two;
  two.columnCount = 2;
  TColumnsModel model(two, Letter());
  TColumnEditForm form(model, WholeDocument());
  Child<QLineEdit>(form, "Col1WidthEdt")->setText(QStringLiteral("abc"));
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone);
  // Fatal on purpose, because front() on an empty list is undefined.
  ASSERT_FALSE(prompts.Asked().empty());
  EXPECT_EQ(prompts.Asked().front().text, "The specified number is invalid.");
}

// All four margins are 0, below the 360 twips of TFixedPrinter, so OK has to ask about the
// printable area.
TPageSettingsRecord ZeroMargins() {
  TPageSettingsRecord record{Letter(), {}};
  record.page.marginLeft = record.page.marginRight = record.page.marginTop = record.page.marginBottom = 0;
  return record;
}

// Yes raises the left margin from 0 to 360 and stays open so that the new value can be seen, No
// accepts 0 and closes, and Cancel stays open with 0 unchanged. The model and form are rebuilt for
// each answer, so no result carries over to the next.
TEST(PageSettingsForm, MarginsOutsideThePrintableAreaAskYesNoOrCancel) {
  TFixedPrinter printer;
  struct TCase {
    const char* answer;
    int result;
    int32_t left;
  };
  for (const TCase& c : {TCase{"Yes", kModalNone, 360}, TCase{"No", kModalOk, 0}, TCase{"Cancel", kModalNone, 0}}) {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice(c.answer);
    TPageSettingsModel model(ZeroMargins());
    // Opened on page 2, so that page 0 after OK proves that the question switched the page.
    TPageFormatForm form(model, WholeDocument(), 2);
    form.ButtonClicked(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), c.result) << c.answer;
    EXPECT_EQ(model.Record().page.marginLeft, c.left) << c.answer;
    EXPECT_EQ(form.CurrentPage(), 0) << "the \"Margins\" page is shown";
    ASSERT_EQ(prompts.Asked().size(), 1u);
    // rfind() with start position 0 can match only at the beginning, so this tests the prefix and
    // leaves the rest of the message open.
    EXPECT_EQ(prompts.Asked()[0].text.rfind("One or more margins are set outside the printable area", 0), 0u);
  }
}

TEST(PageSettingsForm, MarginsThatLeaveNoRoomAreRefusedOnTheMarginsPage) {
  TFixedPrinter printer;
  platform::TScriptedPrompts prompts;
  TPageSettingsModel model({Letter(), {}});
  TPageFormatForm form(model, WholeDocument(), 1);
  // 6120 + 6120 = 12240 twips, the whole width of the page, which leaves 0 for text. Both values
  // are above the printer's 360, so the refusal is the one message expected.
  Child<TUpDownEdit>(form, "LMEdt")->SetTwips(6120);
  Child<TUpDownEdit>(form, "RMEdt")->SetTwips(6120);
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone);
  EXPECT_EQ(form.CurrentPage(), 0);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "The margins leave no room for text on the page.");
}

TEST(PageSettingsForm, PasteWaitsForCopyAndMirrorMarginsRenameTheFields) {
  // The copied page belongs to the class and not to one model, so it outlasts a dialog. It is
  // cleared here to make Paste start disabled, and again at the end so that the copy does not
  // reach another test.
  TPageSettingsModel::ClearPageClipboard();
  TPageSettingsModel model({Letter(), {}});
  TPageFormatForm form(model, WholeDocument(), 0);
  auto* paste = Child<QPushButton>(form, "PasteBtn");
  EXPECT_FALSE(paste->isEnabled());
  Child<QPushButton>(form, "CopyBtn")->click();
  EXPECT_TRUE(paste->isEnabled());
  Child<QCheckBox>(form, "MirrorBx")->setChecked(true);
  // The ampersand marks the access key and is part of the text that the label returns.
  EXPECT_EQ(Child<QLabel>(form, "LMLbl")->text().toStdString(), "I&nside:");
  EXPECT_EQ(Child<QLabel>(form, "RMLbl")->text().toStdString(), "&Outside:");
  Child<QRadioButton>(form, "LandBtn")->click();
  // Turning the page swaps its sides, so the width becomes the former height of 15840. The record
  // has it as soon as the button is clicked, before any OK.
  EXPECT_EQ(model.Record().page.pageWidth, 15840);
  TPageSettingsModel::ClearPageClipboard();
}

TEST(LineNumbersForm, CountByShowsOneOnceSwitchedOnAndZeroDistanceReadsAuto) {
  // The braces matter: with TLineNumbering() the line would declare a function instead of a model.
  TLineNumbersModel model(TLineNumbering{});
  TLineNumForm form(model);
  auto* countBy = Child<TUpDownEdit>(form, "ModEdt");
  EXPECT_FALSE(countBy->isEnabled());
  Child<QCheckBox>(form, "EnableChkBx")->setChecked(true);
  EXPECT_TRUE(countBy->isEnabled());
  EXPECT_EQ(countBy->text().toStdString(), "1");
  EXPECT_EQ(Child<QLineEdit>(form, "DistEdt")->text().toStdString(), "Auto");
  // One above the upper limit, so OK has to refuse it.
  countBy->setText(QStringLiteral("101"));
  platform::TScriptedPrompts prompts;
  form.ButtonClicked(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalNone) << "count by is 1 to 100";
}

TEST(FootnoteForm, InAHeaderInsertAndTheCustomMarkAreDisabled) {
  auto doc = CreateWindowlessDocument();
  TInsertNoteOptions insert;
  TFootnoteModel inHeader(TNoteSettings{}, insert, {TFootnoteDialogMode::Insert, false, false, false});
  TFootnoteFrm form(*doc, inHeader, WholeDocument());
  EXPECT_FALSE(Child<QPushButton>(form, "InsBtn")->isEnabled());
  EXPECT_FALSE(Child<QLineEdit>(form, "CustomMarkEdt")->isEnabled());
  EXPECT_FALSE(Child<QPushButton>(form, "ConvertBtn")->isEnabled()) << "no notes to convert";
  // Endnotes lose one numbering choice, so the list is filled again when the kind of note changes.
  Child<QRadioButton>(form, "EndRadBtn")->click();
  EXPECT_EQ(Child<platform::ui::TComboBox>(form, "NumberingCmbBx")->Count(), 2) << "no \"Restart each page\"";
  Child<QLineEdit>(form, "StartAtUpDnEdt")->setText(QStringLiteral("0"));
  platform::TScriptedPrompts prompts;
  // Close() checks the fields before it takes over the requested result. The start value 0 fails,
  // so Result() still reads Cancel although Apply was asked for.
  form.Close(TFootnoteDialogResult::Apply);
  EXPECT_EQ(form.Result(), TFootnoteDialogResult::Cancel) << "an invalid start keeps the dialog open";
  EXPECT_FALSE(prompts.Asked().empty());
}

}  // namespace
