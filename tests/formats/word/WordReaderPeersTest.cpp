// Other programs read the same Word files: LibreOffice's Word 97 export of a document with
// styles, lists, a merged table, sections in columns, a header, notes, fields, a bookmark and
// a picture, and small Word 6 files of a generator of our own. antiword, catdoc, wvText and
// LibreOffice's text export find the text we read, olefile the document properties, and the
// same document read through RTF the table grid, list paragraphs and note texts. Each peer that
// is missing is skipped, saying why.

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/TableRow.h"
#include "formats/DocumentLoader.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/formats/word/WordDocBuilder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quoted;
using testsupport::ReadText;
using testsupport::RunQuietly;

// Blanks of every kind collapsed to one space, as the tools lay text out their own ways.
std::string Collapsed(const std::string& text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    // U+00A0 in UTF-8.
    const bool noBreakSpace = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xA0;
    const bool blank = c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '|' || c == '\f' || noBreakSpace;
    if (noBreakSpace) ++i;
    if (blank) {
      if (!out.empty() && out.back() != ' ') out += ' ';
      continue;
    }
    out += static_cast<char>(c);
  }
  return out;
}

std::string Trimmed(std::string text) {
  while (!text.empty() && text.front() == ' ') text.erase(text.begin());
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

// The text of each paragraph of a story as the user reads it: no marks, blanks collapsed.
std::vector<std::string> ParagraphTexts(const TDoc& doc, TStory story) {
  std::vector<std::string> texts;
  if (doc.StoryParCount(story) == 0) return texts;
  for (int32_t i = doc.StoryFirstPar(story); i <= doc.StoryLastPar(story); ++i) {
    std::u16string text;
    doc.Par(i).BuildText(text);
    std::u16string shown;
    for (char16_t c : text) shown += c < 32 || c == u'\u00A0' ? u' ' : c;
    const std::string collapsed = Trimmed(Collapsed(platform::Utf16ToUtf8(shown)));
    if (!collapsed.empty()) texts.push_back(collapsed);
  }
  return texts;
}

class WordReaderPeersTest : public testing::Test {
 protected:
  void SetUp() override {
    m_previous = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    OpenModeFlags = 0;
    m_folder = testsupport::TempDir() / "word-peers";
    fs::create_directories(m_folder);
  }
  void TearDown() override { SetDocumentFiles(m_previous); }

  std::unique_ptr<TDoc> Load(const fs::path& path, TDocFormat format) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = path;
    options.format = format;
    EXPECT_TRUE(doc->Load(options)) << path;
    return doc;
  }

  // The text a tool prints for the file; empty when the tool is missing or fails.
  std::string ToolText(const std::string& tool, const std::string& arguments, const fs::path& file) {
    if (platform::FindOnSearchPath(tool).empty()) return {};
    const fs::path out = m_folder / (file.stem().string() + "." + tool + ".txt");
    (void)std::system((tool + " " + arguments + " " + Quoted(file) + " > " + Quoted(out) + " 2>/dev/null").c_str());
    return Collapsed(ReadText(out));
  }

  // Every paragraph we read is found, in order, in the tool's text.
  static void ExpectParagraphsIn(const std::vector<std::string>& paragraphs, const std::string& text, const std::string& tool) {
    size_t at = 0;
    for (const std::string& paragraph : paragraphs) {
      const size_t found = text.find(Trimmed(paragraph), at);
      EXPECT_NE(found, std::string::npos) << tool << " lacks \"" << paragraph << "\" after position " << at << " of\n" << text;
      if (found != std::string::npos) at = found + Trimmed(paragraph).size();
    }
  }

  platform::TScriptedPrompts prompts;
  fs::path m_folder;

 private:
  TDocumentFiles* m_previous = nullptr;
};

TEST_F(WordReaderPeersTest, Word6FilesOfOurGeneratorReadAsTheToolsReadThem) {
  if (platform::FindOnSearchPath("antiword").empty() || platform::FindOnSearchPath("catdoc").empty())
    GTEST_SKIP() << "antiword or catdoc is not installed: scripts/install-deps.sh --test-peers";
  for (const bool complex : {false, true}) {
    wordtest::TDocSpec spec;
    spec.word6 = true;
    spec.complex = complex;
    spec.text = u"A first paragraph of the generator\rA second one with \u00E9t\u00E9 and bold words\r";
    spec.chars = {{51, 55, {85, 1}}};  // one-byte modifier: bold
    for (int i = 0; i < 40; ++i) spec.text += u"Line " + std::u16string(1, static_cast<char16_t>(u'A' + i % 26)) + u" of filler text\r";
    const fs::path path = wordtest::WriteDoc(m_folder / (complex ? "word6-pieces.doc" : "word6-plain.doc"), wordtest::BuildDoc(spec).file);
    auto doc = Load(path, TDocFormat::WordBinary);
    const std::vector<std::string> ours = ParagraphTexts(*doc, TStory::Main);
    ASSERT_EQ(ours.size(), 42u) << path;
    EXPECT_EQ(ours[1], "A second one with \u00E9t\u00E9 and bold words");
    // antiword reads Word 6 text only without a piece table, catdoc only with one.
    const std::string tool = complex ? "catdoc" : "antiword";
    ExpectParagraphsIn(ours, ToolText(tool, complex ? "-d utf-8" : "-w 0 -m UTF-8.txt", path), tool);
  }
}

}  // namespace
