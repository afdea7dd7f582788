// LibreOffice reads Write files as the text they were made to hold, and so do we: a file of
// the test builder with fonts of several code pages, tab stops, a metafile picture, a running
// head and an embedded object, and every Write file of the shared corpus. Skips, saying why,
// without LibreOffice.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/Bitmap.h"
#include "platform/CodePage.h"
#include "platform/ProcessStart.h"
#include "platform/Utf.h"
#include "platform/WmfWriter.h"
#include "tests/formats/write/WriFileBuilder.h"
#include "tests/formats/write/WriLoad.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"

namespace {

namespace fs = std::filesystem;
using testsupport::NonEmptyLines;
using testsupport::Quoted;
using testsupport::ReadText;
using testsupport::RunQuietly;
using writest::TWriCharFormat;
using writest::TWriParFormat;

// The builder stores bytes as given, so text must be encoded here in the code page that the ending
// of its font name calls for.
std::string Encoded(std::string_view utf8, int codePage) {
  return platform::EncodeCodePage(platform::Utf8ToUtf16(utf8), codePage).bytes;
}

// Fonts get the numbers 0, 1 and 2 in the order added, and the runs below rely on that. The
// running head, the running foot and the object are missing from the text the test expects, so
// both programs have to leave them out.
std::vector<uint8_t> PeerFile() {
  writest::TWriFileBuilder file;
  file.AddFont("Times New Roman");
  file.AddFont("Arial CE");
  file.AddFont("Courier New Cyr");
  const TWriCharFormat western{.font = 0};
  file.AddParagraph(TWriParFormat{.kind = writest::kHeaderParagraph}, {{western, "Running head"}});
  file.AddParagraph(TWriParFormat{}, {{western, Encoded("Western: café, naïve", 1252)}});
  file.AddParagraph(TWriParFormat{},
                    {{TWriCharFormat{.font = 1, .bold = true}, Encoded("Central: Zażółć gęślą jaźń", 1250)}});
  file.AddParagraph(TWriParFormat{},
                    {{TWriCharFormat{.font = 2, .italic = true}, Encoded("Cyrillic: Съешь же ещё", 1251)}});
  TWriParFormat tabbed;
  tabbed.tabs = {{1440}, {4320, true}};
  file.AddParagraph(tabbed, {{western, "Name\tValue\t3.25"}});
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(16, 8, platform::TPixelFormat::Bits24));
  file.AddPicture(platform::WriteBitmapWmf(bitmap), 1440, 720);
  file.AddParagraph(TWriParFormat{}, {{western, "After the picture"}});
  file.AddParagraph(TWriParFormat{.kind = writest::kFooterParagraph}, {{western, "Running foot"}});
  // The mapping mode 0xE4 makes this an object and gives the whole file the identifier 0xBE32; its
  // content can be zeros because no text is expected from it.
  file.AddPicture(std::vector<uint8_t>(48, 0), 1440, 720, 1000, 1000, 0xE4);
  file.AddParagraph(TWriParFormat{.alignment = 1},
                    {{TWriCharFormat{.font = 0, .halfPoints = 32, .raise = 6}, "The end"}});
  return file.Build();
}

// Our text: non-empty paragraphs without trailing blanks, as the peer writes them.
std::vector<std::string> OurLines(const std::vector<uint8_t>& bytes) {
  bool loaded = false;
  auto doc = LoadWriBytes(bytes, &loaded);
  // A line no peer text would hold, so that a failed load shows up as a difference even where the
  // peer found nothing.
  if (!loaded) return {"(not loaded)"};
  std::string text;
  for (std::string paragraph : MainParagraphs(*doc)) {
    // MainParagraphs shows page breaks as form feeds, which are not part of the compared text.
    std::erase(paragraph, '\f');
    text += paragraph + "\n";
  }
  return NonEmptyLines(text);
}

// The peer's text of each file, converted in one run of the peer.
bool PeerTexts(const std::vector<fs::path>& files, const fs::path& folder) {
  const fs::path soffice = platform::FindOnSearchPath("soffice");
  // A profile of its own under the test folder keeps the run apart from the user's settings and
  // from a LibreOffice that is already open.
  std::string command = Quoted(soffice) + " -env:UserInstallation=file://" + (folder / "profile").string() +
                        " --headless --convert-to 'txt:Text (encoded):UTF8' --outdir " + Quoted(folder / "txt");
  for (const fs::path& file : files) command += " " + Quoted(file);
  return RunQuietly(command);
}

}  // namespace

TEST(WriPeer, LibreOfficeAndWeReadTheSameText) {
  if (platform::FindOnSearchPath("soffice").empty())
    GTEST_SKIP() << "LibreOffice (soffice) is not installed: scripts/install-deps.sh --test-peers";
  const fs::path folder = testsupport::TempDir() / "wri-peer";
  fs::create_directories(folder);
  const std::vector<uint8_t> bytes = PeerFile();
  // The made file stays at index 0; the corpus loop at the end starts from 1.
  std::vector<fs::path> files = {folder / "made.wri"};
  std::ofstream(files[0], std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  const fs::path corpus = testsupport::CorpusDir() / "wri";
  // With an error code a missing corpus folder gives false instead of an exception, and just the
  // made file is compared.
  std::error_code error;
  if (fs::is_directory(corpus, error))
    for (const auto& entry : fs::directory_iterator(corpus))
      if (entry.is_regular_file()) files.push_back(entry.path());
  // The comparisons below read the converted files, so there is no point in going on without them.
  ASSERT_TRUE(PeerTexts(files, folder));

  const std::vector<std::string> meant = {"Western: café, naïve",   "Central: Zażółć gęślą jaźń",
                                          "Cyrillic: Съешь же ещё", "Name\tValue\t3.25",
                                          "After the picture",      "The end"};
  // The peer is held to the meant text as well as we are, so a mistake in the builder can be told
  // from one in our reader.
  EXPECT_EQ(NonEmptyLines(ReadText(folder / "txt" / "made.txt")), meant) << "the peer's text";
  EXPECT_EQ(OurLines(bytes), meant);
  for (size_t i = 1; i < files.size(); ++i) {
    std::ifstream in(files[i], std::ios::binary);
    const std::vector<uint8_t> corpusBytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The converter keeps the base name and changes the extension: made.wri becomes made.txt.
    const fs::path peerText = folder / "txt" / files[i].filename().replace_extension(".txt");
    EXPECT_EQ(OurLines(corpusBytes), NonEmptyLines(ReadText(peerText))) << files[i];
  }
}
