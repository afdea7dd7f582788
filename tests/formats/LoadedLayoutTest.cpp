// Every format the program reads gives a document that lays out: the same two short paragraphs,
// read from each format, fill the first page with their lines.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "document/layout/LayoutDump.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "formats/DocumentLoader.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/formats/write/WriFileBuilder.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipPackage.h"

namespace {

namespace fs = std::filesystem;

// The raw string keeps the RTF backslashes as they are. The Odt and Write branches of WriteFixture
// spell out the same two texts by hand, so a change here has to be made there too.
constexpr char kSourceRtf[] = R"({\rtf1\ansi{\fonttbl{\f0 Times;}}\f0 Hello world\par Second\par})";

struct TLoadedFormat {
  // Also becomes the last part of the test's name, so it has to be unique among the rows and hold
  // only letters, digits and underscores, as GoogleTest requires.
  const char* name;
  TDocFormat format;
  const char* extension;
};

// GoogleTest finds this by argument-dependent lookup and prints the row by its name; without it a
// failure would show the struct's raw bytes.
void PrintTo(const TLoadedFormat& format, std::ostream* out) { *out << format.name; }

class LoadedLayoutTest : public testing::TestWithParam<TLoadedFormat> {
 protected:
  void SetUp() override {
    // Taken before the two installs, so that TearDown puts back what stood before the test and not
    // what the test installed.
    m_previousFiles = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    InstallDocumentWriter();
  }
  void TearDown() override { SetDocumentFiles(m_previousFiles); }

  // The two paragraphs as a file of the format: RTF as written by hand, DOC and DOCX by the
  // program's writers from that RTF, ODT and Write as their packages and files are built.
  static fs::path WriteFixture(const TLoadedFormat& format) {
    const fs::path dir = testsupport::TempDir() / "loaded-layout";
    fs::create_directories(dir);
    const fs::path rtf = dir / "source.rtf";
    // The stream is a temporary, closed at the end of the statement, so the text is on disk before
    // a Load opens the file.
    std::ofstream(rtf, std::ios::binary) << kSourceRtf;
    const fs::path file = dir / (std::string("two-paragraphs") + format.extension);
    switch (format.format) {
      case TDocFormat::Rtf:
        return rtf;
      case TDocFormat::WordBinary:
      case TDocFormat::Docx: {
        auto doc = CreateWindowlessDocument();
        TDocOpeningOptions opening;
        opening.fileName = rtf;
        opening.format = TDocFormat::Rtf;
        // An empty path stands for failure in every branch; the test's first assertion turns it
        // into a message with the format's name.
        if (!doc->Load(opening)) return {};
        TDocSavingOptions saving;
        saving.fileName = file;
        saving.flags = sfCopy;
        saving.format = format.format;
        return DocumentFiles().WriteToFile(*doc, saving).Ok() ? file : fs::path();
      }
      case TDocFormat::Odt: {
        odttest::TOdtParts parts;
        parts.body = "<text:p>Hello world</text:p><text:p>Second</text:p>";
        return testsupport::WriteZipPackage(file, odttest::OdtEntries(parts));
      }
      case TDocFormat::Write: {
        writest::TWriFileBuilder builder;
        builder.AddFont("Times");
        builder.AddParagraph("Hello world");
        builder.AddParagraph("Second");
        const std::vector<uint8_t> bytes = builder.Build();
        std::ofstream(file, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        return file;
      }
      default:
        return {};
    }
  }

 private:
  TDocumentFiles* m_previousFiles = nullptr;
  platform::TScriptedPrompts m_noAnswers;
};

TEST_P(LoadedLayoutTest, EveryParagraphHasItsLinesOnTheFirstPage) {
  const TLoadedFormat& format = GetParam();
  const fs::path file = WriteFixture(format);
  ASSERT_FALSE(file.empty()) << format.name << " fixture not written";

  // Declared before the document, which is given its address, so that it is destroyed after it.
  TPageLayout layout;
  auto doc = CreateWindowlessDocument(&layout);
  TDocOpeningOptions opening;
  opening.fileName = file;
  // The format is named outright, so a failure here points to the reader and not to the detection
  // of formats.
  opening.format = format.format;
  ASSERT_TRUE(doc->Load(opening)) << format.name;
  PaginateAll(*doc);

  ASSERT_EQ(doc->Pages().size(), 1u) << format.name << "\n" << DumpPages(*doc);
  const std::string firstPage = DumpPage(*doc->Pages().front());
  const int32_t lastPar = doc->StoryLastPar(TStory::Main);
  // Indexes count from 0, so two paragraphs give 1. A reader may leave a further paragraph at the
  // end; the loop then wants a line for that one as well.
  ASSERT_GE(lastPar, 1) << format.name;
  // Looks for each paragraph's first line, such as "line par 1 #0". The space after the number
  // keeps paragraph 1 from being found in the line of paragraph 10.
  for (int32_t par = 0; par <= lastPar; ++par)
    EXPECT_NE(firstPage.find("line par " + std::to_string(par) + " #0"), std::string::npos)
        << format.name << ": paragraph " << par << " has no line on the first page\n"
        << firstPage;
}

INSTANTIATE_TEST_SUITE_P(Formats, LoadedLayoutTest,
                         testing::Values(TLoadedFormat{"Rtf", TDocFormat::Rtf, ".rtf"},
                                         TLoadedFormat{"WordBinary", TDocFormat::WordBinary, ".doc"},
                                         TLoadedFormat{"Docx", TDocFormat::Docx, ".docx"},
                                         TLoadedFormat{"Odt", TDocFormat::Odt, ".odt"},
                                         TLoadedFormat{"Write", TDocFormat::Write, ".wri"}),
                         [](const testing::TestParamInfo<TLoadedFormat>& info) { return std::string(info.param.name); });

}  // namespace
