// Pages other programs write, pasted: LibreOffice's web-page export of the RTF fixtures and
// pandoc's HTML of a Markdown fixture, each given the clipboard header, read with the text that
// `pandoc -t plain` reads from the same page, paragraph by paragraph in order. Each peer skips,
// saying why, when its program is not installed.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "platform/ClipboardHtmlHeader.h"
#include "platform/ProcessStart.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/PeerText.h"
#include "tests/support/TestSupport.h"

namespace fs = std::filesystem;

namespace {

// One sample of each construct the reader has to turn into paragraphs: heading, inline formatting,
// link, nested and numbered lists, a table and a quotation. The four blanks before the nested item
// are what makes pandoc nest it.
constexpr char kMarkdown[] = R"(# A heading

A paragraph with *emphasis*, **strong** text and a [link](https://example.org/).

- first item
- second item
    - nested item

1. one
2. two

| left | right |
|------|-------|
| a    | b     |

> A quotation.
)";

// Takes the same way as a paste: the page gets the clipboard header and is loaded from memory. The
// installed loader is needed for the time of Load. A failed load is reported with EXPECT_TRUE,
// since ASSERT_TRUE cannot be used in a function that returns a value.
std::unique_ptr<TDoc> Paste(const fs::path& page) {
  testsupport::TInstalledLoader loader;
  const std::string bytes = testsupport::ReadText(page);
  const std::vector<uint8_t> clip = platform::WithHtmlClipboardHeader({bytes.begin(), bytes.end()}, {});
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  // The options receive a pointer and a size, so clip has to stay alive and unchanged until Load
  // returns.
  InitOpeningOptionsFromMemory(options, clip.data(), static_cast<int32_t>(clip.size()));
  options.format = TDocFormat::Html;
  EXPECT_TRUE(doc->Load(options)) << page;
  return doc;
}

// pandoc's plain text of the page, blanks collapsed.
std::string PlainText(const fs::path& pandoc, const fs::path& page, const fs::path& folder) {
  // The text file is named after the page, so pages checked in the same folder need different
  // stems.
  const fs::path text = folder / (page.stem().string() + ".txt");
  // With --wrap=none pandoc does not break lines inside a paragraph.
  EXPECT_TRUE(testsupport::RunQuietly(testsupport::Quoted(pandoc) + " -f html -t plain --wrap=none -o " +
                                      testsupport::Quoted(text) + " " + testsupport::Quoted(page)));
  return testsupport::Collapsed(testsupport::ReadText(text));
}

class HtmlPeersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_pandoc = platform::FindOnSearchPath("pandoc");
    // GTEST_SKIP returns from SetUp and the test body is not run, so the folder is not needed in
    // that case.
    if (m_pandoc.empty()) GTEST_SKIP() << "pandoc is not installed: scripts/install-deps.sh --test-peers";
    m_folder = testsupport::TempDir() / "html-peers";
    // Pages left by an earlier run would otherwise pass for the output of this one.
    fs::remove_all(m_folder);
    fs::create_directories(m_folder);
  }
  fs::path m_pandoc;
  fs::path m_folder;
};

TEST_F(HtmlPeersTest, PandocsPage) {
  const fs::path markdown = m_folder / "fixture.md";
  // The temporary stream is destroyed at the end of the statement, which flushes and closes the
  // file before pandoc opens it.
  std::ofstream(markdown) << kMarkdown;
  const fs::path page = m_folder / "fixture.html";
  // The option -s asks for a whole page with its head and not just a fragment, so the reader also
  // has to cope with what stands before the body.
  ASSERT_TRUE(testsupport::RunQuietly(testsupport::Quoted(m_pandoc) + " -s -f markdown -t html --metadata title=Fixture -o " +
                                      testsupport::Quoted(page) + " " + testsupport::Quoted(markdown)));
  const std::unique_ptr<TDoc> doc = Paste(page);
  const std::vector<std::string> paragraphs = testsupport::ParagraphTexts(*doc, TStory::Main);
  // The fixture holds twelve pieces of text: a heading, a paragraph, five list items, four table
  // cells and a quotation. Nine is a lower bound that catches lost content without fixing the
  // exact split.
  EXPECT_GE(paragraphs.size(), 9u);
  testsupport::ExpectParagraphsIn(paragraphs, PlainText(m_pandoc, page, m_folder), "pandoc");
}

TEST_F(HtmlPeersTest, LibreOfficesPages) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  std::vector<fs::path> sources;
  for (const char* name : {"formatted.rtf", "unicode.rtf", "deep.rtf"})
    sources.push_back(testsupport::DataDir() / "rtf" / name);
  std::string files;
  for (const fs::path& source : sources) files += " " + testsupport::Quoted(source);
  // A profile inside the test folder keeps the run apart from the user's settings and from a
  // LibreOffice already open. The filter name stands in single quotes because the shell would
  // stumble over its blank and parentheses. One start converts the three sources.
  ASSERT_TRUE(testsupport::RunQuietly(testsupport::Quoted(soffice) + " -env:UserInstallation=file://" +
                                      (m_folder / "profile").string() + " --headless --convert-to 'html:HTML (StarWriter)' --outdir " +
                                      testsupport::Quoted(m_folder) + files));
  for (const fs::path& source : sources) {
    const fs::path page = m_folder / (source.stem().string() + ".html");
    // The command covers the three files together, so each page is checked for on its own before
    // it is read.
    ASSERT_TRUE(fs::exists(page)) << page;
    const std::unique_ptr<TDoc> doc = Paste(page);
    const std::vector<std::string> paragraphs = testsupport::ParagraphTexts(*doc, TStory::Main);
    EXPECT_FALSE(paragraphs.empty()) << source;
    testsupport::ExpectParagraphsIn(paragraphs, PlainText(m_pandoc, page, m_folder), "pandoc on " + page.string());
  }
}

}  // namespace
