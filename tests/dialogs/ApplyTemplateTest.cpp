// Apply Document Template: the styles and page settings of another document as one undo step,
// previews that Cancel takes back without a trace, and a template that changes nothing leaving
// the user's own last edit alone.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QListWidget>
#include <QTimer>
#include <filesystem>
#include <fstream>

#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "dialogs/ApplyTemplateForm.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// The target shown in a window with one typed word, and two templates of other page widths whose
// "Normal" style has a size of its own.
class ApplyTemplateTest : public ::testing::Test {
 protected:
  // The typed word gives the history an edit of the user's own, so a test can tell it from a
  // preview's step. Template 0 gets page width 10000 and size 30, template 1 gets 12000 and 34.
  void SetUp() override {
    (void)PerformOperation(doc(), TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"Word", .flags = 0});
    for (int i = 0; i < 2; ++i) {
      templates.push_back(CreateWindowlessDocument());
      TDoc& source = *templates.back();
      source.Sections().front()->pageSettings.pageWidth = 10000 + 2000 * i;
      source.Styles()[0].CharProps[cpSize] = 30 + 4 * i;
    }
  }
  TDoc& doc() { return *shown.doc; }

  // The loader never touches the disk: path "a.rtf" gives templates[0] and any other path
  // templates[1]. It captures this and hands out bare pointers, so the fixture keeps ownership and
  // has to outlive the model.
  TApplyTemplateModel Model() {
    std::vector<TImportSource> sources = {{"a.rtf", u"Template \"a.rtf\"", false}, {"b.rtf", u"Template \"b.rtf\"", false}};
    return TApplyTemplateModel(doc(), sources, [this](const TImportSource& source) {
      TImportSourceDocument loaded;
      loaded.doc = templates[source.path == "a.rtf" ? 0 : 1].get();
      return loaded;
    });
  }
  // Changes the preview bit alone and keeps the other general flags. The tests call it before
  // Start, which decides by this bit whether to apply the first template at once.
  void SetPreview(bool on) {
    GeneralOptions().flags = on ? GeneralOptions().flags | kGeneralFlagTemplatePreview
                                : GeneralOptions().flags & ~kGeneralFlagTemplatePreview;
  }
  int32_t PageWidth() { return doc().Sections().front()->pageSettings.pageWidth; }

  // SetPreview writes to process-wide options, so this member scopes the change to a single test.
  testsupport::TScopedOptions<TGeneralOptions> general{GeneralOptions()};
  TShownDocument shown;
  // Owns the source documents. Model's loader points into them, so none may be removed while a
  // model is in use.
  std::vector<std::unique_ptr<TDoc>> templates;
};

TEST_F(ApplyTemplateTest, PreviewingTwoTemplatesThenCancelLeavesTheDocumentAndItsHistory) {
  SetPreview(true);
  // State, history length and last operation id are all taken before Start, because a preview
  // could restore the text and still leave a trace in the history.
  const std::string before = DumpDocumentState(doc());
  const int32_t count = doc().History().Count();
  const uint32_t last = doc().History().LastOperationId();
  TApplyTemplateModel model = Model();
  model.Start();
  EXPECT_TRUE(model.Applied());
  EXPECT_EQ(PageWidth(), 10000);
  const int32_t withFirst = doc().History().Count();
  // The first argument is the chosen row, the second the state of the preview box. Row 1 takes the
  // place of the 10000 preview and brings 12000.
  model.ControlChange(1, true);
  EXPECT_EQ(PageWidth(), 12000);
  // The second preview replaced the first, leaving no redo of it.
  EXPECT_EQ(doc().History().Count(), withFirst);
  EXPECT_FALSE(doc().History().CanRedo());
  // Entries count from zero, so withFirst - 1 is the newest one, and it has to bear the name of
  // the whole operation.
  EXPECT_EQ(doc().History().At(withFirst - 1).nameIndex, unApplyDocumentTemplate);
  model.Cancel();
  EXPECT_FALSE(model.Applied());
  EXPECT_EQ(DumpDocumentState(doc()), before);
  EXPECT_EQ(doc().History().Count(), count);
  // An equal count would not prove that the newest entry is still the typed word; the id does.
  EXPECT_EQ(doc().History().LastOperationId(), last);
  EXPECT_FALSE(doc().History().CanRedo());
}

TEST_F(ApplyTemplateTest, PreviewingTwoTemplatesWhoseStylesNameListsThenCancelLeavesNoListBehind) {
  // Each template's "Normal" names a list of its own, so each preview copies a list in.
  for (const auto& source : templates) {
    // emplace_back returns the new element, so list refers to the object the template now owns,
    // and its handle is what the style stores under ppList.
    TAutoList& list = *source->AutoLists().emplace_back(CreateAutoList());
    SetParProp(source->Styles()[0].ParFormat, ppList, static_cast<int32_t>(list.Handle()));
  }
  SetPreview(true);
  const std::string before = DumpDocumentState(doc());
  const size_t lists = doc().AutoLists().size();
  const int32_t count = doc().History().Count();
  TApplyTemplateModel model = Model();
  model.Start();
  EXPECT_EQ(doc().AutoLists().size(), lists + 1);
  model.ControlChange(1, true);
  // The second preview brought its own copy in place of the first.
  EXPECT_EQ(doc().AutoLists().size(), lists + 1);
  // The style has to name the copy that sits last in the target's lists, not a list that belongs
  // only to a template or to the preview taken back.
  EXPECT_EQ(GetParProp(doc().Styles()[0].ParFormat, ppList), static_cast<int32_t>(doc().AutoLists().back()->Handle()));
  model.Cancel();
  EXPECT_EQ(doc().AutoLists().size(), lists);
  EXPECT_EQ(DumpDocumentState(doc()), before);
  EXPECT_EQ(doc().History().Count(), count);
  EXPECT_FALSE(doc().History().CanRedo());
}

// With the box off Start applies nothing, and the row chosen afterwards reaches the document by
// the time Ok returns.
TEST_F(ApplyTemplateTest, WithoutPreviewOkAppliesOnceAndOneUndoRestores) {
  SetPreview(false);
  const std::string before = DumpDocumentState(doc());
  const int32_t count = doc().History().Count();
  TApplyTemplateModel model = Model();
  model.Start();
  EXPECT_FALSE(model.Applied());
  EXPECT_EQ(DumpDocumentState(doc()), before);
  model.ControlChange(1, false);
  model.Ok();
  EXPECT_EQ(PageWidth(), 12000);
  // Template 1 has size 30 + 4 * 1 = 34, so the style came over along with the page width.
  EXPECT_EQ(doc().Styles()[0].CharProps[cpSize], 34);
  EXPECT_EQ(doc().History().At(doc().History().Count() - 1).nameIndex, unApplyDocumentTemplate);
  doc().History().Undo();
  EXPECT_EQ(DumpDocumentState(doc()), before);
  // The cursor is the index of the last step still in effect. It is compared instead of the count,
  // because an undone step can stay in the history for a redo.
  EXPECT_EQ(doc().History().Cursor(), count - 1);
}

TEST_F(ApplyTemplateTest, TurningThePreviewOffTakesItBackAndIsKept) {
  SetPreview(true);
  const std::string before = DumpDocumentState(doc());
  TApplyTemplateModel model = Model();
  model.Start();
  // Row 0 stays chosen and only the box changes, so the preview has to be undone although the
  // selection is the same.
  model.ControlChange(0, false);
  EXPECT_FALSE(model.PreviewOn());
  EXPECT_FALSE(model.Applied());
  EXPECT_EQ(DumpDocumentState(doc()), before);
  // Ticking the box again applies row 0 once more, and Ok then keeps that result.
  model.ControlChange(0, true);
  EXPECT_TRUE(model.PreviewOn());
  model.Ok();
  EXPECT_EQ(PageWidth(), 10000);
}

TEST_F(ApplyTemplateTest, ATemplateThatChangesNothingLeavesTheUsersLastEditToCancel) {
  SetPreview(true);
  // Same page settings as the document, and no styles to bring.
  TDoc& same = *templates[0];
  // Both sources of change have to go: equal page settings and an empty style list leave the
  // template nothing to apply.
  same.Sections().front()->pageSettings = doc().Sections().front()->pageSettings;
  same.Styles().Clear();
  const std::string typed = DumpDocumentState(doc());
  TApplyTemplateModel model = Model();
  model.Start();
  // Applied has to stay false here. If it were true, Cancel would undo the newest step, which is
  // the user's typed word.
  EXPECT_FALSE(model.Applied());
  model.Cancel();
  EXPECT_EQ(DumpDocumentState(doc()), typed);
  EXPECT_TRUE(doc().History().CanUndo());
}

// The form: the documents listed with the first selected, the box showing the kept choice, a
// click in the list previewing, and closing without OK taking the preview back.
TEST_F(ApplyTemplateTest, TheFormListsTheDocumentsAndItsCancelTakesThePreviewBack) {
  SetPreview(true);
  const std::string before = DumpDocumentState(doc());
  TApplyTemplateModel model = Model();
  // Hides the fixture's member of the same name within this test; doc() still reaches the member.
  QStringList shown;
  int32_t widthAfterClick = 0;
  // RunApplyTemplateForm blocks until the form closes, so the checks are queued beforehand and run
  // from inside its event loop. Captures by reference hold because these locals outlive that call.
  QTimer::singleShot(0, [&] {
    auto* form = dynamic_cast<TApplyTemplateForm*>(QApplication::activeModalWidget());
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Apply Document Template"));
    for (int i = 0; i < form->LstBx()->count(); ++i) shown << form->LstBx()->item(i)->text();
    EXPECT_EQ(form->LstBx()->currentRow(), 0);
    EXPECT_TRUE(form->PreviewChkBx()->isChecked());
    form->LstBx()->setCurrentRow(1);
    // The row was set from code, so the step that follows a click is called by hand. The width is
    // read before reject, while the preview is still in the document.
    form->ControlChange();
    widthAfterClick = PageWidth();
    form->reject();
  });
  EXPECT_FALSE(RunApplyTemplateForm(model));
  EXPECT_EQ(shown, (QStringList{QStringLiteral("Template \"a.rtf\""), QStringLiteral("Template \"b.rtf\"")}));
  EXPECT_EQ(widthAfterClick, 12000);
  EXPECT_EQ(DumpDocumentState(doc()), before);
}

}  // namespace

namespace {

TEST(ApplyTemplateSources, TheBuiltInTemplatesAreListedEvenWithoutTheirFiles) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "apply-template-sources";
  // Files left by an earlier run that broke off would otherwise show up as extra entries.
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder / "Letters");
  // The temporary stream closes at the end of the statement, so the file is complete before the
  // folder is listed.
  std::ofstream(folder / "Letters" / "Formal.rtf") << "{\\rtf1}";
  std::vector<std::u16string> shown;
  for (const TImportSource& source : ListImportSources(folder, {"/docs/open.rtf"}, "/docs/active.rtf", TBuiltInTemplates::Always))
    shown.push_back(source.shown);
  // Only Formal.rtf exists on disk; Normal.rtf and Plain.rtf are there because of
  // TBuiltInTemplates::Always. Templates show their path below the folder, the open document just
  // its file name, and no entry reads active.rtf.
  EXPECT_EQ(shown, (std::vector<std::u16string>{u"Template \"Letters/Formal.rtf\"", u"Template \"Normal.rtf\"",
                                                u"Template \"Plain.rtf\"", u"open.rtf", u"Zorida Vuro"}));
  std::filesystem::remove_all(folder);
}

}  // namespace
