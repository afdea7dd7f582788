// Document Properties: the eight texts cut to their limit and written back only on OK, the form as
// a user fills it, and the command's change of the properties as one undo step.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>

#include "base/DlgButtons.h"
#include "dialogs/DocPropertiesForm.h"
#include "document/model/Document.h"
#include "document/ops/UndoHistory.h"
#include "formats/SavingCommands.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"

namespace {

// Gives each of the eight texts a value of its own, so that a mix-up of two fields shows. The two
// autoProps values are not editable in the dialog and must survive it.
TDocProps Filled() {
  TDocProps props;
  props.title = u"T";
  props.subject = u"S";
  props.author = u"A";
  props.manager = u"M";
  props.company = u"Co";
  props.category = u"Ca";
  props.keywords = u"K";
  props.comments = u"line 1\nline 2";
  props.autoProps.revisionNumber = 7;
  props.autoProps.lastSavedBy = u"kept";
  return props;
}

TEST(DocPropertiesModel, TextsAreCutToTheLimitAndOnlyTheUsersPartIsWrittenBack) {
  TDocPropertiesModel model(Filled());
  EXPECT_EQ(model.Text(TDocPropField::Company), u"Co");
  EXPECT_EQ(model.Text(TDocPropField::Comments), u"line 1\nline 2");
  // 3000 characters are over the limit, and the model cuts them itself without relying on the edit
  // fields.
  model.SetText(TDocPropField::Keywords, std::u16string(3000, u'k'));
  EXPECT_EQ(model.Text(TDocPropField::Keywords).size(), kDocPropMaxLength);
  model.SetText(TDocPropField::Title, u"New");

  TDocProps target = Filled();
  // The target's revision differs from the 7 the model was built with. CopyTo must leave the 9,
  // because it writes the user's texts and not the whole record.
  target.autoProps.revisionNumber = 9;
  model.CopyTo(target);
  EXPECT_EQ(target.title, u"New");
  EXPECT_EQ(target.keywords.size(), kDocPropMaxLength);
  EXPECT_EQ(target.subject, u"S");
  EXPECT_EQ(target.autoProps.revisionNumber, 9);
}

// The dialog run as a user runs it: every field typed over, then OK or Cancel.
bool EditInForm(TDocProps& props, TDlgButtonKind button) {
  // The call that shows the form blocks until it closes, so the typing is queued first and runs
  // inside the form's event loop.
  QTimer::singleShot(0, [button] {
    auto* form = dynamic_cast<TDocPropertiesForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Document Properties"));
    // The seven single-line fields. The comments are a plain text box that takes several lines and
    // are filled separately below.
    for (const char* name : {"TitleEdt", "SubjEdt", "AuthorEdt", "ManagerEdt", "CompanyEdt", "CategoryEdt", "KeywordsEdt"}) {
      auto* edit = form->findChild<QLineEdit*>(QString::fromUtf8(name));
      ASSERT_NE(edit, nullptr) << name;
      EXPECT_EQ(edit->maxLength(), 2048);
      // Each field gets its own widget name as text, so the test further down can tell which edit
      // feeds which property.
      edit->setText(QStringLiteral("typed ") + QString::fromUtf8(name));
    }
    form->findChild<QPlainTextEdit*>(QStringLiteral("CommentMemo"))->setPlainText(QStringLiteral("a\nb"));
    form->ButtonClicked(button);
  });
  return EditDocumentProperties(props);
}

TEST(DocPropertiesForm, CancelLeavesEveryFieldAndOkCopiesEveryOneBack) {
  TDocProps props = Filled();
  // The same typing takes place before Cancel as before OK, so the comparison with Filled() shows
  // that the form works on a copy until OK.
  EXPECT_FALSE(EditInForm(props, TDlgButtonKind::Cancel));
  EXPECT_EQ(props, Filled());

  EXPECT_TRUE(EditInForm(props, TDlgButtonKind::Ok));
  EXPECT_EQ(props.title, u"typed TitleEdt");
  EXPECT_EQ(props.subject, u"typed SubjEdt");
  EXPECT_EQ(props.category, u"typed CategoryEdt");
  EXPECT_EQ(props.keywords, u"typed KeywordsEdt");
  EXPECT_EQ(props.comments, u"a\nb");
  EXPECT_EQ(props.autoProps, Filled().autoProps);
}

TEST(DocPropertiesCommand, OkChangesThePropertiesAsOneUndoStepAndCancelRecordsNothing) {
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  doc.properties = Filled();
  // The callback stands in for the dialog. Returning false means Cancel, and nothing may reach the
  // undo history.
  EditActiveDocumentProperties(doc, [](TDocProps&) { return false; });
  EXPECT_FALSE(doc.History().CanUndo());

  // The callback edits the properties it is handed, and returning true has them applied to the
  // document.
  EditActiveDocumentProperties(doc, [](TDocProps& props) {
    props.author = u"Someone";
    return true;
  });
  EXPECT_EQ(doc.properties.author, u"Someone");
  EXPECT_TRUE(doc.IsModified());
  doc.History().Undo();
  EXPECT_EQ(doc.properties, Filled());
  // One Undo() restores all the properties and leaves nothing more to undo, which proves that the
  // change was a single step.
  EXPECT_FALSE(doc.History().CanUndo());
}

// Saving with "Offer document properties on saving" on shows the dialog once per document; what
// it gives is what the file gets.
TEST(DocPropertiesCommand, SavingOffersTheDialogOnceWhenTheOptionAsks) {
  testsupport::TScopedOptions<TSavingOptions> saving(SavingOptions());
  SavingOptions().offerProperties = true;
  // Makes the real form the one that the save hook opens.
  InstallDocPropertiesDialog();
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  doc.fileFormat = TDocFormat::Rtf;
  doc.properties.title = u"Old";
  int shownForms = 0;
  // Fires once. A form opened by the second PromptDocumentProperties call would have nobody to
  // close it, so that call has to return true without showing one.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TDocPropertiesForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    ++shownForms;
    form->Edit(TDocPropField::Title)->setText(QStringLiteral("Offered"));
    form->ButtonClicked(TDlgButtonKind::Ok);
  });
  EXPECT_TRUE(PromptDocumentProperties(doc, false));
  EXPECT_EQ(doc.properties.title, u"Offered");
  EXPECT_TRUE(PromptDocumentProperties(doc, false));
  EXPECT_EQ(shownForms, 1);
  // The hook is global. Clearing it keeps later tests that save from opening a modal form.
  SavingHooks().editDocumentProperties = nullptr;
}

}  // namespace
