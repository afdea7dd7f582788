/*
 * Loads Word binary files through the document loader and checks the document model that results.
 * Most tests describe a file in a TDocPlan, which the builder turns into bytes on disk for the
 * fixture to load. Ranges in a plan exclude their end, and the positions of character runs and
 * bookmarks run on from the main text into the footnotes or headers behind it. Damaged files come
 * from altering the built streams and packing them again, or from patching the finished bytes.
 */
#include "formats/word/WordBinaryReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "base/ContentToken.h"
#include "document/model/DocProps.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/LoadState.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "formats/DocumentLoader.h"
#include "platform/UserPrompt.h"
#include "tests/formats/word/WordDocBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

using namespace wordtest;

// Codes the document model keeps in paragraph text. They differ from those in the file: a line
// break is 0x0B there and 7 here. Expected strings that contain \x02 spell kMark directly.
constexpr char16_t kMark = 2;
constexpr char16_t kLineBreak = 7;
constexpr char16_t kPageBreak = 8;
constexpr char16_t kColumnBreak = 6;
constexpr char16_t kNoBreakSpace = 11;
constexpr char16_t kCellEnd = 4;
constexpr char16_t kRowEnd = 5;
constexpr char16_t kSectionBreak = 3;

std::u16string ParText(const TDoc& doc, int32_t i) {
  std::u16string text;
  doc.Par(i).BuildText(text);
  return text;
}

std::u16string StoryText(const TDoc& doc, TStory story) {
  std::u16string text;
  // The i >= 0 test ends the loop at once when a story's first index is negative. The bar after
  // each paragraph makes a lost or extra empty paragraph visible.
  for (int32_t i = doc.StoryFirstPar(story); i <= doc.StoryLastPar(story) && i >= 0; ++i) text += ParText(doc, i) + u"|";
  return text;
}

std::u16string MainText(const TDoc& doc) { return StoryText(doc, TStory::Main); }

std::vector<const TField*> FieldsOfKind(const TDoc& doc, TFieldKind kind) {
  std::vector<const TField*> found;
  for (const TField* field : doc.RangeObjects())
    if (field != nullptr && field->Kind() == kind) found.push_back(field);
  return found;
}

class WordBinaryReaderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The previous handler is saved before the loader is installed, so that TearDown can put it
    // back for later tests.
    m_previous = SetDocumentFiles(nullptr);
    InstallDocumentLoader();
    OpenModeFlags = 0;
  }
  void TearDown() override { SetDocumentFiles(m_previous); }

  // Loads the file as Word, or as what detection finds.
  std::unique_ptr<TDoc> Load(const std::filesystem::path& path, bool& loaded, TDocFormat format = TDocFormat::WordBinary) {
    auto doc = CreateWindowlessDocument();
    TDocOpeningOptions options;
    options.fileName = path;
    options.format = format;
    loaded = doc->Load(options);
    // Load can replace the format in the options, as it does for Detect, so the value is read back
    // afterwards.
    m_format = options.format;
    return doc;
  }
  std::unique_ptr<TDoc> LoadPlan(const TDocPlan& plan, const std::string& name, bool& loaded) {
    return Load(WriteDoc(testsupport::TempDir() / name, BuildDoc(plan).file), loaded);
  }

  // Answers the prompts a load raises and records them; a choice must be pushed before the load
  // that will ask.
  platform::TScriptedPrompts prompts;
  TDocFormat m_format = TDocFormat::Unknown;

 private:
  TDocumentFiles* m_previous = nullptr;
};

TEST_F(WordBinaryReaderTest, TextDecodesByVariantPieceAndFont) {
  struct Case {
    const char* name;
    TDocPlan plan;
    std::u16string expected;
  };
  TDocPlan word97;
  word97.text = u"Hello \u0416\r";
  TDocPlan eightBit;
  eightBit.eightBit = true;
  // 0xC0 0xC1 in a font of the Cyrillic character set.
  eightBit.text = u"A\u00C0\u00C1\r";
  eightBit.fonts = {{u"Arial", 0}, {u"Cyrillic Sans", 204}};
  // Covers positions 1 and 2, so A stays in the first font while 0xC0 and 0xC1 decode by character
  // set 204 to U+0410 and U+0411.
  eightBit.chars = {{1, 3, Font(1)}};
  TDocPlan word6;
  word6.word6 = true;
  word6.complex = false;
  word6.text = u"Old text\rTwo\r";
  TDocPlan word6Pieces = word6;
  word6Pieces.complex = true;
  TDocPlan bigSectors = word97;
  bigSectors.sectorSize = 4096;
  // East Asian Word 95: two bytes per character, a Big5 character (A4 E5) with its lead byte
  // high, others in the low byte; units that are neither give their printable bytes.
  TDocPlan eastAsian;
  eastAsian.word6 = true;
  eastAsian.ident = 0xA699;
  eastAsian.extraFlags = 0x1000;
  // 0xA4E5 is the Big5 pair for U+6587. 0x1092 has an unprintable high byte, so 0x92 alone counts
  // and gives U+2019; 0x350D has an unprintable low byte and leaves 0x35, the digit 5.
  eastAsian.text = u"A\xA4E5\x1092\x350D\r";
  eastAsian.fonts = {{u"Times New Roman", 0}, {u"MingLiU", 136}};
  TDocPlan eastAsianPlain = eastAsian;
  eastAsianPlain.ident = 0xA697;
  eastAsianPlain.complex = false;
  const Case cases[] = {
      {"word97.doc", word97, u"Hello \u0416\x02|"},
      {"bit30.doc", eightBit, u"A\u0410\u0411\x02|"},
      {"word6.doc", word6, u"Old text\x02|Two\x02|"},
      {"word6-pieces.doc", word6Pieces, u"Old text\x02|Two\x02|"},
      {"4096-byte-sectors.doc", bigSectors, u"Hello \u0416\x02|"},
      {"east-asian.doc", eastAsian, u"A\u6587\u20195\x02|"},
      {"east-asian-plain.doc", eastAsianPlain, u"A\u6587\u20195\x02|"},
  };
  for (const Case& c : cases) {
    bool loaded = false;
    auto doc = LoadPlan(c.plan, c.name, loaded);
    ASSERT_TRUE(loaded) << c.name;
    EXPECT_EQ(MainText(*doc), c.expected) << c.name;
  }
}

TEST_F(WordBinaryReaderTest, BreakCharactersBecomeSpecialsAndLinesInCells) {
  TDocPlan plan;
  plan.text = u"a\x0B" u"b\x0C" u"c\x0E" u"d\u00A0" u"e\r" u"x\x0C" u"y\x0E" u"z\x07\r\x07";
  // The second paragraph is a one-cell table row.
  plan.pars = {{9, 16, InTable()}, {16, 17, Join({RowEnd(), TableDefinition({0, 1440}, {0})})}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "breaks.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(ParText(*doc, 0), std::u16string(u"a") + kLineBreak + u"b" + kPageBreak + u"c" + kColumnBreak + u"d" +
                                  kNoBreakSpace + u"e" + kMark);
  // In a cell 0x0C and 0x0E come out as line breaks, while the same codes in the paragraph above
  // gave a page and a column break.
  EXPECT_EQ(ParText(*doc, 1), std::u16string(u"x") + kLineBreak + u"y" + kLineBreak + u"z" + kCellEnd);
}

// Cell marks that no table property reaches end their paragraphs: the cells' texts stay apart.
TEST_F(WordBinaryReaderTest, CellMarksOutsideTablesEndTheirParagraphs) {
  TDocPlan plan;
  plan.text = u"Cell one\x07" u"Cell two\x07\x07" u"After\r";
  bool loaded = false;
  auto doc = LoadPlan(plan, "stray-cell-marks.doc", loaded);
  ASSERT_TRUE(loaded);
  // The second of two neighbouring cell marks ends a paragraph without text, hence the lone mark.
  EXPECT_EQ(MainText(*doc), u"Cell one\x02|Cell two\x02|\x02|After\x02|");
  EXPECT_TRUE(doc->TableRows().empty());
}

TEST_F(WordBinaryReaderTest, DeletedRevisionsVanishAndInsertedTextStays) {
  TDocPlan plan;
  plan.text = u"keep gone kept\r";
  // Positions 5 to 9 are "gone " with its space, so one space is left between the words that stay.
  // The run from 10 to 13 is marked as inserted, which must not change the text.
  plan.chars = {{5, 10, Deleted()}, {10, 14, Sprm(0x0801, {1})}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "revisions.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainText(*doc), u"keep kept\x02|");
}

TEST_F(WordBinaryReaderTest, TableRowsCarryMergesAndCells) {
  TDocPlan plan;
  plan.text = u"a\x07" u"b\x07" u"\x07";
  // Two cells need three edges: the first is the row's left edge, the others are the cells' right
  // boundaries. In the cell flags 0x20 means merged and 0x40 the start of a merge, so 0x0060 opens
  // the merge and 0x0020 continues it.
  plan.pars = {{0, 4, InTable()}, {4, 5, Join({RowEnd(), TableDefinition({-108, 1332, 2772}, {0x0060, 0x0020})})}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "table.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(ParText(*doc, 0), std::u16string(u"a") + kCellEnd);
  EXPECT_EQ(ParText(*doc, 1), std::u16string(u"b") + kCellEnd);
  EXPECT_EQ(ParText(*doc, 2), std::u16string(1, kRowEnd));
  ASSERT_EQ(doc->TableRows().size(), 1u);
  const TRowFormat& row = doc->TableRows()[0]->format;
  EXPECT_EQ(row.cellCount, 2);
  EXPECT_EQ(row.leftEdge, -108);
  EXPECT_EQ(row.cells[0].rightBoundary, 1332);
  EXPECT_EQ(row.cells[1].rightBoundary, 2772);
  EXPECT_EQ(row.cells[0].mergeStart, 1);
  EXPECT_EQ(row.cells[0].merged, 1);
  EXPECT_EQ(row.cells[1].mergeStart, 0);
  EXPECT_EQ(row.cells[1].merged, 1);
}

TEST_F(WordBinaryReaderTest, SectionsTakeTheBreakKindOfTheNextSection) {
  TDocPlan plan;
  plan.text = u"one\x0C" u"two\x0C" u"three\r";
  // The file stores with a section how that section begins, while the model keeps the kind of
  // break that follows it. The second section's 4 thus becomes OddPage in sections[0], and the
  // third's 0 becomes Continuous in sections[1]. The column property holds the count less one: 1
  // gives 2 columns.
  plan.sections = {{4, Sprm(0x3009, {2})}, {8, Sprm(0x3009, {4})}, {14, Join({Sprm(0x3009, {0}), Sprm(0x500B, {1, 0})})}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "sections.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainText(*doc), std::u16string(u"one") + kSectionBreak + u"|two" + kSectionBreak + u"|three" + kMark + u"|");
  const auto& sections = doc->Sections();
  ASSERT_EQ(sections.size(), 3u);
  EXPECT_EQ(sections[0]->format.breakType, TSectionBreak::OddPage);
  EXPECT_EQ(sections[1]->format.breakType, TSectionBreak::Continuous);
  EXPECT_EQ(sections[2]->format.columnCount, 2);
}

TEST_F(WordBinaryReaderTest, AnEmptyParagraphAfterTheLastSectionBreakGoes) {
  TDocPlan plan;
  plan.text = u"one\x0C";
  plan.sections = {{4, {}}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "trailing-break.doc", loaded);
  ASSERT_TRUE(loaded);
  // Nothing follows the break at position 3, so no second section is made and the break turns into
  // an ordinary paragraph mark.
  EXPECT_EQ(doc->Sections().size(), 1u);
  EXPECT_EQ(MainText(*doc), u"one\x02|");
}

TEST_F(WordBinaryReaderTest, FieldsGetResultsAndStopStoringPastSixteenLevels) {
  // A PAGE field with an empty result, then 17 nested fields around "deep".
  TDocPlan plan;
  plan.text = u"\x13 PAGE \x14\x15";
  std::vector<std::array<uint32_t, 3>> fields = {{0, 0x13, 33}, {7, 0x14, 0}, {8, 0x15, 0}};
  const uint32_t nestStart = static_cast<uint32_t>(plan.text.size());
  for (int i = 0; i < 17; ++i) plan.text += u"\x13 QUOTE \x14";
  plan.text += u"deep";
  for (int i = 0; i < 17; ++i) plan.text += u"\x15";
  plan.text += u"\r";
  // Field marks are special characters; neighbouring marks share a run.
  for (uint32_t cp = 0; cp < plan.text.size(); ++cp) {
    const char16_t c = plan.text[cp];
    if (c != 0x13 && c != 0x14 && c != 0x15) continue;
    // Extends the previous run when this mark directly follows it: the marks at 7, 8 and 9 become
    // one run from 7 to 10.
    if (!plan.chars.empty() && plan.chars.back().cpEnd == cp) ++plan.chars.back().cpEnd;
    else plan.chars.push_back({cp, cp + 1, Special()});
  }
  EXPECT_GT(nestStart, 0u);
  plan.fields = fields;
  bool loaded = false;
  auto doc = LoadPlan(plan, "fields.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainText(*doc), u" deep\x02|");
  const auto made = FieldsOfKind(*doc, TFieldKind::Field);
  // The PAGE field and 16 of the 17 nested ones: the level past the limit gets no field, yet the
  // text inside it still appears in the paragraph.
  ASSERT_EQ(made.size(), 1u + 16u);
  EXPECT_EQ(made[0]->FieldType(), 33);
}

TEST_F(WordBinaryReaderTest, ASymbolFieldWithoutResultShowsItsCharacter) {
  TDocPlan plan;
  plan.text = u"\x13 SYMBOL 61 \\f \"Symbol\" \x15\r";
  plan.chars = {{0, 1, Special()}, {24, 25, Special()}};
  plan.fields = {{0, 0x13, 57}, {24, 0x15, 0}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "symbol.doc", loaded);
  ASSERT_TRUE(loaded);
  // Without a separator mark 0x14 the file holds no result; the character comes from the
  // instruction, where 61 is the code of the equals sign.
  EXPECT_EQ(MainText(*doc), u"=\x02|");
  const auto fields = FieldsOfKind(*doc, TFieldKind::Field);
  ASSERT_EQ(fields.size(), 1u);
  EXPECT_EQ(fields[0]->FieldType(), 57);
}

TEST_F(WordBinaryReaderTest, ADropCapParagraphJoinsTheNextOne) {
  TDocPlan plan;
  plan.text = u"W\rord\r";
  // Dropped over three lines.
  plan.pars = {{0, 2, Sprm(0x442C, {0x19, 0})}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "drop-cap.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainText(*doc), u"Word\x02|");
  const auto dropCaps = FieldsOfKind(*doc, TFieldKind::DropCap);
  ASSERT_EQ(dropCaps.size(), 1u);
  EXPECT_EQ(dropCaps[0]->dropCap.type, 1);
  EXPECT_EQ(dropCaps[0]->dropCap.lines, 3);
}

// A fast-saved file keeps a paragraph's properties at its mark; the text before may lie in runs
// that belonged to other paragraphs once.
TEST_F(WordBinaryReaderTest, AFastSavedParagraphTakesThePropertiesAtItsMark) {
  TDocPlan plan;
  plan.text = u"ab\rcd\r";
  // Centred where the first paragraph begins, right-aligned at its mark.
  plan.pars = {{0, 1, Sprm(0x2403, {1})}, {1, 3, Sprm(0x2403, {2})}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "fast-saved-marks.doc", loaded);
  ASSERT_TRUE(loaded);
  ASSERT_GE(doc->ParCount(), 2);
  EXPECT_EQ(GetParProp(doc->Par(0).Format(), ppAlignment), 2);
  EXPECT_EQ(GetParProp(doc->Par(1).Format(), ppAlignment), 0);
}

TEST_F(WordBinaryReaderTest, NotesKeepTheirParagraphsAndLoseOnlyTheStrayOne) {
  TDocPlan plan;
  plan.text = u"Text\x02 more\x02\r";
  plan.chars = {{4, 5, Special()}, {10, 11, Special()}};
  plan.footnoteRefs = {4, 10};
  // Note 1 has two paragraphs; the story ends with its own closing mark.
  plan.footnotes = u"\x02 first\r\x02 second\rpara two\r\r";
  // Bounds within the footnote text: the notes run from 0 to 8 and from 8 to 26. The closing mark
  // at 26 belongs to no note and must not become a paragraph.
  plan.footnoteTexts = {0, 8, 26, 27};
  // Run positions continue from the main text, which is 12 characters long, so the notes' own
  // marks at 0 and 8 are at 12 and 20.
  plan.chars.push_back({12, 13, Special()});
  plan.chars.push_back({20, 21, Special()});
  bool loaded = false;
  auto doc = LoadPlan(plan, "notes.doc", loaded);
  ASSERT_TRUE(loaded);
  const std::u16string notes = StoryText(*doc, TStory::Footnotes);
  EXPECT_EQ(notes, u"\x10 first\x02|\x10 second\x02|para two\x02|");
  const auto texts = FieldsOfKind(*doc, TFieldKind::NoteText);
  const auto references = FieldsOfKind(*doc, TFieldKind::NoteReference);
  ASSERT_EQ(texts.size(), 2u);
  ASSERT_EQ(references.size(), 2u);
  EXPECT_EQ(texts[0]->partner, references[0]);
  EXPECT_EQ(references[1]->partner, texts[1]);
}

TEST_F(WordBinaryReaderTest, HeaderBookmarksAreDroppedAndOthersPlaced) {
  TDocPlan plan;
  plan.text = u"Body text\r";
  // Six separator stories of which only the first two have text, then the section's six.
  plan.headers = u"\x03\r\x04\rHead\r\r\r";
  // Thirteen positions bound twelve stories. The second of the section's six runs from 4 to 10 and
  // holds "Head" with two paragraph marks, of which just one survives as a paragraph.
  plan.headerCps = {0, 2, 4, 4, 4, 4, 4, 4, 10, 10, 10, 10, 10};
  const uint32_t headerStart = static_cast<uint32_t>(plan.text.size());
  // The second bookmark covers exactly "Head"; it is dropped although the header text itself is
  // loaded.
  plan.bookmarks = {{u"inBody", 0, 4}, {u"inHeader", headerStart + 4, headerStart + 8}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "header.doc", loaded);
  ASSERT_TRUE(loaded);
  const auto bookmarks = FieldsOfKind(*doc, TFieldKind::Bookmark);
  ASSERT_EQ(bookmarks.size(), 1u);
  EXPECT_EQ(bookmarks[0]->text, u"inBody");
  EXPECT_EQ(StoryText(*doc, TStory::HeadersFooters), u"Head\x02|");
  EXPECT_NE(doc->Sections().front()->headers[hlHeader], nullptr);
  EXPECT_EQ(doc->noteSeparators & 1, 0) << "a two-character separator is the default one";
}

TEST_F(WordBinaryReaderTest, AWord6FirstPageHeaderIsTheSectionsOnlyHeader) {
  TDocPlan plan;
  plan.word6 = true;
  plan.complex = false;
  plan.text = u"Body\r";
  // Presence bits 0x10: the section has a first-page header and no other header or footer.
  plan.sections = {{5, {153, 0x10}}};
  plan.headers = u"First\r\r\r";
  // The section has one story here where the Word 97 test above gives it six, so the presence bits
  // alone tell that this text is the first-page header.
  plan.headerCps = {0, 7};
  bool loaded = false;
  auto doc = LoadPlan(plan, "word6-first-header.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(StoryText(*doc, TStory::HeadersFooters), u"First\x02|");
  const THeaderLinks& headers = doc->Sections().front()->headers;
  for (int slot = 0; slot < kHeaderLinkCount; ++slot)
    EXPECT_EQ(headers[static_cast<size_t>(slot)] != nullptr, slot == hlFirstHeader) << slot;
}

TEST_F(WordBinaryReaderTest, APropertiesOnlyLoadReadsNoText) {
  TDocPlan plan;
  plan.text = u"Text that is not read\r";
  plan.assocTexts = {u"", u"", u"The title", u"", u"", u"", u"The author"};
  auto doc = CreateWindowlessDocument();
  // Must be set before Load, so the test makes its own document instead of using the fixture's
  // Load.
  doc->Flags().Set(TDocFlag::PropertiesOnly);
  TDocOpeningOptions options;
  options.fileName = WriteDoc(testsupport::TempDir() / "properties.doc", BuildDoc(plan).file);
  options.format = TDocFormat::WordBinary;
  ASSERT_TRUE(doc->Load(options));
  EXPECT_EQ(doc->properties.title, u"The title");
  EXPECT_EQ(doc->properties.author, u"The author");
  EXPECT_EQ(MainText(*doc).find(u"Text"), std::u16string::npos);
}

TEST_F(WordBinaryReaderTest, WithoutTheDataStreamOnlyPicturesAreMissing) {
  TDocPlan plan;
  plan.text = u"before\x01" u"after\r";
  // The character 0x01 stands for a picture, and its property gives position 16 in the data
  // stream. With no such stream the character is left out, the load goes on and the words on
  // either side join.
  plan.chars = {{6, 7, Join({Special(), Sprm(0x6A03, {0x10, 0, 0, 0})})}};
  bool loaded = false;
  auto doc = LoadPlan(plan, "no-data.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(MainText(*doc), u"beforeafter\x02|");
}

TEST_F(WordBinaryReaderTest, DetectionKeepsTheFileAsItWasAndWantsAKnownVersion) {
  TDocPlan word97;
  word97.text = u"Detected\r";
  TDocPlan oldFib = word97;
  // The rest of the file equals one that loads, so the version number alone must cause the
  // refusal.
  oldFib.nFib = 100;
  const auto good = WriteDoc(testsupport::TempDir() / "detect.doc", BuildDoc(word97).file);
  const auto before = std::filesystem::last_write_time(good);
  bool loaded = false;
  auto doc = Load(good, loaded, TDocFormat::Detect);
  ASSERT_TRUE(loaded);
  EXPECT_EQ(m_format, TDocFormat::WordBinary);
  EXPECT_TRUE(doc->fileHandle.IsOpen()) << "the document keeps its handle";
  EXPECT_EQ(std::filesystem::last_write_time(good), before);

  const auto readOnly = WriteDoc(testsupport::TempDir() / "read-only.doc", BuildDoc(word97).file);
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_read);
  doc = Load(readOnly, loaded);
  EXPECT_TRUE(loaded) << "a read-only file needs no copy";
  std::filesystem::permissions(readOnly, std::filesystem::perms::owner_all);

  prompts.PushChoice("No");
  doc = Load(WriteDoc(testsupport::TempDir() / "old-fib.doc", BuildDoc(oldFib).file), loaded);
  EXPECT_FALSE(loaded);
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("is not a valid file in format"), std::string::npos);
}

TEST_F(WordBinaryReaderTest, DamagedAndEncryptedFilesSayWhy) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    std::string message;
  };
  TDocPlan plain;
  plain.text = u"Some text\r";
  TDocPlan encrypted = plain;
  encrypted.extraFlags = 0x0100;
  TDocPlan noTable = plain;
  noTable.tableStream = false;
  noTable.extraFlags = 0x0200;
  TBuilt past = BuildDoc(plain);
  // The piece claims far more text than the stream holds.
  {
    TDocPlan longer = plain;
    longer.text = std::u16string(5000, u'x');
    TBuilt built = BuildDoc(longer);
    std::vector<uint8_t> word = built.word;
    // Cuts just the text stream; the table stream still describes 5000 characters, which 2048
    // bytes cannot hold.
    word.resize(2048);
    platform::TCompoundFileWriter writer;
    writer.AddStream(platform::TCompoundFileWriter::kRoot, u"WordDocument", word);
    writer.AddStream(platform::TCompoundFileWriter::kRoot, u"1Table", built.table);
    past.file = writer.Bytes();
  }
  // A table whose stated length runs far past its stream.
  TBuilt huge = BuildDoc(plain);
  {
    // Replaces a table's length in the file header. 0x7FFFFFF0 is still positive as a signed
    // 32-bit number, so a test for negative lengths would not catch it, and adding an offset above
    // 15 would overflow.
    Put32(huge.word, 0xFA + 4, 0x7FFFFFF0);
    platform::TCompoundFileWriter writer;
    writer.AddStream(platform::TCompoundFileWriter::kRoot, u"WordDocument", huge.word);
    writer.AddStream(platform::TCompoundFileWriter::kRoot, u"1Table", huge.table);
    huge.file = writer.Bytes();
  }
  // The compound file header takes the first 512 bytes, so the table's entry for sector 0 is at
  // 512, and four zero bytes make that sector its own successor. Following such a chain without a
  // limit would not end.
  std::vector<uint8_t> loop = BuildDoc(plain).file;
  // The first sector of the sector table points at itself: every chain loops.
  for (size_t i = 0; i < 4; ++i) loop[512 + i] = 0;
  const Case cases[] = {
      {"encrypted.doc", BuildDoc(encrypted).file, "doesn't support MS Word encrypted documents"},
      {"no-table.doc", BuildDoc(noTable).file, "Error opening document"},
      {"piece-past-end.doc", past.file, "Error opening document"},
      {"huge-table.doc", huge.file, "Error opening document"},
      {"fat-loop.doc", loop, "is not a valid file in format"},
  };
  for (const Case& c : cases) {
    // Each case has its own script, so Asked()[0] is this case's message. The invalid-format
    // prompt is answered with No, the others with OK.
    platform::TScriptedPrompts script;
    script.PushChoice(c.message == "is not a valid file in format" ? "No" : "OK");
    bool loaded = true;
    auto doc = Load(WriteDoc(testsupport::TempDir() / c.name, c.bytes), loaded);
    EXPECT_FALSE(loaded) << c.name;
    ASSERT_EQ(script.Asked().size(), 1u) << c.name;
    EXPECT_NE(script.Asked()[0].text.find(c.message), std::string::npos) << c.name << ": " << script.Asked()[0].text;
  }
}

// A Word 6 file whose information-text table is cut to one byte: the text loads, without a read
// past the table.
TEST_F(WordBinaryReaderTest, AWord6FileWithACutInformationTableLoads) {
  bool loaded = false;
  auto doc = Load(testsupport::FuzzRegressionsDir() / "fuzz_word_load" / "word6-associated-strings-overflow.doc", loaded);
  ASSERT_TRUE(loaded);
  EXPECT_TRUE(prompts.Asked().empty());
  EXPECT_GE(doc->ParCount(), 1);
  // The title must stay empty rather than be filled with bytes from beyond the cut table.
  EXPECT_TRUE(doc->properties.title.empty());
}

}  // namespace
