// Our RTF read by other programs and by our own reader: the test documents open in LibreOffice,
// pandoc and unrtf with the same text, and every corpus file, once loaded, is written and loads
// again with the same text. Each test skips, saying why, when its program or folder is missing.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/ReaderFrame.h"
#include "formats/WriterFrame.h"
#include "formats/rtf/RtfReader.h"
#include "platform/FileIo.h"
#include "platform/Utf.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/formats/rtf/RtfWriterFixture.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

using testsupport::ReadText;

namespace fs = std::filesystem;

bool HasProgram(const std::string& name) {
  return std::system(("command -v " + name + " > /dev/null 2>&1").c_str()) == 0;
}

// Words separated by single spaces: the programs differ in line ends, tabs and cell separators.
std::string Words(std::string text) {
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::string out;
  bool space = false;
  for (const char c : text) {
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '|' || c == '\f') {
      space = !out.empty();
      continue;
    }
    if (space) out += ' ';
    space = false;
    out += c;
  }
  return out;
}

std::string MainText(TDoc& doc) {
  std::string text;
  for (int32_t p = 0; p < doc.StoryParCount(TStory::Main); ++p) {
    std::u16string units;
    doc.Par(p).BuildText(units);
    for (char16_t& c : units)
      if (c < 32) c = u' ';
    text += platform::Utf16ToUtf8(units) + "\n";
  }
  return Words(text);
}

std::unique_ptr<TDoc> ReadRtfBytes(const std::vector<uint8_t>& bytes, bool& ok) {
  return LoadRtfBytes(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()), &ok);
}

// The test documents, written into the folder; their main texts in the same order.
std::vector<std::string> WriteTestDocuments(const fs::path& folder) {
  std::vector<std::string> texts;
  auto save = [&](TDoc& doc, const std::string& name) {
    TDocSavingOptions options;
    options.fileName = folder / name;
    options.flags = sfCopy;
    EXPECT_TRUE(WriteDocument(doc, options).Ok());
    texts.push_back(MainText(doc));
  };
  TRtfFixture formatted({{TContentBuilder().Text(u"Plain and ").Token(cpBold, 1).Text(u"bold").Token(cpBold, 0).Text(u" text.").Mark()},
                         {TContentBuilder().Text(u"Caf\u00e9 \u0434\u043e\u043c \u03a9\u03bc \u20ac 5").Mark()}});
  save(*formatted.doc, "formatted.rtf");
  TRtfFixture western({{TContentBuilder().Text(u"Café crème ").Token(cpItalic, 1).Text(u"€ 5").Token(cpItalic, 0).Mark()}});
  save(*western.doc, "western.rtf");
  auto table = CreateWindowlessDocument();
  TTableBuilder(*table).Text(u"Before").Grid("a1|b1;a2|b2").Text(u"After");
  save(*table, "table.rtf");
  return texts;
}

}  // namespace

TEST(RtfWriterPeers, OtherProgramsReadOurTextAlike) {
  const fs::path folder = testsupport::TempDir() / "peers";
  fs::remove_all(folder);
  fs::create_directories(folder / "out");
  const std::vector<std::string> texts = WriteTestDocuments(folder);
  // Texts in other code pages reach pandoc and unrtf garbled: they ignore the font charsets
  // that select the code page of "\'hh" bytes. unrtf writes no UTF-8 at all.
  const std::vector<std::string> names = {"formatted", "western", "table"};
  const std::vector<size_t> forPandoc = {1};
  const std::vector<size_t> forUnrtf = {2};
  int ran = 0;
  if (HasProgram("soffice")) {
    ++ran;
    std::string command = "cd '" + folder.string() + "' && soffice --headless -env:UserInstallation=file://" +
                          (folder / "profile").string() +
                          " --convert-to 'txt:Text (encoded):UTF8' --outdir out formatted.rtf western.rtf table.rtf > /dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    for (size_t i = 0; i < names.size(); ++i)
      EXPECT_EQ(Words(ReadText(folder / "out" / (names[i] + ".txt"))), texts[i]) << "LibreOffice: " << names[i];
  }
  if (HasProgram("pandoc")) {
    ++ran;
    for (const size_t i : forPandoc) {
      const fs::path out = folder / "out" / (names[i] + ".pandoc");
      const std::string command = "pandoc -f rtf -t plain --wrap=none '" + (folder / (names[i] + ".rtf")).string() +
                                  "' -o '" + out.string() + "' 2>/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0);
      EXPECT_EQ(Words(ReadText(out)), texts[i]) << "pandoc: " << names[i];
    }
  }
  if (HasProgram("unrtf")) {
    ++ran;
    for (const size_t i : forUnrtf) {
      const fs::path out = folder / "out" / (names[i] + ".unrtf");
      const std::string command = "unrtf --text '" + (folder / (names[i] + ".rtf")).string() + "' > '" + out.string() +
                                  "' 2>/dev/null";
      ASSERT_EQ(std::system(command.c_str()), 0);
      // unrtf heads its output with a comment block of lines starting with "###".
      std::string body;
      std::istringstream lines(ReadText(out));
      for (std::string line; std::getline(lines, line);)
        if (!line.starts_with("###") && line.find("-----") == std::string::npos) body += line + "\n";
      EXPECT_EQ(Words(body), texts[i]) << "unrtf: " << names[i];
    }
  }
  if (ran == 0) GTEST_SKIP() << "none of soffice, pandoc and unrtf is installed";
}

TEST(RtfWriterPeers, CorpusFilesKeepTheirTextThroughOurWriter) {
  const fs::path corpus = testsupport::CorpusDir() / "rtf";
  if (!fs::is_directory(corpus)) GTEST_SKIP() << "no corpus folder at " << corpus;
  int checked = 0;
  for (const auto& entry : fs::recursive_directory_iterator(corpus)) {
    if (!entry.is_regular_file() || entry.path().extension() != ".rtf") continue;
    bool ok = false;
    const std::unique_ptr<TDoc> first = ReadRtfBytes(platform::ReadWholeFile(entry.path()), ok);
    if (!ok) continue;
    TMemory target;
    TDocSavingOptions options;
    options.target = &target;
    ASSERT_TRUE(WriteDocument(*first, options).Ok()) << entry.path();
    const std::vector<uint8_t> ours(target.Data(), target.Data() + target.Length());
    bool again = false;
    const std::unique_ptr<TDoc> second = ReadRtfBytes(ours, again);
    EXPECT_TRUE(again) << entry.path();
    EXPECT_EQ(MainText(*second), MainText(*first)) << entry.path();
    ++checked;
  }
  EXPECT_GT(checked, 0);
}
