/*
 * Checks where the text of a new document comes from: a template file under GetTemplatesFolder, or
 * a built-in text when the file is missing. The tests lay out that folder, call the template
 * functions, the dispatcher or the Options services, and compare the resulting files, documents
 * and questions. Answers to questions are queued before the call that asks them and are used up in
 * that order.
 */
#include "shell/DocTemplates.h"

#include <gtest/gtest.h>

#include "document/model/Document.h"
#include "shell/OptionsEditorShell.h"
#include "tests/shell/ShellFixture.h"
#include "tests/support/SavedCopy.h"

namespace fs = std::filesystem;

namespace {

using DocTemplatesTest = testsupport::TShellFixture;

// Stands for a user who picks the path in the chooser: choice 0, with the path as the value.
platform::TPromptAnswer Chosen(const fs::path& path) {
  platform::TPromptAnswer answer;
  answer.choice = 0;
  answer.value = path.string();
  return answer;
}

}  // namespace

TEST_F(DocTemplatesTest, TheBuiltInTemplatesAreMadeWhenMissingAndNeverWithDss) {
  const fs::path templates = GetTemplatesFolder();
  fs::create_directories(templates);
  // A file that is already there must survive CreateDefaultTemplates, which the last check of this
  // half compares byte for byte.
  testsupport::WriteTextFile(templates / "Plain.rtf", "user's own");
  CreateDefaultTemplates();
  for (const char* name : {"Normal.rtf", "Zorida Vuro.rtf"}) {
    const std::string text = testsupport::ReadTextFile(templates / name);
    // The semicolon ends a font name in an RTF font table, so this finds the font's entry and not
    // just the word in the text.
    EXPECT_NE(text.find("Arial;"), std::string::npos) << name;
    EXPECT_EQ(text.find('%'), std::string::npos) << name;
  }
  EXPECT_EQ(testsupport::ReadTextFile(templates / "Plain.rtf"), "user's own");

  // The folder itself is removed, so the check below shows that with -dss not even an empty folder
  // is made.
  fs::remove_all(templates);
  InitCommandLine({"-dss"});
  CreateDefaultTemplates();
  EXPECT_FALSE(fs::exists(templates));
}

TEST_F(DocTemplatesTest, WithoutNormalRtfANewDocumentStillGetsTheBuiltInText) {
  struct TCase {
    TDocFormat format;
    const char* font;
  };
  // With no template name given, the format alone selects the built-in text, and the font tells
  // which of the two was used.
  for (const TCase& c : {TCase{TDocFormat::Rtf, "Arial"}, TCase{TDocFormat::PlainText, "Courier New"}}) {
    SCOPED_TRACE(c.font);
    ASSERT_TRUE(dispatcher->NewDocument({}, c.format, false));
    TDoc& doc = *ActiveDocument();
    EXPECT_NE(testsupport::SavedCopyOf(doc).find(c.font), std::string::npos);
    EXPECT_TRUE(doc.saveState.isNew);
    // Filling in the built-in text must not count as an edit, or an untouched new document would
    // look changed.
    EXPECT_FALSE(doc.IsModified());
    EXPECT_EQ(doc.fileFormat, c.format);
  }
  // The file itself is made again only at the next start.
  EXPECT_FALSE(fs::exists(GetTemplatesFolder() / "Normal.rtf"));
}

TEST_F(DocTemplatesTest, AMissingUserTemplateIsReportedAndTheNormalTextServes) {
  // The missing template is no failure of the call: it returns true and a document is open,
  // although one message was shown.
  ASSERT_TRUE(dispatcher->NewDocument("Letters/Gone.rtf", TDocFormat::Rtf, true));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + (GetTemplatesFolder() / "Letters/Gone.rtf").string() + "\".");
  EXPECT_NE(testsupport::SavedCopyOf(*ActiveDocument()).find("Arial"), std::string::npos);
}

// The Options dialog's defaults of new documents: plain text opens its own template, a missing
// user template is reported and nothing stands in for it, and a saved template keeps its file.
TEST_F(DocTemplatesTest, TheTemplatesOfNewDocumentsOpenForTheirDefaults) {
  fs::create_directories(GetTemplatesFolder());  // as every start makes it
  TShellOptionsEditorServices services;
  TImportSourceDocument plain = services.OpenNewDocumentTemplate(true);
  ASSERT_NE(plain.doc, nullptr);
  EXPECT_EQ(plain.doc->fileName, GetTemplatesFolder() / "Plain.rtf");
  // The template document already carries the path of Plain.rtf, which is where SaveTemplate
  // leaves the file.
  EXPECT_TRUE(services.SaveTemplate(*plain.doc));
  EXPECT_TRUE(fs::exists(GetTemplatesFolder() / "Plain.rtf"));

  DefDocTemplates().templateRtf = "Letters/Gone.rtf";
  const TImportSourceDocument missing = services.OpenNewDocumentTemplate(false);
  // DefDocTemplates hands out shared settings by reference, so they are put back before the
  // checks, where a failing ASSERT would leave the test.
  DefDocTemplates() = {};
  EXPECT_EQ(missing.doc, nullptr);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Cannot open file \"" + (GetTemplatesFolder() / "Letters/Gone.rtf").string() + "\".");
}

TEST_F(DocTemplatesTest, AUserTemplateGivesItsTextAndFormat) {
  testsupport::WriteTextFile(GetTemplatesFolder() / "Letters" / "Memo.rtf", testsupport::SmallRtf("Memorandum"));
  // The name is relative to the templates folder, subfolder included.
  ASSERT_TRUE(dispatcher->NewDocument("Letters/Memo.rtf", TDocFormat::Rtf, true));
  TDoc& doc = *ActiveDocument();
  EXPECT_NE(testsupport::SavedCopyOf(doc).find("Memorandum"), std::string::npos);
  EXPECT_EQ(doc.fileName.extension(), ".rtf");
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(DocTemplatesTest, ATemplateOutsideTheFolderIsRefusedAndTheChooserOpensAgain) {
  const fs::path outside = MakeDocument("Elsewhere.rtf");
  const fs::path inside = GetTemplatesFolder() / "Letters" / "Memo.rtf";
  testsupport::WriteTextFile(inside, testsupport::SmallRtf("memo"));
  // Three answers for one call: a file outside the folder, OK to the message that refuses it, and
  // then a file inside.
  prompts.Push(Chosen(outside));
  prompts.PushChoice("OK");
  prompts.Push(Chosen(inside));
  fs::path name;
  ASSERT_TRUE(ChooseDocumentTemplate(name));
  // The result is relative to the templates folder, the same form that NewDocument takes.
  EXPECT_EQ(name, fs::path("Letters") / "Memo.rtf");
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Choose Document Template");
  // Searching backwards from position 0 can match only at the start, so this tests how the message
  // begins.
  EXPECT_EQ(prompts.Asked()[1].text.rfind("Document templates should be stored under this folder", 0), 0u);
  // The second chooser starts from the refused path, so the user need not look for the place
  // again.
  EXPECT_EQ(prompts.Asked()[2].value, outside.string());

  prompts.PushEscape();
  // Escape gives false and leaves the name from the earlier choice as it was.
  EXPECT_FALSE(ChooseDocumentTemplate(name));
  EXPECT_EQ(name, fs::path("Letters") / "Memo.rtf");
}

TEST_F(DocTemplatesTest, TheTemplateListHoldsTheDocumentsOfTheFolderAndTheDefaults) {
  testsupport::WriteTextFile(GetTemplatesFolder() / "b.docx", "");
  testsupport::WriteTextFile(GetTemplatesFolder() / "Sub" / "a.txt", "");
  testsupport::WriteTextFile(GetTemplatesFolder() / "picture.png", "");
  // Normal.rtf and Plain.rtf are listed although neither was written here, and the picture is left
  // out. The list stands in byte order of the paths: N is 78, P 80, S 83 and b 98, so capitals
  // come before small letters.
  const std::vector<fs::path> expected = {"Normal.rtf", "Plain.rtf", fs::path("Sub") / "a.txt", "b.docx"};
  EXPECT_EQ(GetDocumentFileMasks(), expected);
}
