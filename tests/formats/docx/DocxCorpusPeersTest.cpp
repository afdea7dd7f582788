// Our DOCX of every RTF and DOCX document of the shared corpus, read by LibreOffice: the text it
// reads from our DOCX is the text it reads from our RTF of the same document, tables kept as
// tables with the same rows and cells. One LibreOffice run converts every file to flat ODT.
// Skipped, saying why, without LibreOffice or the corpus.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "base/Memory.h"
#include "base/Xml.h"
#include "base/XmlScope.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/ProcessStart.h"
#include "platform/UserPrompt.h"
#include "platform/Utf.h"
#include "tests/support/CorpusLoad.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/PeerText.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;

// Corpus files whose DOCX cannot read as their RTF does, for reasons outside the DOCX writer.
const std::map<std::string, std::string> kKnownDifferences = {};

bool SaveAs(TDoc& doc, TDocFormat format, const fs::path& path) {
  TDocSavingOptions options;
  options.format = format;
  options.fileName = path;
  options.flags = sfCopy;
  return WriteDocument(doc, options).Ok();
}

// What LibreOffice read, in reading order: each paragraph's text (blanks collapsed), and for each
// table a line giving its rows and the cells of each.
class TFlatOdtText {
 public:
  explicit TFlatOdtText(const fs::path& fodt) {
    TXmlScope scope;
    scope.mixedContent = true;
    scope.odfWhitespace = true;
    TXML* root = ParseXmlFile(fodt);
    Walk(root->FindChild("office:body")->FindChild("office:text"));
    FreeXmlTree(root);
  }
  std::vector<std::string> lines;

 private:
  void Walk(const TXML* node) {
    for (const TXML* child : node->Children()) {
      if (child->tag == "text:p" || child->tag == "text:h") {
        std::string text;
        std::vector<const TXML*> notes;
        Inline(child, text, notes);
        const std::string shown = testsupport::Trimmed(testsupport::Collapsed(text));
        if (!shown.empty()) lines.push_back(shown);
        for (const TXML* note : notes) Walk(note);
      } else if (child->tag == "table:table") {
        std::string shape = "[table";
        for (const TXML* row : Rows(child)) {
          int cells = 0;
          for (const TXML* cell : row->Children()) cells += cell->tag == "table:table-cell" ? 1 : 0;
          shape += " " + std::to_string(cells);
        }
        lines.push_back(shape + "]");
        Walk(child);
      } else if (child->tag != "text:tracked-changes" && child->tag != "office:forms" && child->tag != "text:sequence-decls") {
        Walk(child);
      }
    }
  }
  static std::vector<const TXML*> Rows(const TXML* table) {
    std::vector<const TXML*> rows;
    for (const TXML* child : table->Children()) {
      if (child->tag == "table:table-row") rows.push_back(child);
      if (child->tag == "table:table-header-rows" || child->tag == "table:table-rows")
        for (const TXML* row : Rows(child)) rows.push_back(row);
    }
    return rows;
  }
  static void Inline(const TXML* node, std::string& text, std::vector<const TXML*>& notes) {
    for (const TXML* child : node->Children()) {
      if (child->tag == "content:qel") text += platform::Utf16ToUtf8(child->text);
      else if (child->tag == "text:s" || child->tag == "text:tab" || child->tag == "text:line-break") text += ' ';
      else if (child->tag == "text:note") notes.push_back(child->FindChild("text:note-body"));
      else if (child->tag != "office:annotation" && child->tag != "text:note-citation") Inline(child, text, notes);
    }
  }
};

TEST(DocxCorpusPeers, LibreOfficeReadsOurDocxAsOurRtf) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  std::vector<fs::path> files = testsupport::FilesBelow(testsupport::CorpusDir() / "rtf", ".rtf");
  for (const fs::path& file : testsupport::FilesBelow(testsupport::CorpusDir() / "docx", ".docx")) files.push_back(file);
  if (files.empty()) GTEST_SKIP() << "no corpus at " << testsupport::CorpusDir() << " (set CORVANTA_CORPUS_DIR)";

  const fs::path folder = testsupport::TempDir() / "docx-corpus-peers";
  fs::remove_all(folder);
  fs::create_directories(folder / "out");
  std::map<std::string, fs::path> stems;  // our file's stem -> the corpus file
  std::string arguments;
  {
    const testsupport::TInstalledLoader loader;
    OpenModeFlags = kOpenReadOnly;
    for (size_t i = 0; i < files.size(); ++i) {
      platform::TScriptedPrompts prompts;  // any question is answered with Esc
      auto doc = CreateWindowlessDocument();
      TDocOpeningOptions options;
      options.fileName = files[i];
      // A file read only in part says so; its part is no test of the writer.
      if (!doc->Load(options) || !prompts.Asked().empty()) continue;
      const std::string stem = "f" + std::to_string(i);
      if (!SaveAs(*doc, TDocFormat::Docx, folder / (stem + "-docx.docx")) || !SaveAs(*doc, TDocFormat::Rtf, folder / (stem + "-rtf.rtf"))) {
        ADD_FAILURE() << "cannot save " << files[i];
        continue;
      }
      stems[stem] = files[i];
      arguments += " " + testsupport::Quoted(folder / (stem + "-docx.docx")) + " " + testsupport::Quoted(folder / (stem + "-rtf.rtf"));
    }
    OpenModeFlags = 0;
  }
  ASSERT_FALSE(stems.empty());
  ASSERT_TRUE(testsupport::RunQuietly(testsupport::Quoted(soffice) + " -env:UserInstallation=file://" + (folder / "profile").string() +
                                      " --headless --convert-to fodt --outdir " + testsupport::Quoted(folder / "out") + arguments));

  for (const auto& [stem, corpusFile] : stems) {
    const std::string name = corpusFile.filename().string();
    const fs::path fromDocx = folder / "out" / (stem + "-docx.fodt");
    const fs::path fromRtf = folder / "out" / (stem + "-rtf.fodt");
    if (kKnownDifferences.contains(name)) continue;
    if (!fs::exists(fromRtf)) continue;  // LibreOffice cannot read our RTF: nothing to compare with
    ASSERT_TRUE(fs::exists(fromDocx)) << "LibreOffice cannot read our DOCX of " << corpusFile;
    EXPECT_EQ(TFlatOdtText(fromDocx).lines, TFlatOdtText(fromRtf).lines) << corpusFile;
  }
}

}  // namespace
