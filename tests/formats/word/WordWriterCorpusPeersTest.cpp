// Every RTF and DOCX document of the shared corpus, saved by us as a Word 97-2003 file and as
// RTF: LibreOffice reads both into the same text, list labels included, and the same tables, row
// by row and cell by cell. LibreOffice converts all files in one run per output kind. Skips,
// saying why, without LibreOffice or the corpus.

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/PlainTextFile.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Quoted;
using testsupport::ReadText;

// Horizontally merged cells of RTF come in as cells of no width, which both our files keep.
constexpr const char* kCellsOfNoWidth =
    "LibreOffice drops the cells of no width from the rows of a Word file but makes columns of no width of them in "
    "RTF, so the rows count other cells";

// LibreOffice's RTF import, not our file: no RTF that ends in a list item keeps its level there.
constexpr const char* kRtfLastListLevel =
    "LibreOffice reads the last paragraph of an RTF file at the first level of its list (the source file too); the Word file "
    "keeps its level";

// Files whose two conversions differ, and why. Each lies outside the Word writer: LibreOffice
// reads the source document and our Word file alike there, or reads one format its own way.
const std::map<std::string, std::string> kKnownDifferences = {
    {"rtf_rtfpipe_phprtflite__formfields_rtf", "LibreOffice shows the check boxes of our RTF as \"?\", not those of the source"},
    {"rtf_rtfpipe_rtf2xml__char_upper_ranges_hex_rtf",
     "LibreOffice reads the RTF bytes that Windows-1252 leaves without a character as U+F081 and so on"},
    {"rtf_rtfpipe_rtf2xml__fields_simple_format_switch_rtf", "file-name fields show each file's own name"},
    {"rtf_rtfpipe_rtf2xml__noteref_rtf",
     "LibreOffice finds the note of a Word file's NOTEREF field only in the character before the bookmark's start, never "
     "inside the bookmark, where Word files and ours hold the note's reference mark"},
    {"rtf_rtfpipe_rtf2xml__page_ref_rtf",
     "LibreOffice reads the \\p switch of PAGEREF from RTF but not from Word files: it shows a page number there, not "
     "above or below"},
    {"rtf_rtfpipe_rtf2xml__complex_list_diff_styles_rtf", kRtfLastListLevel},
    {"rtf_rtfpipe_rtf2xml__outline_list_rtf", kRtfLastListLevel},
    {"rtf_rtfpipe_Issue50_1_rtf", kCellsOfNoWidth},
    {"rtf_rtfpipe_Issue51_rtf", kCellsOfNoWidth},
};

// A name for the file's outputs: its path below the corpus with every other character than a
// letter or digit as '_'.
std::string OutputStem(const fs::path& file) {
  std::string name = fs::relative(file, testsupport::CorpusDir()).string();
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// LibreOffice gives characters of symbol fonts in RTF as U+F020-U+F0FF and in Word files as the
// byte they are stored as; both show the same sign.
std::string WithoutSymbolArea(const std::string& line) {
  std::string out;
  for (size_t i = 0; i < line.size(); ++i) {
    const auto c = static_cast<unsigned char>(line[i]);
    // U+F0xx in UTF-8: EF 80-83 xx.
    if (c == 0xEF && i + 2 < line.size() && (static_cast<unsigned char>(line[i + 1]) & 0xFC) == 0x80) {
      const unsigned code = (static_cast<unsigned char>(line[i + 1]) & 0x03) << 6 | (static_cast<unsigned char>(line[i + 2]) & 0x3F);
      if (code >= 0x20) {
        if (code < 0x80) {
          out += static_cast<char>(code);
        } else {
          out += static_cast<char>(0xC0 | code >> 6);
          out += static_cast<char>(0x80 | (code & 0x3F));
        }
        i += 2;
        continue;
      }
    }
    out += static_cast<char>(c);
  }
  return out;
}

// The lines of LibreOffice's text export, blanks collapsed.
std::vector<std::string> TextLines(const fs::path& path) {
  std::vector<std::string> lines;
  for (const std::string& line : testsupport::NonEmptyLines(ReadText(path))) {
    std::string collapsed;
    for (const char c : WithoutSymbolArea(line)) {
      const bool blank = c == ' ' || c == '\t';
      if (blank && (collapsed.empty() || collapsed.back() == ' ')) continue;
      collapsed += blank ? ' ' : c;
    }
    while (!collapsed.empty() && collapsed.back() == ' ') collapsed.pop_back();
    if (!collapsed.empty()) lines.push_back(collapsed);
  }
  return lines;
}

// Per table row of LibreOffice's flat ODT: 'c' for a cell, '-' for a cell covered by a merge.
std::vector<std::string> TableGrid(const fs::path& path) {
  const std::string xml = ReadText(path);
  std::vector<std::string> rows;
  const std::string rowEnd = "</table:table-row>";
  for (size_t at = xml.find("<table:table-row"); at != std::string::npos; at = xml.find("<table:table-row", at + 1)) {
    const char next = xml[at + 16];
    if (next != ' ' && next != '>') continue;  // <table:table-rows>, a group of rows
    const size_t end = xml.find(rowEnd, at);
    if (end == std::string::npos) break;
    std::string grid;
    for (size_t cell = xml.find("<table:", at + 1); cell < end; cell = xml.find("<table:", cell + 1)) {
      if (xml.compare(cell, 17, "<table:table-cell") == 0) grid += 'c';
      if (xml.compare(cell, 25, "<table:covered-table-cell") == 0) grid += '-';
    }
    rows.push_back(grid);
  }
  return rows;
}

bool Save(TDoc& doc, const fs::path& file, TDocFormat format) {
  TDocSavingOptions options;
  options.fileName = file;
  options.format = format;
  options.flags = sfCopy;
  return WriteDocument(doc, options).Ok();
}

class WordWriterCorpusPeersTest : public testing::Test {
 protected:
  void SetUp() override {
    m_folder = testsupport::TempDir() / "word-writer-corpus-peers";
    fs::remove_all(m_folder);
    fs::create_directories(m_folder / "ours");
    InstallDocumentLoader();
    InstallDocumentWriter();
  }

  // Converts the files to the target in one LibreOffice run, then once more those it left
  // without output (a run can end early on some machines).
  void Convert(const std::string& target, const std::string& extension, const std::string& profile,
               const std::vector<fs::path>& files) {
    const fs::path out = m_folder / extension;
    for (int attempt = 0; attempt < 2; ++attempt) {
      std::string command = Quoted(m_soffice) + " -env:UserInstallation=file://" + (m_folder / profile).string() +
                            " --headless --convert-to " + target + " --outdir " + Quoted(out);
      bool any = false;
      for (const fs::path& file : files) {
        if (fs::exists(out / (file.stem().string() + "." + extension))) continue;
        command += " " + Quoted(file);
        any = true;
      }
      if (!any) return;
      (void)testsupport::RunQuietly(command);
    }
  }

  fs::path m_folder;
  fs::path m_soffice;
};

}  // namespace

TEST_F(WordWriterCorpusPeersTest, LibreOfficeReadsOurWordFileAsOurRtf) {
  m_soffice = platform::FindOnSearchPath("soffice");
  if (m_soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  std::vector<fs::path> corpus = testsupport::FilesBelow(testsupport::CorpusDir() / "rtf", ".rtf");
  const std::vector<fs::path> docx = testsupport::FilesBelow(testsupport::CorpusDir() / "docx", ".docx");
  corpus.insert(corpus.end(), docx.begin(), docx.end());
  if (corpus.empty()) GTEST_SKIP() << "no corpus at " << testsupport::CorpusDir() << " (set CORVANTA_CORPUS_DIR)";

  std::vector<std::string> stems;
  std::vector<fs::path> outputs;
  for (const fs::path& file : corpus) {
    platform::TScriptedPrompts prompts;  // any question is answered with Esc
    bool loaded = false;
    const std::unique_ptr<TDoc> doc = testsupport::LoadDetected(file, &loaded);
    if (!loaded) continue;  // refused files are the readers' tests' business
    const std::string stem = OutputStem(file);
    const fs::path word = m_folder / "ours" / (stem + "-w.doc");
    const fs::path rtf = m_folder / "ours" / (stem + "-r.rtf");
    ASSERT_TRUE(Save(*doc, word, TDocFormat::WordBinary)) << file;
    ASSERT_TRUE(Save(*doc, rtf, TDocFormat::Rtf)) << file;
    stems.push_back(stem);
    outputs.push_back(word);
    outputs.push_back(rtf);
  }
  ASSERT_FALSE(stems.empty());

  // The two kinds side by side, each with a profile of its own.
  auto text = std::async(std::launch::async, [&] { Convert("'txt:Text (encoded):UTF8'", "txt", "profile-txt", outputs); });
  Convert("fodt", "fodt", "profile-fodt", outputs);
  text.get();

  for (const std::string& stem : stems) {
    if (kKnownDifferences.contains(stem)) continue;
    SCOPED_TRACE(stem);
    const fs::path wordText = m_folder / "txt" / (stem + "-w.txt");
    const fs::path rtfText = m_folder / "txt" / (stem + "-r.txt");
    ASSERT_TRUE(fs::exists(wordText) && fs::exists(rtfText)) << "LibreOffice converted both files";
    EXPECT_EQ(TextLines(wordText), TextLines(rtfText));
    EXPECT_EQ(TableGrid(m_folder / "fodt" / (stem + "-w.fodt")), TableGrid(m_folder / "fodt" / (stem + "-r.fodt")));
  }
}
