// The default formatting of new documents from the Options dialog: each kind's template opened
// once, the font, paragraph and page-settings dialogs changing it as a whole, OK saving only what
// changed, and Cancel taking an open template's changes back.

#include <gtest/gtest.h>

#include <QApplication>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "base/FormatRecords.h"
#include "commands/FontDialogs.h"
#include "commands/ParagraphDialogHooks.h"
#include "dialogs/NewDocDefaultsModel.h"
#include "dialogs/PageSettingsDialog.h"
#include "dialogs/SectionApplyTo.h"
#include "document/model/CaretAttributes.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/TextRange.h"
#include "document/ops/FormattingOperations.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// Exercises TNewDocDefaultsModel through a fake opener, saver and dialogs. The fixture's opener
// hands out a new windowless document for formatted text and the shown document for plain text,
// and its saver notes which one it gets. Each test builds a model, scripts the dialogs, calls Edit
// and then checks the documents, the tallies in the fixture or what Finish saved. FirstSize
// supplies the common character size of the first paragraph for these comparisons.
int32_t FirstSize(TDoc& doc) {
  TTextRange range;
  SetTextPos(range.start, 0, 0);
  SetTextPos(range.end, 0, doc.Par(0).CharCount());
  TCharProps props;
  GetCommonCharFormat(doc, range, props);
  return props[cpSize];
}

class TFakeParagraphDialog final : public TParagraphDialogs {
 public:
  // Installs itself on construction and puts the previous handler back on destruction, so nested
  // instances must be destroyed in reverse order.
  TFakeParagraphDialog() { m_previous = SetParagraphDialogs(this); }
  ~TFakeParagraphDialog() override { SetParagraphDialogs(m_previous); }
  std::function<void(TParFormat&)> edit;
  // Answers as OK even when no edit is set; the format then goes back unchanged.
  bool ShowParagraphDialog(TParFormat& format, uint8_t, int) override {
    if (edit) edit(format);
    return true;
  }
  bool ShowTabsDialog(int32_t&, int32_t&, int32_t) override { return false; }
  bool ShowBordersDialog(int32_t&, uint32_t&, uint8_t) override { return false; }

 private:
  TParagraphDialogs* m_previous = nullptr;
};

// The formatted documents' template is read from a file (owned), the plain-text one is open in a
// window (borrowed); the saver notes what it is asked to write.
class NewDocDefaultsTest : public ::testing::Test {
 protected:
  NewDocDefaultsTest() {
    InstallFormattingOperationMethods();
    (void)PerformOperation(open(), TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"Plain", .flags = 0});
  }
  // The runner is shared by the whole program, so an answer left installed would reach the next
  // test.
  ~NewDocDefaultsTest() override { SetFontDialogRunner({}); }
  TDoc& open() { return *shown.doc; }

  // Both callbacks capture the fixture, so the model must not outlive it.
  TNewDocDefaultsModel Model() {
    return TNewDocDefaultsModel(
        [this](bool plainText) {
          ++opened[plainText ? 1 : 0];
          TImportSourceDocument result;
          if (plainText) {
            // Only doc is set here and owned stays empty: the model borrows the shown document and
            // must not free it.
            result.doc = &open();
          } else if (formattedExists) {
            result.owned = CreateWindowlessDocument();
            result.doc = result.owned.get();
            (void)PerformOperation(*result.doc, TOperationKind::InsertTextAtCaret,
                                   TInsertTextArgs{.text = u"Formatted", .flags = 0});
            // A plain pointer into a document that the result owns, usable only while the model
            // keeps that document.
            formatted = result.doc;
          }
          // With formattedExists false, doc is still null here, which is how a failed opening is
          // reported.
          return result;
        },
        [this](TDoc& doc) {
          saved.push_back(&doc == &open() ? "plain" : "formatted");
          // The size is read during the save, while the document is certainly alive.
          if (&doc == formatted) savedSize = FirstSize(doc);
          return true;
        });
  }
  static void AnswerFontSize(int32_t size) {
    SetFontDialogRunner([size](TCharProps& set, uint8_t, int32_t) {
      set[cpSize] = size;
      return true;
    });
  }

  TShownDocument shown;
  bool formattedExists = true;
  TDoc* formatted = nullptr;
  // Index 0 counts openings of the formatted template, index 1 those of the plain-text one.
  int opened[2] = {0, 0};
  std::vector<std::string> saved;
  int32_t savedSize = 0;
};

TEST_F(NewDocDefaultsTest, OkSavesOnlyTheTemplatesThatChangedAndEachOpensOnce) {
  TNewDocDefaultsModel model = Model();
  AnswerFontSize(40);
  EXPECT_TRUE(model.Edit(false, TNewDocDefault::Font));
  AnswerFontSize(44);
  EXPECT_TRUE(model.Edit(false, TNewDocDefault::Font)) << "the same template again";
  EXPECT_EQ(opened[0], 1);
  // The plain-text template's dialog confirms what it already has: no change.
  const int32_t plainSize = FirstSize(open());
  // The dialog returns true as for OK but with the size already in place, so Edit has to compare
  // formats and not trust the answer.
  AnswerFontSize(plainSize);
  EXPECT_FALSE(model.Edit(true, TNewDocDefault::Font));
  EXPECT_TRUE(model.Changed(false));
  EXPECT_FALSE(model.Changed(true));
  model.Finish(true);
  EXPECT_EQ(saved, (std::vector<std::string>{"formatted"}));
  // Two edits, 40 and then 44, lead to a single save holding the last size.
  EXPECT_EQ(savedSize, 44);
}

TEST_F(NewDocDefaultsTest, CancelTakesBackTheChangesOfAnOpenTemplateAndSavesNothing) {
  TFakeParagraphDialog dialog;
  dialog.edit = [](TParFormat& format) { SetParProp(format, ppLeftIndent, 720); };
  const std::string before = DumpDocumentState(open());
  // Counted before the model edits, so whatever the fixture's own insertion left in the history is
  // part of the baseline.
  const int32_t count = open().History().Count();
  TNewDocDefaultsModel model = Model();
  AnswerFontSize(30);
  EXPECT_TRUE(model.Edit(true, TNewDocDefault::Font));
  EXPECT_TRUE(model.Edit(true, TNewDocDefault::Paragraph));
  EXPECT_EQ(GetParProp(open().Par(0).Format(), ppLeftIndent), 720);
  model.Finish(false);
  EXPECT_TRUE(saved.empty());
  EXPECT_EQ(DumpDocumentState(open()), before);
  EXPECT_EQ(open().History().Count(), count);
  // An ordinary undo would leave the edits ready to redo; after Cancel they must be gone from the
  // history altogether.
  EXPECT_FALSE(open().History().CanRedo());
}

TEST_F(NewDocDefaultsTest, ATemplateThatCannotBeOpenedChangesNothing) {
  formattedExists = false;
  TNewDocDefaultsModel model = Model();
  AnswerFontSize(30);
  EXPECT_FALSE(model.Edit(false, TNewDocDefault::Font));
  EXPECT_FALSE(model.Changed(false));
  // Finishing with OK must cope with a template that never opened, without calling the saver.
  model.Finish(true);
  EXPECT_TRUE(saved.empty());
}

// The page settings of a template are those of its whole text: the dialog offers only that.
TEST_F(NewDocDefaultsTest, PageSettingsOfferOnlyTheWholeDocument) {
  TNewDocDefaultsModel model = Model();
  std::vector<TApplyTo> offered;
  // Queued before Edit because Edit blocks in the modal dialog; the timer fires inside that
  // dialog's event loop.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TPageFormatForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    offered.push_back(form->ApplyTo());
    EXPECT_EQ(SectionDialogScope, TSectionDialogScope::WholeDocumentOnly);
    form->Model().SetField(TPageField::Left, 2000);
    form->ButtonClicked(TDlgButtonKind::Ok);
  });
  EXPECT_TRUE(model.Edit(false, TNewDocDefault::PageSettings));
  EXPECT_EQ(offered, (std::vector<TApplyTo>{TApplyTo::WholeDocument}));
  // The narrowed scope is global and must be back to Any once the dialog closes, or later section
  // dialogs would inherit it.
  EXPECT_EQ(SectionDialogScope, TSectionDialogScope::Any);
  EXPECT_EQ(formatted->Sections().front()->pageSettings.marginLeft, 2000);
}

}  // namespace
