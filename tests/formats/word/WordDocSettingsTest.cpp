/*
 * Builds Word settings records, information texts and property sets byte by byte, passes them to
 * the readers and checks what arrives in the document. Dop makes the settings record, WideTable
 * and ByteTable the two layouts of the text table, and PropertyStream with FileWith a compound
 * file holding property sets. The fixture gives a test its own document, but several tests read
 * into that document more than once. Their later expectations rest on values left by the earlier
 * reads, so the order of the reads matters.
 */
#include "formats/word/WordDocSettings.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "document/model/Document.h"
#include "document/model/Section.h"
#include "platform/ByteOrder.h"
#include "platform/CompoundFile.h"
#include "platform/CompoundFileWriter.h"
#include "platform/PropertySet.h"
#include "tests/support/PropertySetBytes.h"

namespace {

struct TDopField {
  size_t at;
  uint32_t value;
  int bytes;  // 1, 2 or 4
};

// Bytes without a field are zero. The default size takes in the highest offset used here, a 2-byte
// value at 494. Offsets are not checked, so at plus the width must fit within size.
std::vector<uint8_t> Dop(const std::vector<TDopField>& fields, size_t size = 500) {
  std::vector<uint8_t> dop(size, 0);
  for (const TDopField& f : fields) {
    // One-byte fields are merged with OR, so flags given separately for the same byte add up,
    // while wider fields overwrite what is there. A width other than 1 or 2 writes four bytes.
    if (f.bytes == 1) dop[f.at] |= static_cast<uint8_t>(f.value);
    else if (f.bytes == 2) platform::WriteU16LE(dop.data() + f.at, static_cast<uint16_t>(f.value));
    else platform::WriteU32LE(dop.data() + f.at, f.value);
  }
  return dop;
}

// The percentage starts at bit 3 and the kind at bit 12, which leaves nine bits for the
// percentage: 150 with kind 1 gives 0x04B0 | 0x1000 = 0x14B0. From 512 on, the percentage would
// run into the kind.
uint16_t ZoomWord(int percent, int kind) { return static_cast<uint16_t>(percent << 3 | kind << 12); }

class WordDocSettingsTest : public ::testing::Test {
 protected:
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  // Needs a document that has at least one section, since front() of an empty list is undefined.
  TSection& First() { return *doc->Sections().front(); }
};

TEST_F(WordDocSettingsTest, ZoomOutsideTheRangeGivesFullSize) {
  // Both limits, 10 and 500, are accepted as they are. 501 follows 500 on the same document, so
  // its 100 shows that a bad value resets the zoom and does not keep the previous one.
  const std::pair<int, int> cases[] = {{5, 100}, {200, 200}, {10, 10}, {500, 500}, {501, 100}, {0, 100}};
  for (const auto& [stored, shown] : cases) {
    ReadWordDop(Dop({{82, ZoomWord(stored, 0), 2}}), TWordVersion::Word97, *doc);
    EXPECT_EQ(doc->fileSettings.zoom, shown) << stored;
  }
  // The record and the document number the zoom kinds differently: stored 1, 2 and 3 become 3, 1
  // and 2.
  const std::pair<int, uint8_t> kinds[] = {{0, 0}, {1, 3}, {2, 1}, {3, 2}};
  for (const auto& [kind, mode] : kinds) {
    ReadWordDop(Dop({{82, ZoomWord(150, kind), 2}}), TWordVersion::Word97, *doc);
    EXPECT_EQ(doc->fileSettings.zoomMode, mode) << kind;
  }
}

TEST_F(WordDocSettingsTest, NoteSettingsGoToTheFirstSection) {
  // Start 0 gives 1; restart in the low two bits; numbers above 16383 cannot be stored.
  ReadWordDop(Dop({{0, 0x01 | 2 << 5, 1}, {2, 0 << 2 | 2, 2}, {6, 0x20, 1}, {52, 7 << 2 | 1, 2}, {54, 3, 2},
                   {492, 4, 2}, {494, 2, 2}}),
              TWordVersion::Word97, *doc);
  EXPECT_EQ(First().pageSettings.facingPages, 1);
  EXPECT_EQ(First().pageSettings.mirrorMargins, 1);
  // The values are placement, number format, start and restart. Placement 2 comes from bits 5 and
  // 6 of byte 0, format 4 from offset 492, and the word at 2 holds start 0, read as 1, with
  // restart 2.
  EXPECT_EQ(First().footnotes, (TNoteOptions{2, 4, 1, 2}));
  // Offset 54 gives placement 3 and offset 494 format 2. The word at 52 is 7 << 2 | 1, so start 7
  // and restart 1.
  EXPECT_EQ(First().endnotes, (TNoteOptions{3, 2, 7, 1}));

  // Word 6 keeps both number formats in the endnote word.
  ReadWordDop(Dop({{2, 5 << 2, 2}, {54, 0 | 3 << 2 | 1 << 6, 2}}), TWordVersion::Word6, *doc);
  // The word at 54 holds the endnote placement in its low two bits, the footnote format from bit 2
  // and the endnote format from bit 6, here 0, 3 and 1. The footnote start 5 still comes from the
  // word at 2.
  EXPECT_EQ(First().footnotes, (TNoteOptions{0, 3, 5, 0}));
  EXPECT_EQ(First().endnotes, (TNoteOptions{0, 1, 1, 0}));
  // The first read set this to 1 on the same section, so a record clears the flag as well as
  // setting it.
  EXPECT_EQ(First().pageSettings.facingPages, 0);
}

TEST_F(WordDocSettingsTest, DocumentValuesDatesAndCounts) {
  const TDateTime created = EncodeDateTime({2024, 3, 5, 14, 7, 0, 0});
  const TDateTime modified = EncodeDateTime({2025, 1, 2, 3, 4, 0, 0});
  // A packed date holds the years since 1900 from bit 20, the month from bit 16, the day from bit
  // 11, the hour from bit 6 and the minute below that. 2024 is therefore 124. There is no room for
  // seconds, which is why both test times have none.
  const uint32_t createdPacked = (124u << 20) + (3u << 16) + 5u * 2048 + 14u * 64 + 7;
  const uint32_t modifiedPacked = (125u << 20) + (1u << 16) + 2u * 2048 + 3u * 64 + 4;
  ReadWordDop(Dop({{5, 0x10, 1}, {10, 360, 2}, {14, 180, 2}, {16, 3, 2}, {18, 0x0407, 2}, {20, createdPacked, 4},
                   {24, modifiedPacked, 4}, {38, 1234, 4}, {42, 5678, 4}, {46, 9, 2}, {426, 6789, 4}}),
              TWordVersion::Word97, *doc);
  EXPECT_TRUE(doc->layoutState.hyphenation.automatic);
  // Automatic hyphenation is bit 0x10 of byte 5 and capitals are bit 0x08 of the same byte, so one
  // can be set without the other.
  EXPECT_FALSE(doc->layoutState.hyphenation.capitals);
  EXPECT_EQ(doc->layoutState.hyphenation.zone, 180);
  EXPECT_EQ(doc->layoutState.hyphenation.consecutiveLimit, 3);
  EXPECT_EQ(doc->defaultTabWidth, 360);
  EXPECT_EQ(doc->fixedLanguage, 0x0407);
  // The packed time is local time. The document keeps its creation time as Unix seconds but the
  // revision time as a TDateTime, hence the two ways of comparing.
  EXPECT_EQ(doc->creationTime, UnixSecondsFromLocalDateTime(created));
  const TAutoDocProps& autoProps = doc->properties.autoProps;
  EXPECT_DOUBLE_EQ(autoProps.revisionTime, modified);
  EXPECT_EQ(autoProps.printTime, 0);
  EXPECT_EQ(autoProps.wordCount, 1234);
  EXPECT_EQ(autoProps.charCount, 5678);
  EXPECT_EQ(autoProps.pageCount, 9);
  EXPECT_EQ(autoProps.charCountWithSpaces, 6789);

  // A short record reads as zeros past its end: a tab width of 0 keeps the one set; a Word 6
  // record has no count of characters with spaces.
  ReadWordDop(Dop({{5, 0x08, 1}}, 12), TWordVersion::Word6, *doc);
  EXPECT_EQ(doc->defaultTabWidth, 360);
  EXPECT_TRUE(doc->layoutState.hyphenation.capitals);
  EXPECT_EQ(doc->properties.autoProps.charCountWithSpaces, 6789);
  // The zoom word at 82 lies past the 12 bytes, so it reads as 0, which is out of range and gives
  // 100.
  EXPECT_EQ(doc->fileSettings.zoom, 100);

  // No record changes nothing.
  const int64_t creation = doc->creationTime;
  ReadWordDop({}, TWordVersion::Word97, *doc);
  EXPECT_EQ(doc->creationTime, creation);
  EXPECT_EQ(doc->defaultTabWidth, 360);
}

// ---- Information texts.

std::vector<uint8_t> WideTable(const std::vector<std::u16string>& strings, uint16_t extra) {
  // The header is the mark 0xFFFF, the number of strings and the count of extra bytes after a
  // string. Counts and lengths are cut to their low byte, so they must stay below 256. With extra
  // 2, "x" becomes 01 00 78 00 EE EE.
  std::vector<uint8_t> out = {0xFF, 0xFF, static_cast<uint8_t>(strings.size()), 0, static_cast<uint8_t>(extra), 0};
  for (const auto& s : strings) {
    out.push_back(static_cast<uint8_t>(s.size()));
    out.push_back(0);
    for (const char16_t c : s) {
      out.push_back(static_cast<uint8_t>(c));
      out.push_back(static_cast<uint8_t>(c >> 8));
    }
    // The filler is not zero, so a reader that failed to skip it would take 0xEEEE for the next
    // length.
    out.insert(out.end(), extra, 0xEE);
  }
  return out;
}

// One length byte comes before the characters of a string, so a string must stay below 256 bytes.
// The tests use a 4-byte header for Word 97 and a 2-byte one for Word 6. It is left zero and so
// lacks the 0xFFFF mark of a wide table.
std::vector<uint8_t> ByteTable(const std::vector<std::string>& strings, size_t headerSize) {
  std::vector<uint8_t> out(headerSize, 0);
  for (const auto& s : strings) {
    out.push_back(static_cast<uint8_t>(s.size()));
    out.insert(out.end(), s.begin(), s.end());
  }
  return out;
}

TEST_F(WordDocSettingsTest, InformationTextsByPosition) {
  // Position alone decides the meaning: title at 2, subject at 3, then keywords, comments, author
  // and last saved by at 7. The two extra bytes after a string must be skipped to reach the next
  // one.
  ReadWordAssocTexts(WideTable({u"", u"x", u"Title \u0416", u"Subject", u"Keys", u"Notes", u"Ann", u"Bob"}, 2),
                     TWordVersion::Word97, *doc);
  const TDocProps& props = doc->properties;
  EXPECT_EQ(props.title, u"Title \u0416");
  EXPECT_EQ(props.subject, u"Subject");
  EXPECT_EQ(props.keywords, u"Keys");
  EXPECT_EQ(props.comments, u"Notes");
  EXPECT_EQ(props.author, u"Ann");
  EXPECT_EQ(props.autoProps.lastSavedBy, u"Bob");
  EXPECT_EQ(props.autoProps.lastSavedBySet, 1);

  // 8-bit tables; an empty string keeps the value; a string cut short ends the table.
  ReadWordAssocTexts(ByteTable({"", "", "Old title", "", "", "", "Carl"}, 4), TWordVersion::Word97, *doc);
  EXPECT_EQ(props.title, u"Old title");
  EXPECT_EQ(props.subject, u"Subject");
  EXPECT_EQ(props.author, u"Carl");
  std::vector<uint8_t> cut = ByteTable({"", "", "Six title", "", "", "", "Dora"}, 2);
  // The length byte of the last string still says 4 but just "Do" is left. The string is dropped
  // whole, so the author stays Carl, while the title before it is taken.
  cut.resize(cut.size() - 2);
  ReadWordAssocTexts(cut, TWordVersion::Word6, *doc);
  EXPECT_EQ(props.title, u"Six title");
  EXPECT_EQ(props.author, u"Carl");
}

// Tables shorter than their header (a damaged file's byte count) hold no text and are not read
// past their end.
TEST_F(WordDocSettingsTest, InformationTablesShorterThanTheirHeader) {
  // The cases are one byte of a 2-byte header, half of the 0xFFFF mark, a wide header cut at three
  // of six bytes, an 8-bit header cut at three of four, and a wide header that names two strings
  // but lacks its last byte.
  const std::pair<std::vector<uint8_t>, TWordVersion> cases[] = {
      {{0x05}, TWordVersion::Word6},     {{0xFF}, TWordVersion::Word97},      {{0xFF, 0xFF, 0x01}, TWordVersion::Word97},
      {{0x00, 0x00, 0x07}, TWordVersion::Word97}, {{0xFF, 0xFF, 0x02, 0x00, 0x00}, TWordVersion::Word97}};
  for (const auto& [bytes, version] : cases) {
    // Of exactly its size on the heap, so that a read past it shows.
    const auto table = std::make_unique<uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), table.get());
    ReadWordAssocTexts({table.get(), bytes.size()}, version, *doc);
    EXPECT_TRUE(doc->properties.title.empty());
  }
}

// ---- Property sets.

using testsupport::I2;
using testsupport::I4;
using testsupport::Lpstr;
using testsupport::TRawProperty;

// A set whose first property is its code page.
std::vector<uint8_t> PropertyStream(const platform::TFormatId& id, int16_t codePage,
                                    const std::vector<TRawProperty>& properties) {
  // A property is an id, a type and its value bytes. Type 2 is a 16-bit integer, 3 a 32-bit
  // integer and 30 a byte string, whose characters are read in the code page given here.
  std::vector<TRawProperty> all = {{1, 2, I2(codePage)}};
  all.insert(all.end(), properties.begin(), properties.end());
  return testsupport::PropertySetStream(id, all);
}

std::unique_ptr<platform::TCompoundFile> FileWith(std::vector<uint8_t> summary, std::vector<uint8_t> docSummary) {
  platform::TCompoundFileWriter writer;
  // An empty vector leaves its stream out, which is how tests ask for a missing set. The character
  // U+0005 is part of the stream's name.
  if (!summary.empty()) writer.AddStream(0, u"\u0005SummaryInformation", std::move(summary));
  if (!docSummary.empty()) writer.AddStream(0, u"\u0005DocumentSummaryInformation", std::move(docSummary));
  writer.AddStream(0, u"WordDocument", std::vector<uint8_t>(16, 0));
  platform::TCompoundStatus status = platform::TCompoundStatus::Ok;
  auto file = platform::TCompoundFile::FromBytes(writer.Bytes(), status);
  // ASSERT_EQ cannot be used in a function that returns a value, so a failure here is recorded and
  // the file is still returned.
  EXPECT_EQ(status, platform::TCompoundStatus::Ok);
  return file;
}

TEST_F(WordDocSettingsTest, SummaryInformationWinsOverTheTexts) {
  const auto file = FileWith(
      PropertyStream(platform::kSummaryInformationId, 1252,
                     {{2, 30, Lpstr("R\xE9sum\xE9")}, {4, 30, Lpstr("Summary Author")}, {8, 30, Lpstr("Eve")},
                      {9, 30, Lpstr("12")}, {14, 3, I4(7)}, {15, 3, I4(300)}, {16, 3, I4(1500)},
                      {3, 3, I4(5)}}),  // a subject of the wrong type is ignored
      PropertyStream(platform::kDocSummaryInformationId, 1252,
                     {{2, 30, Lpstr("Reports")}, {14, 30, Lpstr("Boss")}, {15, 30, Lpstr("Firm")}}));
  // The sets win value by value: title and author are in both places and come from the set, while
  // the subject comes from the texts because the set has no usable one.
  ReadWordDocumentProperties(WideTable({u"", u"", u"Assoc title", u"Assoc subject", u"", u"", u"Assoc Author"}, 0),
                             TWordVersion::Word97, *file, *doc);
  const TDocProps& props = doc->properties;
  EXPECT_EQ(props.title, u"R\u00E9sum\u00E9");
  EXPECT_EQ(props.subject, u"Assoc subject");
  EXPECT_EQ(props.author, u"Summary Author");
  EXPECT_EQ(props.category, u"Reports");
  EXPECT_EQ(props.manager, u"Boss");
  EXPECT_EQ(props.company, u"Firm");
  EXPECT_EQ(props.autoProps.lastSavedBy, u"Eve");
  // The revision number is stored as text, "12", unlike the page, word and character counts, which
  // are integers.
  EXPECT_EQ(props.autoProps.revisionNumber, 12);
  EXPECT_EQ(props.autoProps.pageCount, 7);
  EXPECT_EQ(props.autoProps.wordCount, 300);
  EXPECT_EQ(props.autoProps.charCount, 1500);

  // Word 6 files keep no property sets worth reading: the texts stand.
  auto word6Doc = CreateWindowlessDocument();
  // The file still holds the set with "Summary Author", so the author "Six Author" below can come
  // from nothing but the texts. This first table has no strings.
  ReadWordDocumentProperties(WideTable({}, 0), TWordVersion::Word6, *file, *word6Doc);
  ReadWordDocumentProperties(ByteTable({"", "", "", "", "", "", "Six Author"}, 2), TWordVersion::Word6, *file,
                             *word6Doc);
  EXPECT_EQ(word6Doc->properties.author, u"Six Author");
}

TEST_F(WordDocSettingsTest, OnlySetsInKnownCodePagesAreRead) {
  struct TCase {
    int16_t codePage;
    std::string author;
    std::u16string expected;
  };
  const TCase cases[] = {
      {1252, "Andr\xE9", u"Andr\u00E9"},
      {1251, "\xC0\xED\xED\xE0", u"\u0410\u043D\u043D\u0430"},
      // Characters beyond 16 bits are kept as surrogate pairs.
      {-535, "Ann \xF0\x9F\x98\x80 \xE2\x82\xAC", u"Ann \U0001F600 \u20AC"},  // 65001 as a signed 16-bit value
      {1200, "A\0n\0", u"Assoc"},
      {1258, "Vietnamese", u"Assoc"},
      {437, "Oem", u"Assoc"},
  };
  for (const TCase& test : cases) {
    auto caseDoc = CreateWindowlessDocument();
    const auto file = FileWith(PropertyStream(platform::kSummaryInformationId, test.codePage, {{4, 30, Lpstr(test.author)}}),
                               {});
    // "Assoc" stands at the author's position, so a set that is turned down shows as this text and
    // not as an empty author.
    ReadWordDocumentProperties(ByteTable({"", "", "", "", "", "", "Assoc"}, 4), TWordVersion::Word97, *file, *caseDoc);
    EXPECT_EQ(caseDoc->properties.author, test.expected) << test.codePage;
  }
}

TEST_F(WordDocSettingsTest, RevisionTextThatIsNoNumberGivesOne) {
  // The whole text must be a number, so "3a" gives 1 and not 3. The last one exceeds 32 bits and
  // gives 1 too, without being clipped. As 12 comes first on the same document, the 1 after it is
  // really set.
  const std::pair<std::string, int32_t> cases[] = {{"12", 12}, {"x", 1}, {"", 1}, {"3a", 1}, {"99999999999", 1}};
  for (const auto& [text, revision] : cases) {
    const auto file = FileWith(PropertyStream(platform::kSummaryInformationId, 1252, {{9, 30, Lpstr(text)}}), {});
    ReadWordSummaryInformation(*file, *doc);
    EXPECT_EQ(doc->properties.autoProps.revisionNumber, revision) << text;
  }
}

TEST_F(WordDocSettingsTest, DamagedOrMissingSetsChangeNothing) {
  doc->properties.title = u"Kept";
  std::vector<uint8_t> damaged = PropertyStream(platform::kSummaryInformationId, 1252, {{2, 30, Lpstr("New")}});
  // The stream header takes 28 bytes and the format id 16, which puts the offset at 44. The value
  // lies far past the end and is so near the 32-bit limit that adding 0x100 to it wraps to 0.
  platform::WriteU32LE(damaged.data() + 44, 0xFFFFFF00);  // the set's offset
  for (auto& summary : {damaged, std::vector<uint8_t>{}}) {
    // The second stream carries the id of the summary set and a title. That title must not be
    // taken, even when the summary stream itself is missing.
    const auto file = FileWith(summary, PropertyStream(platform::kSummaryInformationId, 1252, {{2, 30, Lpstr("Wrong set")}}));
    ReadWordSummaryInformation(*file, *doc);
    EXPECT_EQ(doc->properties.title, u"Kept");
  }
}

}  // namespace
