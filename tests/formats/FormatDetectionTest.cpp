/*
 * Checks which format is chosen for given bytes, first by calling detection directly and then
 * through complete loads. The direct tests rebuild the load context by hand, run DetectFileFormat
 * on it and record which package entries were unpacked before clearing the folder away. The load
 * tests use an installed loader and scripted prompts to show how detection ties in with a format
 * named by the caller, and what a failed package load leaves behind.
 */
#include "formats/FormatDetection.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Encryption.h"
#include "base/TempFiles.h"
#include "base/Zip.h"
#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "platform/FileHandle.h"
#include "platform/PrivateFiles.h"
#include "platform/UserPrompt.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipPackage.h"

namespace {

namespace fs = std::filesystem;

// The temporary stream closes at the end of its statement, so the file is complete before its path
// is returned.
fs::path WriteFile(const std::string& name, const std::string& bytes) {
  const fs::path path = testsupport::TempDir() / name;
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  return path;
}

fs::path WriteZip(const std::string& name, const testsupport::TPackageEntries& entries) {
  return testsupport::WriteZipPackage(testsupport::TempDir() / name, entries);
}

// A Write header: signature, tool word, page count, padded to the size.
std::string WriteFileBytes(size_t size, uint16_t signature, uint16_t pageCount) {
  // The size must be at least 97, since byte 96 is written below. The signature is stored low byte
  // first, so 0xBE31 becomes 31 BE. Only the low byte of the page count is kept, which is enough
  // for the small counts used here.
  std::string bytes(size, '\0');
  bytes[0] = static_cast<char>(signature & 0xFF);
  bytes[1] = static_cast<char>(signature >> 8);
  bytes[5] = static_cast<char>(0xAB);
  bytes[96] = static_cast<char>(pageCount & 0xFF);
  return bytes;
}

struct TDetection {
  TDocFormat format;
  std::vector<fs::path> extracted;  // what the package folder held
};

// Detection over the file's first window, as the loader runs it.
TDetection Detect(const fs::path& path) {
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  // The context refers to the document and the options, so both are declared before it and outlive
  // it.
  TDocLoadContext context(*doc, options);
  platform::TFileHandle file = platform::TFileHandle::Open(path, platform::TFileAccess::Read);
  context.File = &file;
  context.FileSize = static_cast<int64_t>(file.Size());
  context.OpenedPath = path;
  // The handle, size and path are already in the context at this point; the window and the
  // detection after it work from them.
  StartInputWindow(context);
  TDetection result{DetectFileFormat(context), {}};
  // A folder is present only if detection unpacked something. This helper bypasses Load, so it has
  // to clean up itself, and it lists the entries first because they are gone afterwards.
  if (!context.PackageFolder.empty()) {
    for (const auto& entry : fs::recursive_directory_iterator(context.PackageFolder))
      result.extracted.push_back(fs::relative(entry.path(), context.PackageFolder));
    // The package object is let go before its folder is deleted, so that nothing of it is still in
    // use during the removal.
    context.Package.reset();
    platform::RemoveTreeNoFollow(context.PackageFolder);
  }
  return result;
}

const std::string kOdtMime = "application/vnd.oasis.opendocument.text";
// The argument completes the content type: "document.main" gives one ending in
// "wordprocessingml.document.main+xml". This lets a case declare a document, a template or
// something else for the same part.
std::string ContentTypes(const std::string& part) {
  return "<Types><Override PartName=\"/word/document.xml\" ContentType=\"application/"
         "vnd.openxmlformats-officedocument.wordprocessingml." + part + "+xml\"/></Types>";
}

// Loads through the program's loader, put back as it was afterwards.
class FormatDetectionLoad : public testing::Test {
 protected:
 private:
  testsupport::TInstalledLoader m_loader;
};

// Pairs inputs that just pass a rule with ones that just miss it; the near misses fall back to
// PlainText. A trailing line end spoils the ODT mimetype, and a package that qualifies as both
// DOCX and ODT is taken as DOCX.
TEST(FormatDetection, EachFormatIsFoundByItsOwnRuleAndImpostorsAreText) {
  // The signature is 10 bytes long, so 48 filler bytes make the 58 that are too few and 49 make
  // the 59 that are enough. Among the Write cases, 128 and 256 bytes pass, both multiples of 128,
  // while 130 does not.
  const std::string signature(kDocumentSignature);
  struct Case {
    const char* name;
    fs::path path;
    TDocFormat format;
  };
  const Case cases[] = {
      {"rtf", WriteFile("a.rtf", "{\\rtf1}"), TDocFormat::Rtf},
      {"rtf signature alone", WriteFile("b.rtf", "{\\rtf"), TDocFormat::PlainText},
      {"odt", WriteZip("a.odt", {{u"mimetype", kOdtMime}}), TDocFormat::Odt},
      {"odt mimetype with a line end", WriteZip("b.odt", {{u"mimetype", kOdtMime + "\n"}}), TDocFormat::PlainText},
      {"docx", WriteZip("a.docx", {{u"[Content_Types].xml", ContentTypes("document.main")}}), TDocFormat::Docx},
      {"docx template", WriteZip("b.docx", {{u"[Content_Types].xml", ContentTypes("template.main")}}), TDocFormat::Docx},
      {"docx before odt", WriteZip("c.docx", {{u"[Content_Types].xml", ContentTypes("document.main")}, {u"mimetype", kOdtMime}}),
       TDocFormat::Docx},
      {"other package", WriteZip("c.zip", {{u"[Content_Types].xml", ContentTypes("sheet.main")}}), TDocFormat::PlainText},
      {"docx without a declared main part",
       WriteZip("d.docx", {{u"[Content_Types].xml", "<Types/>"}, {u"word/document.xml", "<w:document/>"}}), TDocFormat::Docx},
      {"protected of 58 bytes", WriteFile("a.cod", signature + std::string(48, 'x')), TDocFormat::PlainText},
      {"protected of 59 bytes", WriteFile("b.cod", signature + std::string(49, 'x')), TDocFormat::Protected},
      {"write", WriteFile("a.wri", WriteFileBytes(256, 0xBE31, 1)), TDocFormat::Write},
      {"write, second signature", WriteFile("b.wri", WriteFileBytes(128, 0xBE32, 3)), TDocFormat::Write},
      {"write of 130 bytes", WriteFile("c.wri", WriteFileBytes(130, 0xBE31, 1)), TDocFormat::PlainText},
      {"write without pages", WriteFile("d.wri", WriteFileBytes(128, 0xBE31, 0)), TDocFormat::PlainText},
  };
  for (const Case& c : cases) {
    const TDetection detection = Detect(c.path);
    EXPECT_EQ(detection.format, c.format) << c.name;
    // Only the entries a test needs are unpacked.
    for (const fs::path& entry : detection.extracted)
      EXPECT_TRUE(entry == "mimetype" || entry == "[Content_Types].xml") << c.name << ": " << entry;
  }
}

// The caller names WordBinary, but the bytes are RTF. Answering "Yes" lets the same Load call
// carry on with the detected format, report it in the options and return the text after a single
// prompt.
TEST_F(FormatDetectionLoad, NamedFormatFailingItsTestOffersDetection) {
  const fs::path path = WriteFile("letter.doc", "{\\rtf1\\ansi Really RTF\\par}");
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::WordBinary;
  ASSERT_TRUE(doc->Load(options));
  EXPECT_EQ(options.format, TDocFormat::Rtf);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "File \"" + path.string() +
                                         "\" is not a valid file in format \"MS Word DOC\". Attempt to detect real format of the file?");
  std::u16string text;
  doc->Par(0).BuildText(text);
  EXPECT_EQ(text, u"Really RTF\x02");
}

// The package holds nothing but its mimetype, which is enough to detect ODT but not to load a
// document. The detected format stays in the options after this failure, whereas declining a
// mismatch resets it to Unknown.
TEST_F(FormatDetectionLoad, PackagesFailToOpenUntilTheirReadersExistAndLeaveNoFolder) {
  const fs::path path = WriteZip("report.odt", {{u"mimetype", kOdtMime}});
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = path;
  options.format = TDocFormat::Detect;
  EXPECT_FALSE(doc->Load(options));
  EXPECT_EQ(options.format, TDocFormat::Odt);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_EQ(prompts.Asked()[0].text, "Error opening document \"" + path.string() + "\".");
  // An unpacked package would show up as a folder containing "mimetype", so each entry of the temp
  // folder is searched for one. Entries that are plain files simply yield false.
  for (const auto& entry : fs::directory_iterator(GetTempFolder()))
    EXPECT_FALSE(fs::exists(entry.path() / "mimetype")) << entry.path() << " outlived the load";
}

}  // namespace
