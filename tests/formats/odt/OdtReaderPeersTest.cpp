// Other programs write and read the same ODT files: LibreOffice turns the flat fixture of
// tests/data/odt into a package, and its text export and pandoc's find the text we read (tables
// come out flattened; pandoc leaves out text sections); odfpy writes a document of its own that
// we read as it says. Each peer that is missing is skipped, saying why.

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatProps.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "platform/ProcessStart.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/PeerText.h"

namespace {

namespace fs = std::filesystem;
using testsupport::Collapsed;
using testsupport::ExpectParagraphsIn;
using testsupport::ParagraphTexts;
using testsupport::Quoted;
using testsupport::ReadText;
using testsupport::RunQuietly;

// Both tests work in one folder below the temporary directory. Convert writes there, and each test
// then loads what a peer put there.
class OdtReaderPeersTest : public odttest::OdtReaderTest {
 protected:
  void SetUp() override {
    OdtReaderTest::SetUp();
    OpenModeFlags = 0;
    m_folder = testsupport::TempDir() / "odt-peers";
    // A folder left by an earlier run is no error here. Its old files stay, and the peers write
    // over them.
    fs::create_directories(m_folder);
  }

  // LibreOffice picks the output name itself: the source's base name with the target's extension,
  // inside the output folder. So peer.fodt becomes peer.odt, and that in turn becomes peer.txt.
  // The profile of its own keeps the run apart from a LibreOffice that is already open and from
  // the user's settings.
  bool Convert(const fs::path& soffice, const std::string& target, const fs::path& file) {
    return RunQuietly(Quoted(soffice) + " -env:UserInstallation=file://" + (m_folder / "profile").string() +
                      " --headless --convert-to " + target + " --outdir " + Quoted(m_folder) + " " + Quoted(file));
  }

  fs::path m_folder;
};

TEST_F(OdtReaderPeersTest, LibreOfficesPackageReadsAsLibreOfficeAndPandocReadIt) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  if (soffice.empty()) GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  ASSERT_TRUE(Convert(soffice, "odt", testsupport::DataDir() / "odt" / "peer.fodt"));
  const fs::path package = m_folder / "peer.odt";
  // Convert puts the target into the command as it stands, so the single quotes belong to the
  // argument. Without them the shell would trip over the spaces and parentheses of the filter
  // name.
  ASSERT_TRUE(Convert(soffice, "'txt:Text (encoded):UTF8'", package));

  auto doc = odttest::LoadOdt(package);
  ASSERT_TRUE(doc);
  // Note marks are shown in each tool's own way; the paragraphs around them are compared.
  std::vector<std::string> paragraphs;
  for (const std::string& text : ParagraphTexts(*doc, TStory::Main))
    if (text.find("note") == std::string::npos) paragraphs.push_back(text);
  // The comparison below starts from the paragraphs we read, so it could not notice one that we
  // lost. The fixed count does, and it has to come after the filter on "note".
  ASSERT_EQ(paragraphs.size(), 12u);
  ExpectParagraphsIn(paragraphs, Collapsed(ReadText(m_folder / "peer.txt")), "LibreOffice");
  EXPECT_EQ(ParagraphTexts(*doc, TStory::Footnotes), std::vector<std::string>{"The note text."});
  EXPECT_EQ(ParagraphTexts(*doc, TStory::HeadersFooters), std::vector<std::string>{"Running head"});
  EXPECT_EQ(doc->properties.title, u"Peer document");
  EXPECT_EQ(doc->Sections().size(), 3u) << "before, in and after the text section";

  if (platform::FindOnSearchPath("pandoc").empty()) GTEST_SKIP() << "pandoc is not installed: scripts/install-deps.sh --test-peers";
  const fs::path text = m_folder / "pandoc.txt";
  ASSERT_TRUE(RunQuietly("pandoc -f odt -t plain --wrap=none -o " + Quoted(text) + " " + Quoted(package)));
  // This paragraph stands in the text section, which pandoc leaves out, so it would never be found
  // in pandoc's text.
  std::erase(paragraphs, "Text set in two columns.");
  ExpectParagraphsIn(paragraphs, Collapsed(ReadText(text)), "pandoc");
}

TEST_F(OdtReaderPeersTest, OdfpysDocumentReadsAsItWasMade) {
  // The import runs in the same interpreter that later runs the script. Another python3 on the
  // search path might not see the system's odf package.
  if (!RunQuietly("/usr/bin/python3 -c 'import odf'")) GTEST_SKIP() << "odfpy (python3-odf) is not installed: scripts/install-deps.sh --test-peers";
  const fs::path package = m_folder / "odfpy.odt";
  ASSERT_TRUE(RunQuietly("/usr/bin/python3 " + Quoted(testsupport::DataDir() / "odt" / "odfpy-document.py") + " " + Quoted(package)));
  auto doc = odttest::LoadOdt(package);
  ASSERT_TRUE(doc);
  EXPECT_EQ(ParagraphTexts(*doc, TStory::Main),
            (std::vector<std::string>{"Made by odfpy", "Some strong text.", "apple", "pear", "a1", "b1", "a2", "b2"}));
  EXPECT_EQ(GetParProp(doc->Par(0).Format(), ppOutlineLevel), 0);
  // The span's bold starts after "Some ".
  const std::string second = odttest::ParText(doc->Par(1));
  EXPECT_EQ(second.substr(0, 5), "Some ");
  bool bold = false;
  const TMemory& content = doc->Par(1).Content();
  // Text and tokens are mixed here, so the loop goes on by one 16-bit unit and takes two zero
  // bytes as the start of a token. The bound keeps a whole token inside the content before it is
  // read.
  for (int32_t offset = 0; offset + kTokenSize <= content.Length(); offset += 2) {
    if (content.Data()[offset] != 0 || content.Data()[offset + 1] != 0) continue;
    const TContentToken token = ReadContentToken(content.Data() + offset);
    if (token.tag == cpBold && token.value == 1) bold = true;
  }
  EXPECT_TRUE(bold);
  EXPECT_NE(GetParProp(doc->Par(2).Format(), ppList), 0) << "list items belong to a list";
}

}  // namespace
