// The document-wide records of the Word writer: style sheet, lists, font table, settings and
// document properties, each read back by the reader.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/DocView.h"
#include "document/model/Field.h"
#include "document/model/Document.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "formats/WriterFrame.h"
#include "formats/word/WordDocSettings.h"
#include "formats/word/WordFontTable.h"
#include "formats/word/WordListTables.h"
#include "formats/word/WordListWriter.h"
#include "formats/word/WordModifierWriter.h"
#include "formats/word/WordPropertiesWriter.h"
#include "formats/word/WordPropertyModifiers.h"
#include "formats/word/WordStyleSheet.h"
#include "formats/word/WordStyleSheetWriter.h"
#include "formats/word/WordWriterResources.h"
#include "platform/ByteOrder.h"
#include "platform/PropertySet.h"
#include "tests/formats/word/WordModifierBytes.h"

namespace {

using TBytes = std::vector<uint8_t>;

// A document being written: its write context and the writer's resources, with the modifier
// encoders of the property-run writer.
class WordRecordsWriterTest : public ::testing::Test {
 protected:
  WordRecordsWriterTest() : output(target), context(*doc, options, output) {}

  // The lambdas hold this, so the encoders must not outlive the fixture. They look up font ids,
  // style numbers and list numbers when they are called, not here, and so see numbers given out
  // after this method has returned.
  TWordModifierEncoders Encoders() {
    ids.fontId = [this](THandle font) { return static_cast<uint16_t>(resources.FontId(font)); };
    ids.styleIndex = [this](int32_t style) { return static_cast<uint16_t>(doc->Styles()[style].FileNumber); };
    ids.listNumber = [this](THandle list) { return context.ListNumber(list); };
    TWordModifierEncoders encoders;
    encoders.charModifiers = [this](const TCharProps& props) {
      TBytes out;
      AppendWordCharModifiers(props, ids, out);
      return out;
    };
    encoders.parModifiers = [this](const TParFormat& format, bool styleMode) {
      TParFormat written = format;
      // A style's own formatting is written without a reference to a style. The format arrives as
      // const, so the property is cleared in a copy and the document's style keeps it.
      if (styleMode) ClearParProp(written, ppStyle);
      TBytes out;
      AppendWordParModifiers(written, TWordParContext{ids}, out);
      return out;
    };
    return encoders;
  }

  // Adds a style whose base is an index into the same list, with -1 for none. A builtInId of -1
  // marks a user style. The base is not checked, which lets a test name one that does not exist.
  TStyle& AddStyle(std::u16string name, int builtInId, int base) {
    auto style = std::make_unique<TStyle>(doc->Styles());
    style->Name = style->DisplayName = std::move(name);
    style->BuiltInId = builtInId;
    style->BaseIndex = base;
    return doc->Styles().AddStyle(std::move(style));
  }

  // Members are built in the order of their declaration, whatever the constructor's list says. The
  // output needs target, and the context needs the document, the options and the output, so these
  // must stay in this order.
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  TMemory target;
  TDocSavingOptions options;
  TOutputBuffer output;
  TDocWriteContext context;
  TWordWriterResources resources;
  TWordWriterIds ids;
  TBytes table;
};

// Reads a little-endian 16-bit value, widened so that it compares with unsigned literals without a
// cast. The caller must make sure that two bytes are there.
uint32_t Word(const TBytes& bytes, size_t at) { return platform::ReadU16LE(bytes.data() + at); }

// The entries of a style sheet by index: empty for an empty entry.
std::vector<TBytes> StyleEntries(const TBytes& sheet) {
  std::vector<TBytes> entries;
  // The sheet starts with the length of its header, which does not count the two length bytes.
  // With a header of 20 the entries therefore start at 22. The number of entries is the first word
  // of the header.
  size_t at = 2 + Word(sheet, 0);
  for (uint32_t i = 0; i < Word(sheet, 2); ++i) {
    const size_t length = Word(sheet, at);
    entries.emplace_back(sheet.begin() + static_cast<ptrdiff_t>(at + 2), sheet.begin() + static_cast<ptrdiff_t>(at + 2 + length));
    // An entry's length leaves out its own two bytes, so an empty entry still takes two. No
    // padding is skipped.
    at += 2 + length;
  }
  // Ending exactly at the last byte proves that the lengths add up and that nothing follows the
  // last entry.
  EXPECT_EQ(at, sheet.size());
  return entries;
}

TEST_F(WordRecordsWriterTest, StyleSheetPlacesBuiltInStylesAndReadsBack) {
  // Starts from an empty list, so that Normal gets index 0 and can be named as the base of the
  // heading, which gets index 1.
  doc->Styles().Clear();
  TStyle& normal = AddStyle(u"Normal", 0, -1);
  SetParProp(normal.ParFormat, ppSpaceAfter, 120);
  TStyle& heading = AddStyle(u"heading 1", 1, 0);
  heading.CharProps[cpBold] = 1;
  SetParProp(heading.ParFormat, ppLeftIndent, 360);
  const int originalCount = doc->Styles().Count();
  doc->footnoteReferenceFormat[cpVerticalPosition] = 1;
  // This adds three styles to the document itself, not just to the file, so it has to be paired
  // with RemoveWordNoteStyles once the sheet is written.
  AddWordNoteStyles(context, resources);
  ASSERT_EQ(doc->Styles().Count(), originalCount + 3);

  // With three bytes already in the table, the sheet still starts at 512: the writer fills up to
  // the next multiple of 512. The span gives the start in fc and the length without the filling in
  // lcb.
  table.assign(3, 0);
  TWordTableSpan span = WriteWordStyleSheet(context, resources, Encoders(), table);
  EXPECT_EQ(span.fc, 512u);
  EXPECT_EQ(span.lcb, table.size() - 512);
  TBytes sheet(table.begin() + 512, table.end());
  EXPECT_EQ(Word(sheet, 0), 20u);
  EXPECT_EQ(Word(sheet, 2), 15u);  // only built-in styles: 15 entries
  std::vector<TBytes> entries = StyleEntries(sheet);
  ASSERT_EQ(entries.size(), 15u);
  // A built-in style has a fixed place in the sheet, so the places of styles the document lacks
  // are kept as empty entries. Without them the later indexes would shift.
  for (const size_t empty : {2u, 9u, 13u, 14u}) EXPECT_TRUE(entries[empty].empty()) << empty;
  EXPECT_EQ(Word(entries[1], 0), 0x4001u);              // built-in id 1
  // The low four bits are the kind of style, 1 for paragraph and 2 for character, and the bits
  // above them are the index of the base. A base of 0xFFF means none.
  EXPECT_EQ(Word(entries[1], 2), 1u | 0u << 4);         // paragraph style based on Normal
  EXPECT_EQ(Word(entries[11], 0), 0x4000u | 38u);       // footnote reference
  EXPECT_EQ(Word(entries[11], 2), 2u | 10u << 4);       // character style based on index 10
  EXPECT_EQ(Word(entries[10], 2), 2u | 0xFFFu << 4);    // no base

  // The added styles go again; a user style follows from 15, and one whose base is gone names
  // none.
  RemoveWordNoteStyles(context, resources);
  // The removal comes before Quote is added, so that the count is checked against the document's
  // own two styles.
  EXPECT_EQ(doc->Styles().Count(), originalCount);
  AddStyle(u"Quote", -1, 99);
  AddWordNoteStyles(context, resources);
  table.clear();
  span = WriteWordStyleSheet(context, resources, Encoders(), table);
  sheet.assign(table.begin(), table.end());
  // The table was cleared, and offset 0 is already a multiple of 512, so nothing is filled in
  // before the sheet.
  EXPECT_EQ(span.fc, 0u);
  EXPECT_EQ(Word(sheet, 2), 16u);
  entries = StyleEntries(sheet);
  ASSERT_EQ(entries.size(), 16u);
  // A user style has no built-in id and carries 0x0FFE instead. Its base 99 is not in the list, so
  // the next word is 1 | 0xFFF0 = 0xFFF1.
  EXPECT_EQ(Word(entries[15], 0), 0x0FFEu);
  EXPECT_EQ(Word(entries[15], 2), 1u | 0xFFFu << 4);
  RemoveWordNoteStyles(context, resources);
  EXPECT_EQ(doc->Styles().Count(), originalCount + 1);

  TWordFormatFixture read;
  ReadWordStyleSheet(*read.context, sheet);
  const TStyleList& styles = read.doc->Styles();
  // The styles are looked up by name, as their indexes in the document read need not be those in
  // the file.
  const int readHeading = styles.IndexOfName(u"heading 1");
  const int readNormal = styles.IndexOfName(u"Normal");
  const int readQuote = styles.IndexOfName(u"Quote");
  ASSERT_GE(readHeading, 0);
  ASSERT_GE(readNormal, 0);
  ASSERT_GE(readQuote, 0);
  EXPECT_EQ(styles[readHeading].BaseIndex, readNormal);
  EXPECT_EQ(styles[readQuote].BaseIndex, -1);
  TCharProps chars{};
  TParFormat format;
  ResolveStyleFormats(styles[readHeading], &chars, &format);
  EXPECT_EQ(chars[cpBold], 1);
  // The heading itself sets bold and the indent of 360. The space of 120 belongs to Normal, so
  // finding it here shows that the link to the base survived the file.
  EXPECT_EQ(GetParProp(format, ppSpaceAfter), 120);
  EXPECT_EQ(GetParProp(format, ppLeftIndent), 360);
  // A style without a base keeps the program's defaults where Word's differ.
  ResolveStyleFormats(styles[readNormal], &chars, &format);
  EXPECT_EQ(chars[cpSize], DefaultCharProps()[cpSize]);
  EXPECT_EQ(GetParProp(format, ppWidowControl), GetParProp(DefaultParFormat(), ppWidowControl));
}

TEST_F(WordRecordsWriterTest, ListsWithLevelsAndPictureBulletsReadBack) {
  auto simple = CreateAutoList();
  simple->flags |= TAutoList::kSingleLevelFlag;
  TListLevel& bullet = simple->levels[0];
  bullet.numberFormat = kListFormatBullet;
  bullet.numberText = u"\x00B7";
  auto* picture = new TShape(doc.get());
  doc->AddShape(picture);
  // The level refers to its picture by handle, and the shape has to be in the document for the
  // writer to find it.
  bullet.pictureBullet = picture->Handle();

  auto outline = CreateAutoList();
  // The levels differ in start, format and indent, so that a mixed-up level shows: level 3 starts
  // at 5, uses lower-case letters and is indented by 1440.
  for (int n = 0; n < kListLevelCount; ++n) {
    TListLevel& level = outline->levels[static_cast<size_t>(n)];
    level.startNumber = n + 2;
    level.numberFormat = n % 2 == 0 ? kListFormatDecimal : kListFormatLowerLetter;
    level.follower = TListFollower::Space;
    level.numberText = n == 0 ? std::u16string(u"\x0000.") : std::u16string(1, static_cast<char16_t>(n)) + u")";
    SetParProp(level.parFormat, ppLeftIndent, 360 * (n + 1));
  }
  TTabTable tabs;
  tabs.AddTabStop(720, TTabAlign::Right, TTabLeader::Dots);
  tabs.AddTabStop(1440, TTabAlign::Left, TTabLeader::None);
  // A paragraph property holds a number, so the tab stops are kept in the shared TabManager and
  // the property gets what InternTable returns. The same manager resolves the property of the
  // document read back.
  SetParProp(outline->levels[0].parFormat, ppTabTable, TabManager().InternTable(tabs));
  // The numbers start at 1 because entry 0 stands for no list. The handles must be taken before
  // the moves below, which leave simple and outline null.
  context.usedLists = {{simple->Handle(), 1}, {outline->Handle(), 2}};
  doc->AutoLists().push_back(std::move(simple));
  doc->AutoLists().push_back(std::move(outline));

  // Collects the pictures before the lists are written. The bullet's place in this collection, 0,
  // comes back as pictureIndex at the end of the test.
  CollectPictureBullets(context, resources);
  ASSERT_EQ(resources.pictureBullets.size(), 1u);
  EXPECT_TRUE(resources.IsPictureBullet(*picture));
  // Ten bytes are already there and the lists start right behind them: unlike the style sheet,
  // they are not moved to a multiple of 512.
  table.assign(10, 0);
  const TWordListTables lists = WriteWordLists(context, resources, Encoders(), table);
  EXPECT_EQ(lists.definitions.fc, 10u);
  EXPECT_EQ(lists.overrides.fc, lists.definitions.fc + lists.definitions.lcb);
  // The names take six bytes and two more for each of the two lists, 10 in all.
  EXPECT_EQ(lists.names.lcb, 6u + 2 * 2);
  // The three parts follow one another without a gap, so the start of the next part serves as the
  // end of this one.
  const TBytes definitions(table.begin() + lists.definitions.fc, table.begin() + lists.overrides.fc);
  const TBytes overrides(table.begin() + lists.overrides.fc, table.begin() + lists.names.fc);
  EXPECT_EQ(Word(definitions, 0), 2u);
  // List ids start at 65536 and go up by one, so the second override below names 65537.
  EXPECT_EQ(platform::ReadU32LE(definitions.data() + 2), 65536u);
  // After the 2-byte count come the 28-byte records of both lists, with the single-level flag in
  // byte 26. The second record's flag is therefore at 2 + 28 + 26 = 56.
  EXPECT_EQ(definitions[2 + 26], 1);       // simple
  EXPECT_EQ(definitions[2 + 28 + 26], 0);  // nine levels
  EXPECT_EQ(platform::ReadU32LE(overrides.data()), 2u);
  // After a 4-byte count the overrides take 16 bytes each and begin with the id of their list, so
  // the second starts at 20. Both end at 36, and the next check reads the value at 40, behind
  // them.
  EXPECT_EQ(platform::ReadU32LE(overrides.data() + 4 + 16), 65537u);
  EXPECT_EQ(platform::ReadU32LE(overrides.data() + 4 + 32 + 4), 0xFFFFFFFFu);

  TWordFormatFixture read;
  ReadWordLists(*read.context, definitions, overrides);
  const auto& sources = read.context->Load.SourceLists;
  ASSERT_EQ(sources.size(), 3u);  // entry 0 names no list
  EXPECT_TRUE(sources[1]->IsSingleLevel());
  EXPECT_EQ(sources[1]->levels[0].numberFormat, kListFormatBullet);
  EXPECT_EQ(sources[1]->levels[0].numberText, u"\x00B7");
  const TAutoList& readOutline = *sources[2];
  EXPECT_FALSE(readOutline.IsSingleLevel());
  for (int n = 0; n < kListLevelCount; ++n) {
    const TListLevel& level = readOutline.levels[static_cast<size_t>(n)];
    EXPECT_EQ(level.startNumber, n + 2) << n;
    EXPECT_EQ(level.numberFormat, n % 2 == 0 ? kListFormatDecimal : kListFormatLowerLetter) << n;
    EXPECT_EQ(level.follower, TListFollower::Space) << n;
    EXPECT_EQ(GetParProp(level.parFormat, ppLeftIndent), 360 * (n + 1)) << n;
  }
  // The number text holds a level's number as a character whose value is the level's index. For
  // level 3 that is the character 3, followed by the closing bracket.
  EXPECT_EQ(readOutline.levels[3].numberText, std::u16string(1, u'\x0003') + u")");
  const TTabTable& readTabs = TabManager().Table(GetParProp(readOutline.levels[0].parFormat, ppTabTable));
  // The stops come back in order of position, 720 and then 1440, with their alignment and leader.
  ASSERT_EQ(readTabs.Count(), 2);
  EXPECT_EQ(UnpackTabStop(readTabs[0]).alignment, TTabAlign::Right);
  EXPECT_EQ(UnpackTabStop(readTabs[0]).leader, TTabLeader::Dots);
  EXPECT_EQ(UnpackTabStop(readTabs[1]).position, 1440);
  // Only the simple list's level has a picture bullet: its index 0 in the bullets.
  ASSERT_EQ(read.context->Load.PictureBulletLevels.size(), 1u);
  EXPECT_EQ(read.context->Load.PictureBulletLevels[0].level, 0);
  EXPECT_EQ(read.context->Load.PictureBulletLevels[0].pictureIndex, 0);
}

TEST_F(WordRecordsWriterTest, NoListsWriteNothing) {
  // With no used lists, not even the counts are written. The table stays empty and all three
  // lengths are 0.
  const TWordListTables lists = WriteWordLists(context, resources, Encoders(), table);
  EXPECT_EQ(lists.definitions.lcb, 0u);
  EXPECT_EQ(lists.overrides.lcb, 0u);
  EXPECT_EQ(lists.names.lcb, 0u);
  EXPECT_TRUE(table.empty());
}

TEST_F(WordRecordsWriterTest, FontTableNamesTheFixedFontsFirst) {
  // Sixty characters make a long record whose length, 2 * 60 + 41 = 161, still fits into its
  // single byte.
  const std::u16string longName(60, u'F');
  TFontManager& fonts = FontManager();
  const THandle longFont = fonts.FindOrAddFont(longName, kAnsiCharset).Handle;
  const THandle symbolFont = fonts.FindOrAddFont(u"Webbish Dings", kSymbolCharset).Handle;
  // Just the long font is entered as used. The symbol font is named nowhere but in the text of the
  // field below, so it gets an id only if the fields are searched for font names.
  context.usedFonts = {{longFont, 0}};
  doc->AddRangeObject(CreateField(kFieldTypeSymbol).release());
  doc->RangeObjects().back()->text = u"SYMBOL 183 \\f \"Webbish Dings\"";
  AssignWordFontIds(context, resources);
  EXPECT_EQ(resources.FontId(fonts.TimesFont().Handle), 0);
  EXPECT_EQ(resources.FontId(fonts.SymbolFont().Handle), 1);
  // fontOrder leaves out the two fixed fonts, which is why it has 2 entries while the table
  // written below counts 4.
  ASSERT_EQ(resources.fontOrder.size(), 2u);
  // The order of the two further fonts is left open, so the test asks for an id of at least 2 and
  // works out the place of the long font later.
  EXPECT_GE(resources.FontId(longFont), 2);
  EXPECT_GE(resources.FontId(symbolFont), 2);

  const TWordTableSpan span = WriteWordFontTable(resources, table);
  EXPECT_EQ(span.lcb, table.size());
  EXPECT_EQ(platform::ReadU32LE(table.data()), 4u);
  // The length byte does not count itself: 39 fixed bytes, 30 for the name and 2 for its end give
  // 71.
  EXPECT_EQ(table[4], 2 * 15 + 41);  // "Times New Roman"
  // A whole record takes 42 bytes and two for each character: 72 for Times New Roman and 54 for
  // Symbol. The long font is at 130 if it has id 2, or at 198 if the 68 bytes of "Webbish Dings"
  // come first.
  const size_t longAt = 4 + (2 * 15 + 42) + (2 * 6 + 42) + (resources.FontId(longFont) == 2 ? 0 : 2 * 13 + 42);
  EXPECT_EQ(table[longAt], 161);

  TWordFormatFixture read;
  ReadWordFonts(*read.context, table);
  ASSERT_EQ(read.context->Fonts.size(), 4u);
  EXPECT_EQ(TFontManager::FontOfHandle(read.context->Fonts[0].record)->Name, u"Times New Roman");
  EXPECT_EQ(TFontManager::FontOfHandle(read.context->Fonts[1].record)->Name, u"Symbol");
  const size_t longId = static_cast<size_t>(resources.FontId(longFont));
  EXPECT_EQ(TFontManager::FontOfHandle(read.context->Fonts[longId].record)->Name, longName);
  // Gives the index of the other font: 3 when the long font has 2, and 2 when it has 3.
  EXPECT_EQ(read.context->Fonts[3 - longId + 2].charset, kSymbolCharset);
}

TEST_F(WordRecordsWriterTest, SettingsRecordReadsBack) {
  doc->UpdateSectionRanges();
  ASSERT_FALSE(doc->Sections().empty());
  TSection& first = *doc->Sections().front();
  first.pageSettings.facingPages = 1;
  first.pageSettings.mirrorMargins = 1;
  first.footnotes = {.placement = 1, .numberFormat = 4, .startNumber = 3, .restart = 1};
  // Footnotes and endnotes differ in all four values, so a mix-up between the two cannot pass.
  first.endnotes = {.placement = 3, .numberFormat = 2, .startNumber = 5, .restart = 2};
  doc->defaultTabWidth = 567;
  doc->fixedLanguage = 0x0407;
  doc->layoutState.hyphenation = {.automatic = true, .capitals = false, .zone = 200, .consecutiveLimit = 3};
  // The zoom is set on the view, but the reader puts it into the file settings, where it is
  // checked below.
  doc->View().SetZoom(150);
  TAutoDocProps& autoProps = doc->properties.autoProps;
  autoProps.wordCount = 1234;
  autoProps.charCount = 5678;
  autoProps.charCountWithSpaces = 6789;
  autoProps.pageCount = 7;
  autoProps.revisionTime = 45000.5;
  doc->creationTime = 1700000000;

  const TWordTableSpan span = WriteWordDop(context, table);
  ASSERT_EQ(span.lcb, 500u);
  EXPECT_EQ(Word(table, 410), 18u);

  std::unique_ptr<TDoc> read = CreateWindowlessDocument();
  // The reader stores the note and page settings in the first section, so the sections are brought
  // up to date before it runs.
  read->UpdateSectionRanges();
  ReadWordDop(table, TWordVersion::Word97, *read);
  const TSection& readFirst = *read->Sections().front();
  EXPECT_EQ(readFirst.pageSettings.facingPages, 1);
  EXPECT_EQ(readFirst.pageSettings.mirrorMargins, 1);
  EXPECT_EQ(readFirst.footnotes, first.footnotes);
  EXPECT_EQ(readFirst.endnotes, first.endnotes);
  EXPECT_EQ(read->defaultTabWidth, 567);
  EXPECT_EQ(read->fixedLanguage, 0x0407);
  EXPECT_TRUE(read->layoutState.hyphenation.automatic);
  EXPECT_FALSE(read->layoutState.hyphenation.capitals);
  EXPECT_EQ(read->layoutState.hyphenation.zone, 200);
  EXPECT_EQ(read->layoutState.hyphenation.consecutiveLimit, 3);
  EXPECT_EQ(read->fileSettings.zoom, 150);
  const TAutoDocProps& readProps = read->properties.autoProps;
  EXPECT_EQ(readProps.wordCount, 1234);
  EXPECT_EQ(readProps.charCount, 5678);
  EXPECT_EQ(readProps.charCountWithSpaces, 6789);
  EXPECT_EQ(readProps.pageCount, 7);
  // Dates are stored in whole minutes, so a time may lose up to one minute, which is 1/1440 of a
  // day. The creation time of 1700000000 has 20 seconds beyond a full minute, hence the tolerance
  // of 60 below.
  EXPECT_NEAR(readProps.revisionTime, 45000.5, 1.0 / 1440);
  EXPECT_NEAR(static_cast<double>(read->creationTime), 1700000000.0, 60.0);
}

TEST_F(WordRecordsWriterTest, DocumentPropertiesGiveTheAuthorForAnEmptyLastSavedBy) {
  TDocProps& props = doc->properties;
  props.title = u"Tide tables";
  props.author = u"Ann \u00C5berg";
  props.company = u"Harbour";
  props.category = u"Charts";
  props.autoProps.revisionNumber = 4;
  props.autoProps.pageCount = 3;
  props.autoProps.wordCount = 120;
  props.autoProps.charCount = 700;
  // The first pass leaves the name empty and expects the author in its place, both in the texts
  // and in the summary set. The second expects "Bo" unchanged.
  for (const std::u16string& lastSavedBy : {std::u16string(), std::u16string(u"Bo")}) {
    props.autoProps.lastSavedBy = lastSavedBy;
    const std::u16string expected = lastSavedBy.empty() ? props.author : lastSavedBy;
    // The texts are appended, so without this the second pass would read the table of the first.
    table.clear();
    WriteWordAssocTexts(context, table);
    // In the file these are the bytes FF FF 12 00: the mark of a table with 16-bit characters and
    // then its count of 18 strings.
    EXPECT_EQ(platform::ReadU32LE(table.data()), 0x0012FFFFu);
    std::unique_ptr<TDoc> read = CreateWindowlessDocument();
    ReadWordAssocTexts(table, TWordVersion::Word97, *read);
    EXPECT_EQ(read->properties.title, props.title);
    EXPECT_EQ(read->properties.author, props.author);
    EXPECT_EQ(read->properties.autoProps.lastSavedBy, expected);

    const TWordSummaryStreams streams = WriteWordSummary(context);
    std::vector<platform::TPropertySet> sets;
    ASSERT_TRUE(platform::ReadPropertySets(streams.summary, sets));
    ASSERT_EQ(sets.size(), 1u);
    const platform::TPropertySet& summary = sets[0];
    EXPECT_EQ(summary.formatId, platform::kSummaryInformationId);
    // The sets are written as UTF-8, so names such as the author's, with a letter outside ASCII,
    // come back whole.
    EXPECT_EQ(summary.codePage, 65001);
    EXPECT_EQ(platform::PropertyText(summary.values.at(2), 65001), props.title);
    EXPECT_EQ(platform::PropertyText(summary.values.at(4), 65001), props.author);
    EXPECT_EQ(platform::PropertyText(summary.values.at(8), 65001), expected);
    // The revision number is stored as text, but the counts are 32-bit integers. The types matter,
    // as the reader ignores a property of the wrong type.
    EXPECT_EQ(summary.values.at(9).bytes, "4");
    EXPECT_EQ(summary.values.at(18).bytes, "Corvanta Word Zozavadiz 4.4.0.0");
    EXPECT_EQ(summary.values.at(14).integer, 3);
    EXPECT_EQ(summary.values.at(15).integer, 120);
    EXPECT_EQ(summary.values.at(16).integer, 700);
    EXPECT_EQ(summary.values.at(14).type, platform::TPropertyType::I4);

    ASSERT_TRUE(platform::ReadPropertySets(streams.docSummary, sets));
    // The same vector is passed in again and holds one set afterwards, so ReadPropertySets
    // replaces its contents.
    ASSERT_EQ(sets.size(), 1u);
    EXPECT_EQ(sets[0].formatId, platform::kDocSummaryInformationId);
    EXPECT_EQ(platform::PropertyText(sets[0].values.at(2), 65001), props.category);
    EXPECT_EQ(platform::PropertyText(sets[0].values.at(15), 65001), props.company);
    EXPECT_EQ(sets[0].values.at(6).integer, doc->StoryParCount(TStory::Main));
  }
}

}  // namespace
