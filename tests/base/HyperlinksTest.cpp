/*
 * Follows hyperlinks from their raw text to one of four outcomes: launched on the desktop, opened
 * in the program, asked about first, or refused with a message. A recording launcher and recording
 * hooks stand in for the outside world, and scripted prompts supply the answers and keep the texts
 * shown. Relative targets are resolved against a temporary folder that the fixture creates.
 * Message box settings are global, so SetUp resets them before each test.
 */
#include "base/Hyperlinks.h"

#include <QClipboard>
#include <QGuiApplication>
#include <gtest/gtest.h>

#include "base/MessageBox.h"
#include "platform/DesktopLauncher.h"
#include "platform/FileIo.h"
#include "platform/UserPrompt.h"
#include "tests/support/TestSupport.h"

namespace {

class TRecordingLauncher : public platform::TDesktopLauncher {
 public:
  std::vector<std::string> opened;
  platform::TLaunchResult result = platform::TLaunchResult::Started;
  // Records the target before answering, so failed launches are listed in opened as well.
  platform::TLaunchResult Open(const std::string& target) override {
    opened.push_back(target);
    return result;
  }
};

class TRecordingHooks : public TNullHyperlinkHooks {
 public:
  std::filesystem::path openDocument;
  bool openInProgram = false;
  std::vector<std::filesystem::path> openedInProgram;
  // Path equality compares the spelling, not the file on disk, so a link only matches if it
  // arrives here in normal form.
  bool ActivateOpenDocument(const std::filesystem::path& file) override { return file == openDocument; }
  bool OpenDocumentLinksInProgram() const override { return openInProgram; }
  void OpenDocumentInProgram(const std::filesystem::path& file) override { openedInProgram.push_back(file); }
};

constexpr std::string_view kOpeningPrefix = "Opening ";

class Hyperlinks : public testing::Test {
 protected:
  TRecordingLauncher launcher;
  TRecordingHooks hooks;
  platform::TScriptedPrompts prompts;
  std::filesystem::path folder;

  void SetUp() override {
    OptionalMessageAnswers().fill(0);
    MessageDlgInfo() = TMessageDlgInfo{};
    MessageBoxesSuppressed = false;
    platform::SetDesktopLauncher(&launcher);
    SetHyperlinkHooks(&hooks);
    folder = testsupport::TempDir() / "links";
    std::filesystem::create_directories(folder);
  }
  // The launcher and hooks are registered by address and die with the fixture, so they have to be
  // taken out first.
  void TearDown() override {
    platform::SetDesktopLauncher(nullptr);
    SetHyperlinkHooks(nullptr);
  }

  std::filesystem::path MakeFile(std::string_view name, std::string_view text = "content",
                                 bool executable = false) {
    const std::filesystem::path file = folder / name;
    platform::WriteFileAtomically(file, reinterpret_cast<const uint8_t*>(text.data()), text.size());
    // Adds the owner's execute bit to the existing permissions instead of replacing them, so the
    // file stays readable.
    if (executable) std::filesystem::permissions(file, std::filesystem::perms::owner_exec, std::filesystem::perm_options::add);
    return file;
  }

  std::vector<std::string> AskedTexts() const {
    std::vector<std::string> texts;
    for (const platform::TPrompt& prompt : prompts.Asked()) texts.push_back(prompt.text);
    return texts;
  }
};

}  // namespace

TEST_F(Hyperlinks, WebAndMailAddressesOpenUnasked) {
  struct TCase {
    std::u16string_view target;
    std::string_view launched;
  };
  const TCase cases[] = {
      {u"  ann@example.com ", "MAILTO:ann@example.com"},
      {u"mailto:ann@example.com", "mailto:ann@example.com"},
      {u"https://example.com/a?b=1", "https://example.com/a?b=1"},
      {u"http://ann@example.com/", "http://ann@example.com/"},
      {u"www.example.com", "www.example.com"},
      {u"example.org", "http://example.org"},
      {u"ftp://files.example.com/a.zip", "ftp://files.example.com/a.zip"},
  };
  for (const TCase& c : cases) OpenHyperlink(c.target, folder);
  ASSERT_EQ(launcher.opened.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(launcher.opened[i], cases[i].launched);
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(Hyperlinks, ProgramDocumentsOpenInTheProgram) {
  const std::filesystem::path letter = MakeFile("letter.rtf");
  hooks.openInProgram = true;
  OpenHyperlink(u"letter.rtf", folder);
  OpenHyperlink(u"file:///" + letter.u16string().substr(1), {});
  EXPECT_EQ(hooks.openedInProgram, (std::vector<std::filesystem::path>{letter, letter}));

  // An open document is activated, whatever the option says.
  hooks.openInProgram = false;
  hooks.openDocument = letter;
  // The sub folder does not exist, so the path has to be simplified by its text alone before it
  // can equal openDocument.
  OpenHyperlink(u"./sub/../letter.rtf", folder);
  EXPECT_EQ(hooks.openedInProgram.size(), 2u);
  EXPECT_TRUE(launcher.opened.empty());
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(Hyperlinks, OtherFilesAskFirstAndYesIsNeverRemembered) {
  const std::filesystem::path page = MakeFile("a page.htm");
  // Three spellings of one file: relative, as a URL with %20 for the space, and with an upper-case
  // scheme. The prompts have to name the same plain path.
  const std::vector<std::u16string> targets = {u"a page.htm", u"file://" + (folder / "a%20page.htm").u16string(),
                                               u"FILE:" + page.u16string()};
  for (const std::u16string& target : targets) {
    prompts.PushChoice("No");
    OpenHyperlink(target, folder);
  }
  EXPECT_TRUE(launcher.opened.empty());
  ASSERT_EQ(prompts.Asked().size(), 3u);
  for (const std::string& text : AskedTexts()) EXPECT_TRUE(text.starts_with(std::string(kOpeningPrefix) + page.string())) << text;

  // A ticked Yes opens this time only.
  prompts.PushChoice("Yes", true);
  OpenHyperlink(u"a page.htm", folder);
  EXPECT_EQ(launcher.opened, std::vector<std::string>{page.string()});
  // No answer is scripted here. The question comes up again, which makes five prompts, and nothing
  // is launched without a Yes.
  OpenHyperlink(u"a page.htm", folder);
  EXPECT_EQ(prompts.Asked().size(), 5u);
  EXPECT_EQ(launcher.opened.size(), 1u);

  // A ticked No answers later links unseen and leaves no default button behind.
  prompts.PushChoice("No", true);
  OpenHyperlink(u"a page.htm", folder);
  OpenHyperlink(u"a page.htm", folder);
  EXPECT_EQ(prompts.Asked().size(), 6u);
  EXPECT_EQ(launcher.opened.size(), 1u);
  EXPECT_EQ(MessageDlgInfo().DefaultButton, -1);
  // Drops the remembered No, so it cannot answer the question that the next link has to raise.
  OptionalMessageAnswers().fill(0);

  // Other schemes are asked about too.
  prompts.PushChoice("Yes");
  OpenHyperlink(u"smb://server/share/report", folder);
  EXPECT_EQ(launcher.opened.back(), "smb://server/share/report");
  EXPECT_EQ(prompts.Asked().size(), 7u);
}

TEST_F(Hyperlinks, ProgramsAndScriptsAreNeverLaunched) {
  // The literal is split because E is a hex digit and would otherwise be read as part of the \x7f
  // escape.
  MakeFile("tool", "\x7f" "ELF\x02\x01", true);
  // Plain text under a harmless name, refused for its execute bit alone; run.txt has no such bit
  // but starts with #!.
  MakeFile("notes.txt", "plain words", true);
  MakeFile("run.txt", "#!/bin/sh\necho hi\n");
  MakeFile("setup.sh", "echo hi\n");
  MakeFile("app.desktop", "[Desktop Entry]\nExec=/bin/true\n");
  MakeFile("disguised.pdf", "# comment\n[Desktop Entry]\nExec=/bin/true\n");
  MakeFile("setup.exe", "MZ");
  // The link's name ends in .pdf, so it is only refused if the check looks at the file it points
  // to.
  std::filesystem::create_symlink(folder / "setup.sh", folder / "link.pdf");
  const std::u16string_view targets[] = {u"tool",   u"notes.txt", u"run.txt",   u"setup.sh",    u"app.desktop",
                                         u"disguised.pdf", u"setup.exe", u"link.pdf", u"missing.pdf"};
  for (std::u16string_view target : targets) OpenHyperlink(target, folder);
  OpenHyperlink(u"file://localhost" + (folder / "setup.sh").u16string(), {});
  EXPECT_TRUE(launcher.opened.empty());
  const std::vector<std::string> texts = AskedTexts();
  ASSERT_EQ(texts.size(), std::size(targets) + 1);
  // The text shows that these were refused outright; a question would start with "Opening "
  // instead.
  for (const std::string& text : texts) EXPECT_TRUE(text.starts_with("Unable to open \"" + folder.string())) << text;
}

TEST_F(Hyperlinks, LaunchFailures) {
  launcher.result = platform::TLaunchResult::Failed;
  OpenHyperlink(u"www.example.com/a", folder);
  // Read before the next link is opened, because a later failure could replace the clipboard's
  // content.
  EXPECT_EQ(QGuiApplication::clipboard()->text().toStdString(), "www.example.com/a");
  OpenHyperlink(u"ann@example.com", folder);
  const std::filesystem::path page = MakeFile("page.htm");
  prompts.PushChoice("Yes");
  OpenHyperlink(u"page.htm", folder);
  launcher.result = platform::TLaunchResult::NotFound;
  // NotFound for a web address shows no message, so the count below stays at 1 for the browser, 1
  // for mail and 2 for the page (question, then failure).
  OpenHyperlink(u"http://example.com/gone", folder);

  const std::vector<std::string> texts = AskedTexts();
  ASSERT_EQ(texts.size(), 4u);
  EXPECT_TRUE(texts[0].starts_with("Error launching Web browser.")) << texts[0];
  EXPECT_NE(texts[0].find("www.example.com/a"), std::string::npos);
  EXPECT_EQ(texts[1], "Error launching mail client.");
  EXPECT_TRUE(texts[2].starts_with(kOpeningPrefix));
  EXPECT_TRUE(texts[3].starts_with("Unable to open \"" + page.string() + "\"")) << texts[3];
}
