// "Print to file" in the Print dialog as a user meets it: without a printer the box is ticked
// and the file's name is there to change, proposed beside the document with its name; "Browse..."
// starts there; OK refuses an empty name and asks before it replaces a file; the PDF device
// writes the file the dialog names.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/ProgramOptions.h"
#include "dialogs/print/PrintDialog.h"
#include "dialogs/print/PrintDialogModel.h"
#include "platform/SaveFileDialog.h"
#include "platform/UserPrompt.h"
#include "tests/support/FileContents.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Gives a test an empty folder of its own and a three-page document whose path lies in it. The
// document file itself is not written, since the dialog only derives names from its path.
class PrintToFileTest : public testing::Test {
 protected:
  void SetUp() override {
    // An aborted run can leave files behind, and a leftover "Quarterly report.pdf" would make OK
    // ask about replacing it.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
    m_document.pageCount = 3;
    m_document.fileName = m_folder / "Quarterly report.rtf";
  }
  // The save dialog runner set in a test captures that test's locals by reference. It must not
  // stay installed, or a later "Browse..." would reach into variables that are gone.
  void TearDown() override {
    (void)platform::SetSaveDialogRunner(nullptr);
    fs::remove_all(m_folder);
  }

  // Finds a widget by object name and type. A miss is recorded as a failure but does not stop the
  // test, so callers assert on the pointer before they use it.
  template <typename T>
  static T* Child(const QWidget& form, const char* name) {
    T* child = form.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  fs::path m_folder = testsupport::TempDir() / "print-to-file";
  TPrintDialogDocument m_document;
  testsupport::TScopedOptions<TPrintOptions> m_options{PrintOptions(), TPrintOptions{}};
};

TEST_F(PrintToFileTest, WithoutAPrinterTheBoxIsTickedAndTheFileIsNamedAfterTheDocument) {
  // An empty printer list with an empty default name stands for a machine without printers,
  // whatever is installed on the real one.
  TPrintDialogModel model(m_document, {}, "");
  TPrintDialogForm form(model);
  QCheckBox* toFile = Child<QCheckBox>(form, "PrintToFileChkBx");
  QLineEdit* file = Child<QLineEdit>(form, "PrintFileEdt");
  QPushButton* browse = Child<QPushButton>(form, "PrintFileBrowseBtn");
  ASSERT_TRUE(toFile && file && browse);
  EXPECT_TRUE(toFile->isChecked());
  EXPECT_FALSE(toFile->isEnabled()) << "no printer: a file is the only way to print";
  EXPECT_FALSE(toFile->toolTip().isEmpty()) << "the reason it cannot be unticked";
  EXPECT_TRUE(file->isEnabled());
  EXPECT_TRUE(browse->isEnabled());
  EXPECT_EQ(file->text().toStdString(), (m_folder / "Quarterly report.pdf").string());

  // "Browse..." starts in the document's folder with its name, and takes the file chosen.
  std::optional<platform::TSaveFileRequest> asked;
  // Differs from the proposal in both folder and name, so the field can get this text only from
  // the dialog's answer.
  const fs::path chosen = m_folder / "elsewhere" / "Chosen.pdf";
  (void)platform::SetSaveDialogRunner([&](const platform::TSaveFileRequest& request) {
    // Copied out so that the request can be checked after the runner has returned.
    asked = request;
    platform::TPromptAnswer answer;
    answer.choice = 0;
    answer.value = chosen.string();
    return answer;
  });
  QTest::mouseClick(browse, Qt::LeftButton);
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->title, "Print to File");
  EXPECT_EQ(asked->proposed, m_folder / "Quarterly report.pdf");
  ASSERT_EQ(asked->types.size(), 1u);
  EXPECT_EQ(asked->types[0].extension, ".pdf");
  EXPECT_EQ(file->text().toStdString(), chosen.string());

  // No answer is scripted: the chosen file does not exist, so OK has nothing to ask.
  platform::TScriptedPrompts prompts;
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  EXPECT_TRUE(prompts.Asked().empty());
  // The model takes over the form's values once OK succeeds.
  EXPECT_TRUE(model.printToFile);
  EXPECT_EQ(model.printFile, chosen);
}

TEST_F(PrintToFileTest, OkRefusesNoNameCompletesABareOneAndAsksBeforeReplacingAFile) {
  TPrintDialogModel model(m_document, {}, "");
  TPrintDialogForm form(model);
  QLineEdit* file = Child<QLineEdit>(form, "PrintFileEdt");
  ASSERT_NE(file, nullptr);
  {
    // Each step has its own prompt script, so Asked() counts from zero again.
    platform::TScriptedPrompts prompts;
    // A name of blanks counts as no name. The dialog reports it and stays open, which is what
    // kModalNone shows.
    file->setText(QStringLiteral("  "));
    form.DlgButtons()->Click(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), kModalNone);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].text, kNoPrintFileMessage);
  }
  // A name without folder or extension: a PDF beside the document.
  testsupport::WriteFileBytes(m_folder / "Draft.pdf", "an earlier print");
  {
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("No");
    // The bare name is completed before the check for an existing file: "Draft" becomes Draft.pdf
    // in the document's folder, and the question names that full path.
    file->setText(QStringLiteral("Draft"));
    form.DlgButtons()->Click(TDlgButtonKind::Ok);
    EXPECT_EQ(form.result(), kModalNone) << "No keeps the file and the dialog";
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_NE(prompts.Asked()[0].text.find((m_folder / "Draft.pdf").string() + "\" already exists."), std::string::npos)
        << prompts.Asked()[0].text;
    EXPECT_EQ(testsupport::ReadFileBytes(m_folder / "Draft.pdf"), "an earlier print");
  }
  // The form is still open with "Draft" in the field, so only the answer differs from the step
  // before.
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  form.DlgButtons()->Click(TDlgButtonKind::Ok);
  EXPECT_EQ(form.result(), kModalOk);
  // The model receives the completed path, not the text as typed.
  EXPECT_EQ(model.printFile, m_folder / "Draft.pdf");
}

TEST_F(PrintToFileTest, WithAPrinterTheFileRowWaitsForTheTick) {
  TPrintDialogModel model(m_document, {"Office"}, "Office");
  TPrintDialogForm form(model);
  QCheckBox* toFile = Child<QCheckBox>(form, "PrintToFileChkBx");
  QLineEdit* file = Child<QLineEdit>(form, "PrintFileEdt");
  QPushButton* browse = Child<QPushButton>(form, "PrintFileBrowseBtn");
  ASSERT_TRUE(toFile && file && browse);
  EXPECT_FALSE(toFile->isChecked());
  EXPECT_TRUE(toFile->isEnabled());
  EXPECT_FALSE(file->isEnabled());
  EXPECT_FALSE(browse->isEnabled());
  // A real click rather than setChecked, so the row is enabled the way a user would do it.
  QTest::mouseClick(toFile, Qt::LeftButton);
  EXPECT_TRUE(file->isEnabled());
  EXPECT_TRUE(browse->isEnabled());
  EXPECT_EQ(file->text().toStdString(), (m_folder / "Quarterly report.pdf").string());
}

TEST_F(PrintToFileTest, AConfirmedDialogWithoutAPrinterGivesThePdfOfTheDocumentsName) {
  // Only meaningful where no printer is installed, as on the machines the tests run on.
  if (!platform::InstalledPrinterNames().empty()) GTEST_SKIP() << "a printer is installed";
  // The Print dialog itself goes through the scripted prompts here. "OK" confirms it, and it is
  // the one entry counted at the end; a save dialog would make it two.
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("OK");
  TPrintChoices choices;
  const std::unique_ptr<platform::TPrintDevice> device = RunPrintDialog(m_document, choices);
  ASSERT_NE(device, nullptr);
  // The device is named by the file name alone, without its folder.
  EXPECT_EQ(device->Name(), "Quarterly report.pdf");
  EXPECT_EQ(prompts.Asked().size(), 1u) << "no file dialog after the Print dialog";
}

}  // namespace
