// Batch conversion: which documents a choice lists, where each lands, the password asked once
// for a protected target, targets that are their own source, documents of the batch written over
// only when the user says so, and a stop that says how far the run got.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <filesystem>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "dialogs/BatchConversionForm.h"
#include "dialogs/BatchConversionModel.h"
#include "dialogs/BatchConverter.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "platform/ui/ComboBox.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/FileContents.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// The tests write this text under other extensions too, such as .doc, since listing goes by the
// file name and not by the contents.
constexpr const char* kRtf = "{\\rtf1\\ansi Batch text\\par}";

// Each test works in a scratch folder of its own making: SetUp creates "out", while "in" comes
// into being with the first document written there.
class BatchConversionTest : public testing::Test {
 protected:
  // ConvertBatch is handed neither a loader nor a writer, so both are installed first. The folder
  // is cleared here as well as in TearDown, in case an earlier run ended before its cleanup.
  void SetUp() override {
    InstallDocumentLoader();
    InstallDocumentWriter();
    fs::remove_all(m_root);
    fs::create_directories(m_root / "out");
  }
  void TearDown() override { fs::remove_all(m_root); }

  // Ticks exactly one document type. The type and the target are indexes into two separate lists,
  // so the same number can mean different formats in each.
  TBatchConversionChoice Choice(int type, int target, bool subfolders) const {
    TBatchConversionChoice choice;
    choice.types[static_cast<size_t>(type)] = true;
    choice.sourceFolder = m_root / "in";
    choice.includeSubfolders = subfolders;
    choice.target = target;
    choice.targetFolder = m_root / "out";
    return choice;
  }
  // Works on the text of the paths without asking the disk, and generic_string gives forward
  // slashes on every platform, so the expected names can be written as "sub/d.rtf".
  std::vector<std::string> Relative(const std::vector<fs::path>& list) const {
    std::vector<std::string> names;
    for (const fs::path& path : list) names.push_back(path.lexically_relative(m_root / "in").generic_string());
    return names;
  }

  fs::path m_root = testsupport::TempDir() / "batch-conversion";
  // A run stores its target format in the load and save options, and some tests set that format
  // themselves, so the changes are scoped to one test.
  testsupport::TScopedOptions<TLoadSaveOptions> m_loadSave{LoadSaveOptions()};
};

// Indexes into the types of a choice.
constexpr int kRtfType = 0;
constexpr int kDocType = 1;
// Indexes into the list of target formats, the same numbers that BatchTargetIndex returns.
constexpr int kRtfTarget = 0;
constexpr int kDocxTarget = 2;
constexpr int kCodTarget = 3;

TEST_F(BatchConversionTest, TheListTakesExactExtensionsAndSubfoldersThatAreNotHidden) {
  for (const char* name : {"in/a.rtf", "in/B.RTF", "in/b.doc", "in/c.docx", "in/sub/d.rtf", "in/sub/deeper/e.rtf",
                           "in/.hidden/f.rtf", "in/g.rtf.bak"})
    testsupport::WriteFileBytes(m_root / name, kRtf);
  struct Case {
    const char* name;
    int type;
    bool subfolders;
    std::vector<std::string> listed;
  };
  // The expected order is by character code, which puts "B.RTF" before "a.rtf". The extension
  // matches in either case but has to match whole: .docx is no .doc, and "g.rtf.bak" ends in .bak.
  // The file in ".hidden" stays out even with subfolders on.
  const Case cases[] = {
      {"DOC leaves .docx", kDocType, true, {"b.doc"}},
      {"RTF here only", kRtfType, false, {"B.RTF", "a.rtf"}},
      {"RTF with subfolders", kRtfType, true, {"B.RTF", "a.rtf", "sub/d.rtf", "sub/deeper/e.rtf"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Relative(ListBatchDocuments(Choice(c.type, kRtfTarget, c.subfolders))), c.listed) << c.name;

  TBatchConversionChoice none = Choice(kRtfType, kRtfTarget, false);
  // Clears the one type that Choice ticked, so the refusal comes from the missing type although
  // the folder holds documents.
  none.types = {};
  EXPECT_EQ(CheckBatchConversion(none).refusal, "Please choose at least one document type to convert.");
  // A type is ticked this time, but none of the files written above belongs to it, so the other
  // refusal applies.
  TBatchConversionChoice odt = Choice(3, kRtfTarget, true);
  EXPECT_EQ(CheckBatchConversion(odt).refusal,
            "The specified source folder doesn't contain document files of the requested type.");
  EXPECT_EQ(BatchTargetIndex("DOCX"), 2);
  EXPECT_EQ(BatchTargetIndex("WPS"), 0) << "an unknown stored name takes the first entry";
}

TEST_F(BatchConversionTest, ADocumentTwoFoldersDownLandsAtTheSamePlaceBelowTheTarget) {
  testsupport::WriteFileBytes(m_root / "in/sub/deeper/e.rtf", kRtf);
  testsupport::WriteFileBytes(m_root / "in/a.rtf", kRtf);
  const TBatchConversionChoice choice = Choice(kRtfType, kDocxTarget, true);
  EXPECT_EQ(BatchTargetPath(choice, m_root / "in/sub/deeper/e.rtf"), m_root / "out/sub/deeper/e.docx");
  // Records each question asked while it is in scope; the empty list at the end shows that the run
  // needed no answer.
  platform::TScriptedPrompts prompts;
  std::vector<std::string> statuses;
  TBatchConversionServices services;
  services.showStatus = [&statuses](const std::string& text) { statuses.push_back(text); };
  const TBatchRunResult result = ConvertBatch(choice, ListBatchDocuments(choice), services);
  EXPECT_EQ(result.converted, 2);
  EXPECT_FALSE(result.stopped);
  EXPECT_TRUE(prompts.Asked().empty());
  // A DOCX file is a ZIP package, which starts with "PK", so this tells a real conversion from an
  // RTF copied under a new extension.
  EXPECT_EQ(testsupport::ReadFileBytes(m_root / "out/sub/deeper/e.docx").substr(0, 2), "PK");
  EXPECT_TRUE(fs::exists(m_root / "out/a.docx"));
  // The numbers count from 1 and only the file name is shown, without its subfolder. The document
  // directly in the source folder comes before the one further down.
  EXPECT_EQ(statuses, (std::vector<std::string>{"Converting document 1 of 2 (a.rtf) ...",
                                                "Converting document 2 of 2 (e.rtf) ..."}));
  // The format is remembered by name, not by its index 2, which is why BatchTargetIndex has to
  // cope with unknown names.
  EXPECT_EQ(LoadSaveOptions().batchConversionFormat, "DOCX");
}

TEST_F(BatchConversionTest, TenDocumentsToTheProtectedFormatAskThePasswordOnce) {
  for (int i = 0; i < 10; ++i) testsupport::WriteFileBytes(m_root / ("in/doc" + std::to_string(i) + ".rtf"), kRtf);
  const TBatchConversionChoice choice = Choice(kRtfType, kCodTarget, false);
  const std::vector<fs::path> documents = ListBatchDocuments(choice);
  {
    // The block ends this script before the next one starts, so the two runs share neither answers
    // nor the list of questions.
    platform::TScriptedPrompts prompts;
    prompts.PushEscape();
    const TBatchRunResult result = ConvertBatch(choice, documents, {});
    EXPECT_EQ(result.converted, 0);
    EXPECT_TRUE(fs::is_empty(m_root / "out")) << "Cancel converts none";
    // The first prompt asks for the password, and the second reports the stop. Were the password
    // asked per document or not at all, the count would differ.
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[0].caption, "Specify Password");
    EXPECT_NE(prompts.Asked()[1].text.find("doc0.rtf\" after 0 of 10"), std::string::npos) << prompts.Asked()[1].text;
  }
  platform::TScriptedPrompts prompts;
  // One answer is scripted for ten documents, so the password has to be asked before the first and
  // reused for the rest.
  prompts.Push({0, false, "Secret12"});
  const TBatchRunResult result = ConvertBatch(choice, documents, {});
  EXPECT_EQ(result.converted, 10);
  EXPECT_EQ(prompts.Asked().size(), 1u);
  for (int i = 0; i < 10; ++i)
    EXPECT_EQ(testsupport::ReadFileBytes(m_root / ("out/doc" + std::to_string(i) + ".cod")).substr(0, 10), "987D Ttcad");
}

TEST_F(BatchConversionTest, ATargetThatIsItsSourceIsSkippedAndAStopSaysHowFarTheRunGot) {
  testsupport::WriteFileBytes(m_root / "in/a.rtf", kRtf);
  testsupport::WriteFileBytes(m_root / "in/b.rtf", kRtf);
  TBatchConversionChoice same = Choice(kRtfType, kRtfTarget, false);
  // With the same folder and the same format, each target path equals its source path.
  same.targetFolder = same.sourceFolder;
  {
    platform::TScriptedPrompts prompts;
    const TBatchRunResult result = ConvertBatch(same, ListBatchDocuments(same), {});
    // A document skipped as its own target counts neither as converted nor as a stop, and its
    // bytes have to stay as they were.
    EXPECT_EQ(result.converted, 0);
    EXPECT_FALSE(result.stopped);
    EXPECT_TRUE(prompts.Asked().empty());
    EXPECT_EQ(testsupport::ReadFileBytes(m_root / "in/a.rtf"), kRtf);
  }
  // A vanished document is passed over; a target folder that is a file stops the run.
  testsupport::WriteFileBytes(m_root / "blocked", "a file");
  TBatchConversionChoice blocked = Choice(kRtfType, kDocxTarget, false);
  // A regular file sits where the folder should be, so no document can be written below it.
  blocked.targetFolder = m_root / "blocked";
  std::vector<fs::path> documents = ListBatchDocuments(blocked);
  // Placed first, so the run has to get past the vanished document before it reaches a.rtf and
  // fails there.
  documents.insert(documents.begin(), m_root / "in/0-gone.rtf");
  platform::TScriptedPrompts prompts;
  const TBatchRunResult result = ConvertBatch(blocked, documents, {});
  EXPECT_TRUE(result.stopped);
  EXPECT_EQ(result.converted, 0);
  ASSERT_FALSE(prompts.Asked().empty());
  // The message names a.rtf, where the run stopped, and not the vanished one. The total of 3 still
  // counts that one along with a.rtf and b.rtf.
  EXPECT_EQ(prompts.Asked().back().text, "The batch conversion stopped at \"" + (m_root / "in/a.rtf").string() +
                                             "\" after 0 of 3 documents were converted.");
}

TEST_F(BatchConversionTest, TheFormRefusesAnEmptyChoiceAndListsOnOk) {
  testsupport::WriteFileBytes(m_root / "in/a.rtf", kRtf);
  m_loadSave->batchConversionFormat = "TXT";
  TBatConvForm form;
  EXPECT_EQ(form.DestFmtCmbBx()->Text(), "TXT");
  form.SrcPathEdt()->setText(QString::fromStdString((m_root / "missing").string()));
  form.DestPathEdt()->setText(QString::fromStdString((m_root / "out").string()));
  // The source path does not exist, so it is replaced by the folder passed in; the target path
  // exists, as SetUp made it, and is kept.
  form.PrepareFolders(m_root / "in");
  EXPECT_EQ(form.SrcPathEdt()->text().toStdString(), (m_root / "in").string());
  EXPECT_EQ(form.DestPathEdt()->text().toStdString(), (m_root / "out").string());
  platform::TScriptedPrompts prompts;
  // Unticking RTF is enough to leave no type ticked, so it is the only one the form opens with
  // here.
  form.TypeBox(kRtfType)->setChecked(false);
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  // kModalNone means that the dialog stays open, so the user can correct the choice and press OK
  // again, as the next steps do.
  EXPECT_EQ(form.result(), kModalNone);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Please choose at least one document type to convert.");
  form.TypeBox(kRtfType)->setChecked(true);
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  // The list is gathered when OK is accepted, so the caller can run the batch without searching
  // the folder again.
  EXPECT_EQ(form.Documents(), std::vector<fs::path>{m_root / "in/a.rtf"});
  // TXT, the stored format set before the form was made, has index 4 among the targets.
  EXPECT_EQ(form.Choice().target, 4);
}

TEST_F(BatchConversionTest, OkNeverLetsTheBatchWriteOverItsOwnDocumentsUnasked) {
  testsupport::WriteFileBytes(m_root / "in/a.rtf", kRtf);
  testsupport::WriteFileBytes(m_root / "in/a.doc", kRtf);
  m_loadSave->batchConversionFormat = "";
  TBatConvForm form;
  // As the dialog first opens: RTF to RTF, both folders the documents folder.
  form.PrepareFolders(m_root / "in");
  // Everything below depends on this start: only with equal folders and RTF as the target can a
  // document land on itself or on another of the batch.
  ASSERT_EQ(form.Choice().sourceFolder, form.Choice().targetFolder);
  ASSERT_EQ(form.Choice().target, kRtfTarget);
  {
    platform::TScriptedPrompts prompts;
    form.DlgButtons()->Click(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), kModalNone) << "converting each document onto itself does nothing: said, not run";
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, kBatchOnlyItselfMessage);
  }
  // With DOC ticked too, a.doc would become a.rtf, which is a document of the batch.
  form.TypeBox(kDocType)->setChecked(true);
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("No");
    form.DlgButtons()->Click(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), kModalNone) << "No keeps the dialog open";
    ASSERT_EQ(prompts.Asked().size(), 1u);
    // The count is 1, not 2: a.doc would replace a.rtf, while a.rtf onto itself is skipped and so
    // writes over nothing.
    EXPECT_EQ(prompts.Asked()[0].text, "Converting would write over 1 of the documents to convert, such as \"" +
                                           (m_root / "in/a.rtf").string() + "\".\nDo you want to replace them?");
  }
  {
    platform::TScriptedPrompts prompts;
    // The question comes up again, since the earlier No is not remembered; Yes then lets the same
    // choice through.
    prompts.PushChoice("Yes");
    form.DlgButtons()->Click(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), kModalOk);
  }
  // Another target folder writes over nothing: no question.
  form.DestPathEdt()->setText(QString::fromStdString((m_root / "out").string()));
  platform::TScriptedPrompts prompts;
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  EXPECT_TRUE(prompts.Asked().empty());
}

}  // namespace
