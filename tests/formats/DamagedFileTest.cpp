// Damaged files as the open path loads them, the format named by the extension: a file that fails
// its format's check is asked about and, where detection finds nothing, refused, never shown as
// its raw bytes; a package whose XML is cut off opens read-only saying that only part of it was
// read; and truncations and byte flips of one file per format give the whole document, a part
// opened read-only with the message, or a clear error.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <regex>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "base/Memory.h"
#include "document/layout/PageLayout.h"
#include "document/layout/Pagination.h"
#include "document/model/Document.h"
#include "document/model/LoadState.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "formats/DocumentLoader.h"
#include "formats/FormatTable.h"
#include "formats/SavingCommands.h"
#include "formats/WriterFrame.h"
#include "platform/UserPrompt.h"
#include "tests/formats/docx/DocxTestPackage.h"
#include "tests/formats/odt/OdtPackageLoad.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/formats/write/WriFileBuilder.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TestSupport.h"
#include "tests/support/ZipPackage.h"

namespace {

namespace fs = std::filesystem;

// Parts of the prompts' texts, looked for with find, so the file name and the rest of the wording
// may vary.
constexpr std::string_view kQuestion = "is not a valid file in format";
constexpr std::string_view kOpeningError = "Error opening document";
// The program's own message, so a change of its wording needs no change here.
const std::string kDamaged(kMsgDamagedDocument);

fs::path WriteBytes(const std::string& name, const std::string& bytes) {
  const fs::path path = testsupport::TempDir() / name;
  // The stream is a temporary that closes at the end of this statement, so the bytes are in the
  // file before the path is returned. A file of the same name is replaced.
  std::ofstream(path, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  return path;
}

// The main story's text in a form that is easy to compare and print. Headers, notes and other
// stories are left out.
std::string Joined(const TDoc& doc) {
  std::string text;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) {
    std::u16string par;
    doc.Par(i).BuildText(par);
    // Printable ASCII stays, character 2, which ends a paragraph, becomes a line feed, and the
    // rest becomes '?'. Two paragraphs "one" and "two t" give "one\ntwo t\n".
    for (const char16_t c : par) text += c >= 32 && c < 128 ? static_cast<char>(c) : c == 2 ? '\n' : '?';
  }
  return text;
}

bool AskedAbout(const platform::TScriptedPrompts& prompts, std::string_view text) {
  // Looks through the prompts in the order they came, messages as well as questions, and is
  // content with a part of the text.
  for (const platform::TPrompt& prompt : prompts.Asked())
    if (prompt.text.find(text) != std::string::npos) return true;
  return false;
}

class DamagedFileTest : public testing::Test {
 protected:
  // A global that outlives a single test, so it is reset in case an earlier test left a mode set.
  void SetUp() override { OpenModeFlags = 0; }

  // Loads the file as the open path does: in the format its extension names.
  static std::unique_ptr<TDoc> Open(const fs::path& path, bool& loaded) {
    // The document is returned even when loading fails, so that a failed check can print what was
    // read. `loaded` alone tells whether it worked.
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = path;
    options.format = FormatOfFileName(path);
    loaded = doc->Load(options);
    return doc;
  }

  // Installed for the whole test, since both opening a file and detecting its format take place
  // inside Load.
  testsupport::TInstalledLoader m_loader;
};

docxtest::TDocxPackage DocxWithBody(std::string body) {
  docxtest::TDocxPackage package;
  package.body = std::move(body);
  return package;
}

odttest::TOdtParts OdtWithBody(std::string body) {
  odttest::TOdtParts parts;
  parts.body = std::move(body);
  return parts;
}

// ---- Files that fail their format's check.

std::string WriteSample() {
  writest::TWriFileBuilder file;
  file.AddFont("Arial");
  file.AddParagraph("First paragraph of the damaged sample, long enough to be cut.");
  file.AddParagraph("Second paragraph, bold and italic words in it.");
  file.AddParagraph("Third paragraph after the table, the end of the sample text.");
  const std::vector<uint8_t> bytes = file.Build();
  return {bytes.begin(), bytes.end()};
}


// The eight signature bytes of a compound file, then zeros, so the beginning is right and nothing
// readable follows. A size of 300 does not even fill the 512 bytes of such a file's header. The
// explicit length belongs to the literal; a size below 8 would cut the signature itself.
std::string CompoundFileStart(size_t size) {
  std::string bytes("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
  bytes.resize(size, '\0');
  return bytes;
}

// Goes through one file that the next call overwrites; the bytes are returned as a string, so
// earlier results stay valid.
std::string ZipBytes(const testsupport::TPackageEntries& entries) {
  return testsupport::ReadText(testsupport::WriteZipPackage(testsupport::TempDir() / "made.zip", entries));
}

TEST_F(DamagedFileTest, AFileFailingItsExtensionsCheckIsAskedAboutAndNeverOpensAsBytes) {
  const std::string docx = ZipBytes(DocxWithBody("<w:p><w:r><w:t>Text</w:t></w:r></w:p>").Entries());
  struct TCase {
    const char* name;
    std::string bytes;
  };
  // The extension claims a format and the bytes break it in different ways: a package without its
  // main part or its mimetype, an archive cut at half its length and so without the directory that
  // a ZIP keeps at its end, a compound file with nothing behind its signature, and bytes of no
  // known kind.
  const TCase cases[] = {
      {"no-main-part.docx", ZipBytes({{u"docProps/app.xml", "<Properties/>"}})},
      {"truncated.docx", docx.substr(0, docx.size() / 2)},
      {"encrypted.docx", CompoundFileStart(4096)},  // an encrypted package is a compound file
      {"truncated.doc", CompoundFileStart(300)},
      {"unknown.doc", std::string("\x01\x02\x00\x00 binary \x00\xFF", 14)},
      {"no-mimetype.odt", ZipBytes({{u"content.xml", odttest::Declared("office:document-content", "")}})},
      {"truncated.wri", WriteSample().substr(0, 200)},
  };
  for (const TCase& c : cases) {
    const fs::path path = WriteBytes(c.name, c.bytes);
    // "No" ends in a refusal straight away, "Yes" goes on to detection. The file has to stay
    // closed both ways.
    for (const char* answer : {"No", "Yes"}) {
      platform::TScriptedPrompts prompts;
      prompts.PushChoice(answer);
      bool loaded = true;
      const auto doc = Open(path, loaded);
      EXPECT_FALSE(loaded) << c.name << " answered " << answer << " opened as " << Joined(*doc);
      // Stops the test here, because front() on an empty list is undefined.
      ASSERT_FALSE(prompts.Asked().empty()) << c.name;
      EXPECT_NE(prompts.Asked().front().text.find(kQuestion), std::string::npos) << c.name;
      // Detection finds no format: the user is told, and nothing is shown as text.
      if (std::string_view(answer) == "Yes") {
        EXPECT_TRUE(AskedAbout(prompts, kOpeningError)) << c.name;
      }
    }
  }
}

TEST_F(DamagedFileTest, TheCorpusPackageWithoutMainPartIsRefused) {
  const fs::path invalid = testsupport::CorpusDir() / "odt" / "testInvalidPkg2.odt";
  // The corpus lies outside the tests' own data, so its absence skips the test and does not fail
  // it.
  if (!fs::exists(invalid)) GTEST_SKIP() << "no " << invalid << " (set CORVANTA_CORPUS_DIR)";
  // Opens a copy in the temporary folder, so the corpus file itself is not touched.
  const fs::path copy = WriteBytes("testInvalidPkg2.odt", testsupport::ReadText(invalid));
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("Yes");
  bool loaded = true;
  const auto doc = Open(copy, loaded);
  EXPECT_FALSE(loaded) << Joined(*doc);
  EXPECT_TRUE(AskedAbout(prompts, kOpeningError));
}

TEST_F(DamagedFileTest, DetectionTakesNoBinaryFileForText) {
  platform::TScriptedPrompts prompts;
  auto doc = CreateWindowlessDocument();
  TDocOpeningOptions options;
  options.fileName = WriteBytes("binary.bin", CompoundFileStart(700));
  // No format is claimed, so there is no question about a wrong one, and no answer is queued. The
  // bytes begin as a compound file does, and falling back to plain text would show them as
  // characters.
  options.format = TDocFormat::Detect;
  EXPECT_FALSE(doc->Load(options));
  EXPECT_TRUE(AskedAbout(prompts, kOpeningError));
}

// ---- XML cut off in the middle.

// "one", then "two text" cut after "two t".
std::string CutAfterTwoT(const std::string& xml) { return xml.substr(0, xml.find("two t") + 5); }

TEST_F(DamagedFileTest, CutXmlOpensReadOnlySayingOnlyPartWasRead) {
  testsupport::TPackageEntries docxEntries =
      DocxWithBody("<w:p><w:r><w:t>one</w:t></w:r></w:p><w:p><w:r><w:t>two text</w:t></w:r></w:p>").Entries();
  // The text has to be in the package's second entry, here and in the ODT below. If "two t" were
  // not there, npos + 5 would wrap round to 4 and leave four characters. The cut comes before the
  // zipping, so the archive is whole and only its XML is damaged.
  docxEntries[1].second = CutAfterTwoT(docxEntries[1].second);
  testsupport::TPackageEntries odtEntries = odttest::OdtEntries(OdtWithBody("<text:p>one</text:p><text:p>two text</text:p>"));
  odtEntries[1].second = CutAfterTwoT(odtEntries[1].second);
  const std::string original = "the good file";
  for (const auto& [name, entries] : {std::pair{"cut.docx", docxEntries}, {"cut.odt", odtEntries}}) {
    const fs::path path = testsupport::WriteZipPackage(testsupport::TempDir() / name, entries);
    // Kept to show, after the attempt to save, that the file was not written.
    const std::string bytes = testsupport::ReadText(path);
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("OK");
    bool loaded = false;
    const auto doc = Open(path, loaded);
    ASSERT_TRUE(loaded) << name;
    // The second paragraph gets its end mark although its closing tag was cut off.
    EXPECT_EQ(Joined(*doc), "one\ntwo t\n") << name;
    // One prompt and no more: the message about the damage comes without the question about a
    // wrong format.
    ASSERT_EQ(prompts.Asked().size(), 1u) << name;
    EXPECT_EQ(prompts.Asked()[0].text, kDamaged);
    EXPECT_TRUE(doc->Flags().Test(TDocFlag::OpenedReadOnly));

    // Save does not put the part in the file's place: it says why and asks for another name.
    prompts.PushChoice("OK");
    // Answers are used in the order they were queued: OK closes the explanation, Escape leaves the
    // dialog for a new name, and so Save reports Cancelled.
    prompts.PushEscape();
    EXPECT_EQ(Save(*doc), TSaveResult::Cancelled) << name;
    EXPECT_EQ(prompts.Asked().back().kind, platform::TPromptKind::SaveFile);
    EXPECT_EQ(testsupport::ReadText(path), bytes) << name;
  }
}

// ---- Truncations and byte flips of one file per format.

constexpr const char* kRtf =
    "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0 Times New Roman;}}"
    "\\pard First paragraph of the damaged sample, long enough to be cut.\\par"
    "\\pard Second paragraph, {\\b bold} and {\\i italic} words in it.\\par"
    "\\trowd\\cellx3000\\cellx6000\\pard\\intbl Cell one\\cell Cell two\\cell\\row"
    "\\pard Third paragraph after the table, the end of the sample text.\\par}";

// Makes a sample with the program's own writer from the RTF text, so the files hold the same
// paragraphs and table as that text. The bytes are copied out, because the memory target ends with
// this function.
std::string SavedAs(TDocFormat format) {
  const std::unique_ptr<TDoc> doc = LoadRtfBytes(kRtf);
  TMemory target;
  TDocSavingOptions options;
  options.format = format;
  options.target = &target;
  EXPECT_TRUE(WriteDocument(*doc, options).Ok());
  return {reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length())};
}

std::string OdtSample() {
  return ZipBytes(odttest::OdtEntries(OdtWithBody(
      "<text:p>First paragraph of the damaged sample, long enough to be cut.</text:p>"
      "<text:p>Second paragraph, <text:span>bold</text:span> and italic words in it.</text:p>"
      "<text:p>Third paragraph after the table, the end of the sample text.</text:p>")));
}

struct TSample {
  const char* name;
  std::string bytes;
};

// The extensions matter: they decide in which format the test opens a sample and its damaged
// copies.
std::vector<TSample> Samples() {
  return {{"sample.rtf", kRtf},
          {"sample.doc", SavedAs(TDocFormat::WordBinary)},
          {"sample.docx", SavedAs(TDocFormat::Docx)},
          {"sample.odt", OdtSample()},
          {"sample.wri", WriteSample()},
          {"sample.txt", "First line of the sample text.\nSecond line of it.\nThird and last line.\n"}};
}

// How far a silently loaded flipped file may stray from the whole text: a changed byte may turn
// a word into another, never drop a part.
constexpr size_t kFlipSlack = 8;

TEST_F(DamagedFileTest, TruncationsAndByteFlipsGiveTheWholeAPartReadOnlyOrAnError) {
  for (const TSample& sample : Samples()) {
    const fs::path wholePath = WriteBytes(sample.name, sample.bytes);
    bool loaded = false;
    std::string whole;
    {
      platform::TScriptedPrompts prompts;
      const auto doc = Open(wholePath, loaded);
      ASSERT_TRUE(loaded) << sample.name;
      // The undamaged file has to open without a prompt, or a later prompt could not be put down
      // to the damage. front() is reached only when this check fails, and then the list is not
      // empty.
      ASSERT_TRUE(prompts.Asked().empty()) << sample.name << ": " << prompts.Asked().front().text;
      whole = Joined(*doc);
    }
    // The extension .txt names no format and gives Detect, while the loaded document reports
    // PlainText, so that is the format expected below.
    const TDocFormat format = FormatOfFileName(wholePath) == TDocFormat::Detect ? TDocFormat::PlainText : FormatOfFileName(wholePath);
    const bool text = format == TDocFormat::PlainText;
    const size_t size = sample.bytes.size();
    for (const size_t eighth : {1, 2, 3, 4, 5, 6, 7, 8}) {
      for (const bool flip : {false, true}) {
        // The places are spread evenly. For the text sample of 71 bytes the first is 71 * 1 / 8 =
        // 8; the eighth would be 71, past the end, and is brought down to 70, so that the last cut
        // takes off a single byte.
        const size_t at = std::min(size * eighth / 8, size - 1);
        if (flip && (eighth == 8 || text)) continue;  // any byte is text
        std::string damaged = sample.bytes;
        // Inverts all eight bits, so the byte is sure to change: 'a', 0x61, becomes 0x9E.
        if (flip) damaged[at] = static_cast<char>(~damaged[at]);
        else damaged.resize(at);
        const std::string what = std::string(sample.name) + (flip ? " flipped at " : " cut at ") + std::to_string(at);
        // Keeps the sample's extension, from which the format is taken. The next case overwrites
        // the file.
        const fs::path path = WriteBytes(std::string("damaged") + fs::path(sample.name).extension().string(), damaged);
        platform::TScriptedPrompts prompts;
        prompts.PushChoice("Yes");  // detection is tried where the question comes
        const auto doc = Open(path, loaded);
        if (!loaded) {
          // A refusal is a good result as long as the user was told something.
          EXPECT_FALSE(prompts.Asked().empty()) << what << ": refused without a word";
          continue;
        }
        // Answering "Yes" lets detection run, but it must not pass the damaged file off as a
        // document of another format.
        EXPECT_EQ(doc->fileFormat, format) << what << " opened as another format: " << Joined(*doc);
        // With the message shown, the amount of text read is left open, but the document has to be
        // read-only. What comes after this branch was loaded without that message and has to be
        // whole.
        if (AskedAbout(prompts, kDamaged)) {
          EXPECT_TRUE(doc->Flags().Test(TDocFlag::OpenedReadOnly)) << what;
          continue;
        }
        const std::string read = Joined(*doc);
        if (text) {
          // A cut text has to be the beginning of the whole one. Cut at 8 it reads "First li" plus
          // the end mark, a line feed that the whole text does not have there, so the last
          // character is dropped before comparing. A text of one character or none passes.
          EXPECT_TRUE(whole.starts_with(read.substr(0, read.size() > 1 ? read.size() - 1 : 0))) << what;
        } else if (flip) {
          // Sizes are unsigned, so the smaller is taken from the larger to keep the difference
          // from wrapping. Lengths alone are compared, as a flipped byte may change a letter.
          EXPECT_LE(read.size() > whole.size() ? read.size() - whole.size() : whole.size() - read.size(), kFlipSlack)
              << what << " read silently:\n" << read;
        } else {
          // A cut that goes unmentioned may have lost only bytes that carry no text, such as a
          // closing bracket.
          EXPECT_EQ(read, whole) << what << " read silently in part";
        }
      }
    }
  }
}

// ---- Inputs that once made a reader fail, opened as the program opens them.

// The character properties of the document's text that are unset or out of their range.
std::string BadCharProps(const TDoc& doc) {
  std::string bad;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    const TMemory& content = doc.Par(i).Content();
    for (const TContentItem& item : TContentWalker(content.Data(), content.Length())) {
      // Tokens from kCharPropCount upwards are not character properties and have no range to check
      // here.
      if (!item.isToken || item.token.tag >= kCharPropCount) continue;
      const int32_t value = item.token.value;
      // A value counts as in range when CharPropInRange gives it back unchanged. The unset value
      // is tested separately, and an empty result means that nothing bad was found.
      if (value == kUnsetProp || CharPropInRange(item.token.tag, value) != value)
        bad += " par " + std::to_string(i) + " property " + std::to_string(item.token.tag) + " = " + std::to_string(value);
    }
  }
  return bad;
}

// The RTF words of character values whose value the program never reads or writes.
std::string BadRtfValues(const std::string& rtf) {
  struct TRange {
    const char* word;
    int64_t low;
    int64_t high;
  };
  // Both ends belong to the range, so \fs2 and \fs2000 pass and \fs1 is reported.
  static constexpr TRange kRanges[] = {{"fs", 2, 2000},          {"kerning", 0, 2000}, {"charscalex", 1, 600},
                                       {"lang", 0, 0xFFFF},      {"striked", 0, 1},    {"expndtw", -20000, 20000},
                                       {"expnd", -4000, 4000},   {"up", 0, 2000},      {"dn", 0, 2000}};
  std::string bad;
  // Matches a backslash, lower-case letters and a number: \fs24 gives "fs" and 24, while \b
  // without a number is passed over. The letters are taken as far as they go, so \expndtw20 is not
  // mistaken for \expnd.
  static const std::regex kValueWord(R"(\\([a-z]+)(-?[0-9]+))");
  for (auto it = std::sregex_iterator(rtf.begin(), rtf.end(), kValueWord); it != std::sregex_iterator(); ++it) {
    const std::string word = (*it)[1];
    for (const TRange& range : kRanges) {
      if (word != range.word) continue;
      // Read as 64 bits, so that a number too large for 32 bits is reported as out of range and
      // not cut down to one that fits.
      const int64_t value = std::stoll((*it)[2]);
      if (value < range.low || value > range.high) bad += " " + it->str();
    }
  }
  return bad;
}

TEST_F(DamagedFileTest, FuzzFindingsOpenWithSaneFormattingAndWriteBackSaneRtf) {
  struct TFinding {
    const char* target;
    const char* name;
    bool opens;
  };
  // The short list-level input is no RTF document: it may be refused, with a message.
  const TFinding findings[] = {
      {"fuzz_rtf_load", "rtf-listlevel-outside-list-table.rtf", false},
      {"fuzz_rtf_load", "rtf-listlevel-outside-list-table-long.rtf", true},
      {"fuzz_rtf_load", "emf-clip-path-huge-polygon-in-document.rtf", true},
      {"fuzz_word_load", "word6-associated-strings-overflow.doc", true},
  };
  for (const TFinding& finding : findings) {
    const fs::path path = testsupport::FuzzRegressionsDir() / finding.target / finding.name;
    platform::TScriptedPrompts prompts;
    prompts.PushChoice("Yes");  // detection is tried where the question comes
    bool loaded = false;
    TPageLayout layout;
    // Open is not used here because this document needs a layout for PaginateAll. The layout is
    // declared first and so outlives the document that holds its address.
    auto doc = CreateWindowlessDocument(&layout);
    TDocOpeningOptions opening;
    opening.fileName = path;
    opening.format = FormatOfFileName(path);
    loaded = doc->Load(opening);
    if (!loaded) {
      // A false `opens` allows a refusal but does not demand it; if the file loads after all, it
      // goes through the same checks as the others.
      EXPECT_FALSE(finding.opens) << finding.name;
      EXPECT_FALSE(prompts.Asked().empty()) << finding.name << ": refused without a word";
      continue;
    }
    EXPECT_EQ(BadCharProps(*doc), "") << finding.name;
    // Formatting that loads without complaint may still upset the layout, so the pages are made
    // before the document is written.
    PaginateAll(*doc);
    EXPECT_FALSE(doc->Pages().empty()) << finding.name;

    TMemory target;
    TDocSavingOptions saving;
    saving.format = TDocFormat::Rtf;
    saving.target = &target;
    ASSERT_TRUE(WriteDocument(*doc, saving).Ok()) << finding.name;
    const std::string written(reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length()));
    EXPECT_EQ(BadRtfValues(written), "") << finding.name;
    // Reads the written RTF back, so a value that was harmless in memory but was written badly
    // shows up here, as does text lost on the way.
    const std::unique_ptr<TDoc> again = LoadRtfBytes(written);
    EXPECT_EQ(BadCharProps(*again), "") << finding.name;
    EXPECT_EQ(Joined(*again), Joined(*doc)) << finding.name;
  }
}

}  // namespace
