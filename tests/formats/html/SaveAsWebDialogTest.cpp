// Save As Web Page as the user meets it: the save dialog, the page's dialog with its options
// and texts, Cancel that leaves everything as it was, a missing background picture, Preview in
// Browser, and a corpus document with a picture written with its "_files" folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/ProgramOptions.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "formats/html/SaveAsWebDialog.h"
#include "platform/DesktopLauncher.h"
#include "platform/UserPrompt.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

platform::TPromptAnswer Choice(int choice, std::string value = {}) {
  platform::TPromptAnswer answer;
  answer.choice = choice;
  answer.value = std::move(value);
  return answer;
}

class TRecordingLauncher : public platform::TDesktopLauncher {
 public:
  TRecordingLauncher() : m_previous(platform::SetDesktopLauncher(this)) {}
  ~TRecordingLauncher() override { platform::SetDesktopLauncher(m_previous); }
  platform::TLaunchResult Open(const std::string& target) override {
    opened.push_back(target);
    return platform::TLaunchResult::Started;
  }
  std::vector<std::string> opened;

 private:
  platform::TDesktopLauncher* m_previous;
};

class SaveAsWebDialog : public ::testing::Test {
 protected:
  void SetUp() override {
    m_files = &DocumentFiles();
    InstallDocumentWriter();
    m_options = SaveAsWebOptions();
    SaveAsWebOptions() = {};
    folder = testsupport::TempDir() / ::testing::UnitTest::GetInstance()->current_test_info()->name();
    fs::remove_all(folder);
    fs::create_directories(folder);
  }
  void TearDown() override {
    SaveAsWebOptions() = m_options;
    SetDocumentFiles(m_files);
  }
  fs::path folder;

 private:
  TDocumentFiles* m_files = nullptr;
  TSaveAsWebOptions m_options;
};

std::unique_ptr<TDoc> TitledDocument() {
  auto doc = CreateWindowlessDocument();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"First words here.").Mark()}});
  doc->properties.author = u"Ann";
  return doc;
}

// The dialog starts from the document's properties (a title from the text) and keeps its own
// web info once saved; Cancel, in the save dialog or the page's, changes nothing.
TEST_F(SaveAsWebDialog, CancelLeavesOptionsAndWebInfo) {
  auto doc = TitledDocument();
  const fs::path page = folder / "page.htm";
  {
    platform::TScriptedPrompts prompts;
    prompts.PushEscape();  // the save dialog
    EXPECT_EQ(SaveAsWebPage(*doc), TSaveResult::Cancelled);
    ASSERT_EQ(prompts.Asked().size(), 1u);
    EXPECT_EQ(prompts.Asked()[0].caption, "Save Document As Web Page...");
    EXPECT_TRUE(prompts.Asked()[0].value.ends_with(".htm")) << prompts.Asked()[0].value;
  }
  SetSaveAsWebWindow([](TSaveAsWebDialog& dialog) {
    dialog.SetSeparateFolder(false);
    dialog.SetBackgroundColor(0x00FF00);
    dialog.title = u"changed";
    return Choice(1);
  });
  {
    platform::TScriptedPrompts prompts;
    prompts.Push(Choice(0, page.string()));
    EXPECT_EQ(SaveAsWebPage(*doc), TSaveResult::Cancelled);
    ASSERT_EQ(prompts.Asked().size(), 2u);
    EXPECT_EQ(prompts.Asked()[1].caption, kSaveAsWebCaption);
    EXPECT_EQ(prompts.Asked()[1].value, "First words here\n\nAnn");
  }
  SetSaveAsWebWindow({});
  EXPECT_TRUE(SaveAsWebOptions().separateFolder);
  EXPECT_EQ(static_cast<uint32_t>(SaveAsWebOptions().backgroundColor), kNoBackgroundColor);
  EXPECT_FALSE(doc->webInfo.IsSet());
  EXPECT_FALSE(fs::exists(page));

  platform::TScriptedPrompts prompts;
  prompts.Push(Choice(0, page.string()));
  prompts.Push(Choice(0, "Web title\nkey\n\"><script>"));
  EXPECT_EQ(SaveAsWebPage(*doc), TSaveResult::Saved);
  EXPECT_EQ(doc->webInfo.title, u"Web title");
  EXPECT_EQ(doc->properties.title, u"") << "the document's own properties stay";
  const std::string html = testsupport::ReadText(page);
  EXPECT_NE(html.find("<title>Web title</title>"), std::string::npos) << html;
  EXPECT_NE(html.find("<meta name=\"Author\" content=\"&quot;&gt;&lt;script&gt;\">"), std::string::npos) << html;
}

// A background picture that is gone keeps the dialog open with the error; the picture field and
// Clear follow the picture.
TEST_F(SaveAsWebDialog, MissingBackgroundPicture) {
  auto doc = TitledDocument();
  TSaveAsWebDialog dialog(*doc, folder / "page.htm");
  EXPECT_EQ(dialog.PictureText(), u"(None)");
  EXPECT_FALSE(dialog.CanClearPicture());
  const fs::path missing = folder / "gone.png";
  dialog.SetBackgroundPicture(missing);
  EXPECT_TRUE(dialog.CanClearPicture());
  EXPECT_EQ(dialog.PictureText(), missing.u16string());

  platform::TScriptedPrompts prompts;
  prompts.Push(Choice(0));  // Save
  prompts.PushEscape();     // the error
  prompts.Push(Choice(1));  // Cancel
  EXPECT_FALSE(ShowSaveAsWebDialog(dialog));
  ASSERT_EQ(prompts.Asked().size(), 3u);
  EXPECT_EQ(prompts.Asked()[1].text, "Cannot open file \"" + missing.string() + "\".");
  EXPECT_EQ(prompts.Asked()[2].caption, kSaveAsWebCaption) << "the dialog stays";
  dialog.ClearPicture();
  EXPECT_EQ(dialog.PictureText(), u"(None)");
}

// Preview in Browser writes the page into a private folder of its own and hands it to the
// desktop; the next preview's folder replaces it.
TEST_F(SaveAsWebDialog, PreviewInBrowser) {
  auto doc = TitledDocument();
  TSaveAsWebDialog dialog(*doc, folder / "page.htm");
  TRecordingLauncher launcher;
  ASSERT_TRUE(dialog.PreviewInBrowser());
  ASSERT_EQ(launcher.opened.size(), 1u);
  const fs::path leftOver = fs::path(launcher.opened[0]).parent_path() / "left over";
  std::ofstream(leftOver) << "x";
  ASSERT_TRUE(dialog.PreviewInBrowser());
  ASSERT_EQ(launcher.opened.size(), 2u);
  EXPECT_FALSE(fs::exists(leftOver)) << "the earlier preview's folder goes";
  EXPECT_NE(testsupport::ReadText(launcher.opened[1]).find("First words here."), std::string::npos);
  RemoveWebPreviewFolder();
  EXPECT_FALSE(fs::exists(launcher.opened[1]));
  EXPECT_FALSE(fs::exists(folder / "page.htm")) << "a preview is no save";

  const platform::TBitmap preview = dialog.DrawPreview(120, 90);
  EXPECT_EQ(preview.Width(), 120);
  EXPECT_EQ(preview.Height(), 90);
}

// The user's path: a corpus document with a picture saved as a web page through the command,
// the page and its "_files" folder written, the document as before, the page read by peers.
TEST_F(SaveAsWebDialog, CorpusDocumentWithPicture) {
  const fs::path source = testsupport::CorpusDir() / "rtf" / "rtfjs" / "simplepng.rtf";
  if (!fs::exists(source)) GTEST_SKIP() << "the corpus file " << source << " is not there";
  SetDocumentFiles(nullptr);
  InstallDocumentLoader();
  InstallDocumentWriter();
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions opening;
  opening.fileName = source;
  OpenModeFlags = kOpenReadOnly;  // other test processes read the shared corpus too
  const bool loaded = doc->Load(opening);
  OpenModeFlags = 0;
  ASSERT_TRUE(loaded);
  std::string before;
  for (int32_t p = 0; p < doc->ParCount(); ++p) before += DescribeContent(doc->Par(p).Content());

  const fs::path page = folder / "simple png.htm";
  platform::TScriptedPrompts prompts;
  prompts.Push(Choice(0, page.string()));
  prompts.Push(Choice(0));
  ASSERT_EQ(SaveAsWebPage(*doc), TSaveResult::Saved);
  const std::string html = testsupport::ReadText(page);
  EXPECT_NE(html.find("<img alt=\"\" src=\"simple%20png_files/Img000001.png\""), std::string::npos) << html;
  EXPECT_TRUE(fs::is_regular_file(folder / "simple png_files" / "Img000001.png"));
  std::string after;
  for (int32_t p = 0; p < doc->ParCount(); ++p) after += DescribeContent(doc->Par(p).Content());
  EXPECT_EQ(after, before);
  EXPECT_FALSE(doc->IsModified());

  if (testsupport::RunQuietly("command -v xmllint")) {
    EXPECT_TRUE(testsupport::RunQuietly("xmllint --html --noout " + testsupport::Quoted(page)));
  }
  if (testsupport::RunQuietly("command -v tidy")) {
    const int status = std::system(("tidy -e -q " + testsupport::Quoted(page) + " >/dev/null 2>&1").c_str());
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2);
  }
}

}  // namespace
