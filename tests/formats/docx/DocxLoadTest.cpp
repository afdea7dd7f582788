// Whole DOCX packages through the program's loader: how the main part is found, what the
// package says about note separators, and hostile packages, which load or are refused with the
// loader's message and never write outside the package folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "tests/formats/docx/DocxLoad.h"
#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/support/InstalledLoader.h"

namespace {

using docxtest::TDocxPackage;
using docxtest::WPart;
namespace fs = std::filesystem;

// Loads through the program's loader, installed for the test.
class DocxLoad : public testing::Test {
 protected:
 private:
  // Built with the fixture before the test body runs and destroyed after it, so it is there for
  // every load in a test, including those that don't go through LoadFile.
  testsupport::TInstalledLoader m_loader;
};

// The outcome of one load. The document is there even when loading failed, so loaded has to be
// checked before its content means anything; messages holds the text of each prompt in the order
// asked.
struct TLoaded {
  std::unique_ptr<TDoc> doc;
  bool loaded = false;
  std::vector<std::string> messages;
};

// Sets no format in the options, unlike LoadDocx, so recognising the file as DOCX is part of what
// is tested.
TLoaded LoadFile(const fs::path& path) {
  platform::TScriptedPrompts prompts;  // any question is answered with Esc
  TLoaded result{CreateWindowlessDocument(), false, {}};
  TDocOpeningOptions options;
  options.fileName = path;
  result.loaded = result.doc->Load(options);
  for (const platform::TPrompt& prompt : prompts.Asked()) result.messages.push_back(prompt.text);
  // Checked for refused files as well: a failed load must not leave the document marked as
  // loading.
  EXPECT_FALSE(result.doc->Flags().Test(TDocFlag::Loading));
  return result;
}

// The complete message, so the path given here must be the very one that was loaded.
std::string ErrorOpening(const fs::path& path) { return "Error opening document \"" + path.string() + "\"."; }

const std::string kParagraph = R"(<w:p><w:r><w:t>Hello</w:t></w:r></w:p>)";

// The first two packages declare the type of their main part, as a document and as a template. The
// third declares none and has to be found by the name of its entry.
TEST_F(DocxLoad, MainPartByContentTypeTemplateOrEntryName) {
  struct TCase {
    std::string name;
    std::string mainType;
    bool loads;
  };
  const TCase cases[] = {
      {"document.docx", "wordprocessingml.document.main+xml", true},
      {"template.dotx", "wordprocessingml.template.main+xml", true},
      {"undeclared.docx", "", true},
  };
  for (const TCase& c : cases) {
    TDocxPackage package;
    package.body = kParagraph;
    package.mainType = c.mainType;
    const fs::path path = package.Write(c.name);
    const TLoaded result = LoadFile(path);
    EXPECT_EQ(result.loaded, c.loads) << c.name;
    if (c.loads) {
      // No format was asked for, so this value comes from the loader's own recognition, also for
      // the .dotx file.
      EXPECT_EQ(result.doc->fileFormat, TDocFormat::Docx) << c.name;
      EXPECT_TRUE(result.messages.empty()) << c.name;
      // Compares the beginning, because the text of a paragraph may end in special characters.
      EXPECT_TRUE(docxtest::ParTexts(*result.doc).front().starts_with(u"Hello")) << c.name;
    }
  }
}

// The package puts this text inside its own w:body element. The closing and opening tags in the
// middle therefore split it into two bodies, and the package supplies the outer pair.
TEST_F(DocxLoad, EveryBodyOfTheMainPartIsRead) {
  TDocxPackage package;
  // Some writers split the text over several bodies; the section closing the last one ends it.
  package.body = R"(<w:p><w:r><w:t>First body</w:t></w:r></w:p></w:body><w:body><w:p><w:r><w:t>Second body</w:t></w:r></w:p>)"
                 R"(<w:sectPr><w:pgSz w:w="12240" w:h="15840"/></w:sectPr>)";
  const TLoaded result = LoadFile(package.Write("bodies.docx"));
  ASSERT_TRUE(result.loaded);
  EXPECT_TRUE(result.messages.empty());
  const std::vector<std::u16string> texts = docxtest::ParTexts(*result.doc);
  // Guards the two indexes below and leaves room for further paragraphs.
  ASSERT_GE(texts.size(), 2u);
  EXPECT_TRUE(texts[0].starts_with(u"First body"));
  EXPECT_TRUE(texts[1].starts_with(u"Second body"));
}

// The prefix ns0 is bound to the WordprocessingML namespace itself, yet the elements are skipped:
// the reader goes by the prefix w and not by the namespace.
TEST_F(DocxLoad, ElementsOfOtherPrefixesAreIgnored) {
  TDocxPackage package;
  package.body = R"(<ns0:p xmlns:ns0="http://schemas.openxmlformats.org/wordprocessingml/2006/main">)"
                 R"(<ns0:r><ns0:t>Hidden</ns0:t></ns0:r></ns0:p>)" + kParagraph;
  const TLoaded result = LoadFile(package.Write("prefixes.docx"));
  ASSERT_TRUE(result.loaded);
  for (const std::u16string& text : docxtest::ParTexts(*result.doc)) EXPECT_EQ(text.find(u"Hidden"), std::u16string::npos);
  // The first paragraph is the visible one, so the skipped element doesn't leave an empty
  // paragraph in front either.
  EXPECT_TRUE(docxtest::ParTexts(*result.doc).front().starts_with(u"Hello"));
}

// The lowest bit of noteSeparators is cleared in one case: a separator note is there but has no
// w:separator in it. Without such a note, or without the whole part, a new document's value stays.
TEST_F(DocxLoad, SeparatorNotesSayWhetherTheLineIsDrawn) {
  // Taken from a new document, so the test holds whatever the default is.
  const uint8_t fresh = CreateWindowlessDocument()->noteSeparators;
  const auto notes = [](std::string_view separatorRun) {
    return WPart("w:footnotes", R"(<w:footnote w:type="separator" w:id="-1"><w:p>)" + std::string(separatorRun) +
                                    R"(</w:p></w:footnote><w:footnote w:id="1"><w:p/></w:footnote>)");
  };
  struct TCase {
    std::string name;
    std::string footnotes;  // empty: no footnotes part
    uint8_t separators;
  };
  const TCase cases[] = {
      {"line.docx", notes("<w:r><w:separator/></w:r>"), fresh},
      {"noline.docx", notes("<w:r><w:t>-</w:t></w:r>"), static_cast<uint8_t>(fresh & ~1)},
      {"nonote.docx", WPart("w:footnotes", R"(<w:footnote w:id="1"><w:p/></w:footnote>)"), fresh},
      {"nopart.docx", "", fresh},
  };
  for (const TCase& c : cases) {
    TDocxPackage package;
    package.body = kParagraph;
    // An empty text means that the part is left out of the package, not that it is written empty.
    if (!c.footnotes.empty()) package.parts["word/footnotes.xml"] = c.footnotes;
    const TLoaded result = LoadFile(package.Write(c.name));
    ASSERT_TRUE(result.loaded) << c.name;
    EXPECT_EQ(result.doc->noteSeparators, c.separators) << c.name;
  }
}

// The options refer to the bytes of a file read back into memory; the string holding them stays
// alive until after the load.
TEST_F(DocxLoad, FromMemory) {
  TDocxPackage package;
  package.body = kParagraph;
  std::ifstream in(package.Write("memory.docx"), std::ios::binary);
  // The extra parentheses around the first argument keep the line from being parsed as a function
  // declaration.
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(bytes.data()), static_cast<int32_t>(bytes.size()));
  // Set after the call that fills the options, so nothing that call stores can replace it.
  options.format = TDocFormat::Docx;
  ASSERT_TRUE(doc->Load(options));
  EXPECT_EQ(options.format, TDocFormat::Docx);
}

// Patches the sizes an entry declares (local header and central directory) to the value.
std::string WithDeclaredSize(std::string zip, std::string_view entryName, uint32_t size) {
  // Zip headers hold their numbers with the lowest byte first, whatever the machine's own order
  // is.
  const auto put = [&zip](size_t at, uint32_t value) {
    for (int i = 0; i < 4; ++i) zip[at + static_cast<size_t>(i)] = static_cast<char>(value >> (8 * i));
  };
  // The name occurs in the local header and again in the central directory. A local header has 30
  // bytes before the name with the unpacked size at offset 22; a central one has 46 with the size
  // at 24. The signature check skips any other place where the name turns up, and the comparison
  // with 30 or 46 keeps the subtraction from wrapping below zero.
  for (size_t at = 0; (at = zip.find(entryName, at)) != std::string::npos; at += entryName.size()) {
    if (at >= 30 && zip.compare(at - 30, 4, "PK\x03\x04") == 0) put(at - 30 + 22, size);
    if (at >= 46 && zip.compare(at - 46, 4, "PK\x01\x02") == 0) put(at - 46 + 24, size);
  }
  return zip;
}

// Four packages try paths that lead outside, very deep nesting, nested entities and damaged side
// parts. Each must still load, and afterwards the disk is searched for files they could have left.
TEST_F(DocxLoad, HostilePackagesLoadOrAreRefusedWithoutWritingOutside) {
  const std::string rels =
      R"(<Relationships xmlns="http://schemas.openxmlformats.org/package/2006/relationships">)"
      R"(<Relationship Id="rId1" Type="t" Target="../../../../../../escaped-by-target.xml"/>)"
      R"(<Relationship Id="rId2" Type="t" Target="/etc/passwd"/>)"
      R"(<Relationship Id="rId3" Type="t" Target="file:///etc/passwd"/></Relationships>)";
  std::string deep;
  // Twenty thousand paragraphs are opened and none is closed, so each lies inside the one before.
  // Loading must come back with a document all the same.
  for (int i = 0; i < 20000; ++i) deep += "<w:p>";
  struct TCase {
    std::string name;
    TDocxPackage package;
    bool loads;
  };
  std::vector<TCase> cases;
  {
    TDocxPackage p;
    p.body = R"(<w:p><w:hyperlink r:id="rId1"><w:r><w:t>x</w:t></w:r></w:hyperlink></w:p>)"
             R"(<w:sectPr><w:headerReference w:type="default" r:id="rId1"/><w:footerReference w:type="default" r:id="rId2"/>)"
             R"(</w:sectPr>)";
    p.parts["word/_rels/document.xml.rels"] = rels;
    // These two entry names are paths themselves, one climbing up and one absolute. Unpacked as
    // written, they would land outside the package's folder.
    p.parts["../escaped-by-entry.xml"] = "<x/>";
    p.parts["/tmp/absolute-entry.xml"] = "<x/>";
    cases.push_back({"targets.docx", p, true});
  }
  {
    TDocxPackage p;
    p.body = deep;
    cases.push_back({"deep.docx", p, true});
  }
  {
    TDocxPackage p;
    // Entity b stands for ten times a, or 100 characters, and the style name uses it four times,
    // giving 400. The document type must follow the XML declaration, so a new declaration is
    // written in front and the 21 characters of the one at the start of WPart's text are cut off.
    p.parts["word/styles.xml"] =
        R"(<?xml version="1.0"?><!DOCTYPE w:styles [<!ENTITY a "aaaaaaaaaa"><!ENTITY b "&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;">]>)" +
        WPart("w:styles", R"(<w:style w:styleId="x"><w:name w:val="&b;&b;&b;&b;"/></w:style>)").substr(21);
    p.body = kParagraph;
    cases.push_back({"entities.docx", p, true});
  }
  {
    TDocxPackage p;
    p.body = kParagraph;
    // Neither side part can be used: the styles are no XML, and the list has a number that is none
    // and an abstract list that doesn't exist. The main text must load without them.
    p.parts["word/styles.xml"] = "\x01\x02 not xml <<<";
    p.parts["word/numbering.xml"] = WPart("w:numbering", R"(<w:num w:numId="x"><w:abstractNumId w:val="99"/></w:num>)");
    cases.push_back({"damaged-parts.docx", p, true});
  }
  const fs::path outside = testsupport::TempDir();
  for (TCase& c : cases) {
    const fs::path path = c.package.Write(c.name);
    const TLoaded result = LoadFile(path);
    EXPECT_EQ(result.loaded, c.loads) << c.name;
    if (!c.loads) {
      ASSERT_FALSE(result.messages.empty()) << c.name;
      EXPECT_EQ(result.messages.back(), ErrorOpening(path)) << c.name;
    }
  }
  // Runs after all the packages and looks for parts of names, so one search finds whatever any of
  // them left under the temporary folder.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(outside)) {
    const std::string name = entry.path().filename().string();
    EXPECT_EQ(name.find("escaped"), std::string::npos) << entry.path();
    EXPECT_EQ(name.find("absolute-entry"), std::string::npos) << entry.path();
  }
  // The relationship climbs six folders, which can reach the root of the disk, where the search
  // above doesn't look.
  EXPECT_FALSE(fs::exists("/escaped-by-target.xml"));
}

// Three ways to have no usable main part: the entry is missing, it holds no XML, or it declares an
// unpacked size beyond the limits. All three must end in the same message.
TEST_F(DocxLoad, PackagesWithoutAReadableMainPartAreRefused) {
  TDocxPackage missing;
  missing.body = kParagraph;
  testsupport::TPackageEntries entries = missing.Entries();
  entries.erase(entries.begin() + 1);  // word/document.xml
  const fs::path noMain = testsupport::WriteZipPackage(testsupport::TempDir() / "nomain.docx", entries);

  TDocxPackage empty;
  testsupport::TPackageEntries emptyEntries = empty.Entries();
  // Relies on the same order of entries as the erase above: index 1 is the main part.
  emptyEntries[1].second = "no xml at all";
  const fs::path damagedMain = testsupport::WriteZipPackage(testsupport::TempDir() / "damagedmain.docx", emptyEntries);

  // A main part that claims more than the zip limits allow is never unpacked.
  TDocxPackage bomb;
  bomb.body = kParagraph;
  const fs::path bombPath = bomb.Write("bomb.docx");
  std::string bytes;
  {
    std::ifstream in(bombPath, std::ios::binary);
    bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  }
  // The file was read and closed in the block above, so it can be cut and rewritten here. The
  // stream is a temporary that closes at the end of the statement, which puts the bytes on disk
  // before the load. The size is just under 4 GiB, close to the largest a 32-bit field can hold.
  std::ofstream(bombPath, std::ios::binary | std::ios::trunc) << WithDeclaredSize(bytes, "word/document.xml", 0xFFFFFFF0u);

  for (const fs::path& path : {noMain, damagedMain, bombPath}) {
    const TLoaded result = LoadFile(path);
    EXPECT_FALSE(result.loaded) << path;
    // Has to stop the test when nothing was asked, because the next line reads the last message.
    ASSERT_FALSE(result.messages.empty()) << path;
    EXPECT_EQ(result.messages.back(), ErrorOpening(path)) << path;
  }
}

}  // namespace
