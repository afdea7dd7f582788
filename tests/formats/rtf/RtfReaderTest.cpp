/*
 * Feeds short RTF texts to the reader and checks the document that comes out, often as a text dump
 * and otherwise through formats, fields, properties and the load context. Many cases go through
 * TRtfRead, which sets up options, context and input window in that order before it reads; tests
 * that need a prepared document or a flag set beforehand repeat these steps themselves. Later
 * tests give the reader cut, deeply nested and extreme input. The last ones run the input window
 * over a real file, where unread bytes must survive each refill.
 */
#include "formats/rtf/RtfReader.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/DateTime.h"
#include "base/FileMessage.h"
#include "base/FormatRecords.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "platform/FileHandle.h"
#include "tests/formats/rtf/RtfReadFixture.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/ScopedOptions.h"

namespace {

std::string DumpOf(std::string_view rtf) {
  TRtfRead read(rtf);
  EXPECT_TRUE(read.ok) << rtf;
  return read.Dump();
}

// In a dump each paragraph is one line. <2:1> and <2:0> are tokens in the text, here bold on and
// off, <mark> is the paragraph mark, and {5=1} lists paragraph properties by number.
struct TCase {
  std::string_view rtf;
  std::string_view dump;
};

void ExpectDumps(const std::vector<TCase>& cases) {
  for (const TCase& c : cases) EXPECT_EQ(DumpOf(c.rtf), c.dump) << c.rtf;
}

// A backslash before a line end acts as \par, while a bare line end vanishes. An unknown word is
// dropped alone, but after \* its whole group goes. The literal "\xA0" "d" is split because a hex
// escape takes all hex digits that follow, and the d would become part of it.
TEST(RtfReaderTest, TextGroupsAndParagraphs) {
  ExpectDumps({
      {"{\\rtf1\\ansi Hello}", "0|Hello\n"},
      {"{\\rtf1\\ansi Hello}trailing", "0|Hello\n"},
      {"{\\rtf1 {\\b bold} plain}", "0|<2:1>bold<2:0> plain\n"},
      {"{\\rtf1 one\\par two}", "0|one<mark>\n0|two\n"},
      {"{\\rtf1 one\\\r\ntwo}", "0|one<mark>\n0|two\n"},
      {"{\\rtf1 a{\\*\\fldinst x\\par y}b}", "0|ab\n"},
      {"{\\rtf1 a\\deleted x\\par\\deleted0 b}", "0|ab\n"},
      {"{\\rtf1 a\tb\r\nc\xA0" "d}", "0|a<23:9>bc<23:11>d\n"},
      {"{\\rtf1 a\\tab b\\line c\\~d\\-e\\_f\\{\\}\\\\}", "0|a<23:9>b<23:7>c<23:11>d<23:15>e<23:12>f{}\\\n"},
      {"{\\rtf1 \\lquote x\\rquote\\emdash}", "0|\\u8216x\\u8217\\u8212\n"},
      {"{\\rtf1 a{\\*\\unknownword b}c\\unknownword d}", "0|acd\n"},
  });
}

TEST(RtfReaderTest, CharacterAndParagraphWordsWithTheirLimits) {
  ExpectDumps({
      {"{\\rtf1\\fs4000 x}", "0|x\n"},
      {"{\\rtf1\\fs1 x}", "0|x\n"},
      {"{\\rtf1\\fs28 x}", "0|<1:28>x\n"},
      {"{\\rtf1\\lang500 x}", "0|<22:1024>x\n"},
      {"{\\rtf1\\lang12 x}", "0|<22:1036>x\n"},
      {"{\\rtf1\\charscalex0\\kerning1 x}", "0|x\n"},
      {"{\\rtf1\\up5 a\\dn5 b}", "0|<20:2>a<20:-2>b\n"},
      {"{\\rtf1\\ulth a\\ulnone b}", "0|<6:6>a<6:0>b\n"},
      {"{\\rtf1\\sl-300\\slmult1 x}", "0|x {2=-300,3=0}\n"},
      {"{\\rtf1\\sl0\\slmult1 x}", "0|x\n"},
      {"{\\rtf1\\outlinelevel12 x}", "0|x\n"},
      {"{\\rtf1\\qc\\li-720 x\\par y}", "0|x<mark> {1=-720,5=1}\n0|y {1=-720,5=1}\n"},
      {"{\\rtf1\\qc x\\par\\pard y}", "0|x<mark> {5=1}\n0|y\n"},
      {"{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}\\cf1 x\\cf9 y}", "0|<15:255>x<15:-16777216>y\n"},
  });
}

TEST(RtfReaderTest, TabStopsAndBordersAreInternedAtTheParagraphEnd) {
  TRtfRead read("{\\rtf1\\tqc\\tldot\\tx2880\\jclisttab\\tx720\\tb1440 x\\par y}");
  const TTabTable& tabs = TabManager().Table(GetParProp(read.doc->Par(0).Format(), ppTabTable));
  // Three stops are stated, but the one after \jclisttab is not kept, and the other two come out
  // sorted by position although 2880 was read first.
  ASSERT_EQ(tabs.Count(), 2);
  EXPECT_EQ(UnpackTabStop(tabs[0]).position, 1440);
  EXPECT_EQ(UnpackTabStop(tabs[0]).alignment, TTabAlign::Bar);
  EXPECT_EQ(UnpackTabStop(tabs[1]).position, 2880);
  EXPECT_EQ(UnpackTabStop(tabs[1]).alignment, TTabAlign::Center);
  EXPECT_EQ(UnpackTabStop(tabs[1]).leader, TTabLeader::Dots);

  TRtfRead bordered("{\\rtf1\\brdrb\\brdrs\\brdrdb\\brdrw15 x\\par}");
  const TBorderSet& set = GetBorderSet(GetParProp(bordered.doc->Par(0).Format(), ppBorderSet));
  EXPECT_EQ(set.borders[bsBottom].style, 1);  // the first style word counts
  EXPECT_EQ(set.borders[bsBottom].width, 15);
}

// A table-of-contents entry whose right tab with dot leader is only in its style.
TEST(RtfReaderTest, AParagraphStatingNoTabsTakesItsStyles) {
  const std::string sheet =
      "{\\rtf1{\\stylesheet{Normal;}{\\s1\\tqr\\tldot\\tx8640 toc 1;}{\\s2\\sbasedon1\\tqr\\tldot\\tx8640{\\*\\stloverrides\\sb120} toc 2;}{\\s3 plain;}}";
  const struct {
    std::string_view body;
    std::vector<int32_t> positions;  // of the first paragraph
  } cases[] = {
      {"\\pard\\s1 Entry\\tab 4\\par}", {8640}},
      {"\\pard\\s2 Entry\\tab 4\\par}", {8640}},              // its own settings only: through the base
      {"\\pard\\s1\\tx720 Entry\\tab 4\\par}", {720}},        // its own stops, and only those
      {"\\pard\\s3 Entry\\par}", {}},
      {"\\pard\\s1 Entry\\par\\pard\\s3 Next\\par}", {8640}},  // the next one goes back by \pard
  };
  for (const auto& c : cases) {
    const std::string rtf = sheet + std::string(c.body);
    TRtfRead read(rtf);
    ASSERT_TRUE(read.ok) << rtf;
    const TTabTable& tabs = TabManager().Table(GetParProp(read.doc->Par(0).Format(), ppTabTable));
    std::vector<int32_t> positions;
    for (int i = 0; i < tabs.Count(); ++i) positions.push_back(UnpackTabStop(tabs[i]).position);
    EXPECT_EQ(positions, c.positions) << rtf;
    // 8640 occurs only in the styles, so alignment and leader must have come along with the
    // position.
    if (!positions.empty() && positions[0] == 8640) {
      EXPECT_EQ(UnpackTabStop(tabs[0]).alignment, TTabAlign::Right) << rtf;
      EXPECT_EQ(UnpackTabStop(tabs[0]).leader, TTabLeader::Dots) << rtf;
    }
    // Only the last case has two \par words, which make three paragraphs with the empty one at the
    // end.
    if (read.doc->ParCount() > 2)
      EXPECT_EQ(TabManager().Table(GetParProp(read.doc->Par(1).Format(), ppTabTable)).Count(), 0) << rtf;
  }
}

TEST(RtfReaderTest, StyleNumbersSelectTheLastStyleReadWithThem) {
  TRtfRead read("{\\rtf1 x}");
  TStyleList& styles = read.doc->Styles();
  ASSERT_GE(styles.Count(), 3);
  // Two styles share number 7, so \s7 must pick index 2, the later one; the unknown \s99 falls
  // back to style 0.
  styles[1].FileNumber = 7;
  styles[2].FileNumber = 7;
  const struct {
    std::string_view words;
    int32_t style;
  } cases[] = {{"\\s7", 2}, {"\\s99", 0}};
  for (const auto& c : cases) {
    TDocOpeningOptions options;
    const std::string rtf = "{\\rtf1" + std::string(c.words) + " x}";
    InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(rtf.data()), static_cast<int32_t>(rtf.size()));
    TDocLoadContext context(*read.doc, options);
    StartInputWindow(context);
    ASSERT_TRUE(ReadRtfFile(context));
    // The document already holds text from the first read, so the last paragraph is the one to
    // look at.
    EXPECT_EQ(GetParProp(read.doc->Par(read.doc->ParCount() - 1).Format(), ppStyle), c.style) << c.words;
  }
}

// The \par after W does not end the paragraph: both parts become one, with W between a start and
// an end token that carry the field's handle. The \sl-480 moves into the field and is absent from
// the paragraph's properties.
TEST(RtfReaderTest, ADropCapParagraphGoesOnInTheNextOne) {
  TRtfRead read("{\\rtf1\\pard\\sl-480\\dropcapt1\\dropcapli3\\dxfrtext72 W\\par\\pard ord\\par}");
  ASSERT_EQ(read.doc->RangeObjects().size(), 1u);
  const TField& dropCap = *read.doc->RangeObjects()[0];
  EXPECT_EQ(dropCap.Kind(), TFieldKind::DropCap);
  EXPECT_EQ(dropCap.dropCap.type, 1);
  EXPECT_EQ(dropCap.dropCap.lines, 3);
  EXPECT_EQ(dropCap.dropCap.distance, 72);
  EXPECT_EQ(dropCap.dropCap.lineHeight, -480);
  const std::string handle = std::to_string(dropCap.Handle());
  EXPECT_EQ(read.Dump(), "0|<28:" + handle + ">W<29:" + handle + ">ord<mark>\n0|\n");
}

TEST(RtfReaderTest, UnicodeAndItsFallback) {
  ExpectDumps({
      {"{\\rtf1\\uc1\\u8364?x}", "0|\\u8364x\n"},
      {"{\\rtf1\\uc0\\u8364?}", "0|\\u8364?\n"},
      {"{\\rtf1\\uc2\\u8364\\'80\\'80x}", "0|\\u8364x\n"},
      {"{\\rtf1{\\u8364}x}", "0|\\u8364x\n"},
      {"{\\rtf1\\u8364\\b ?}", "0|\\u8364\n"},  // a word in the fallback is passed, not done
      {"{\\rtf1\\u160?}", "0|<23:11>\n"},
      {"{\\rtf1\\u-4064?}", "0|\\u61472\n"},
  });
}

std::u16string TextOf(std::string_view rtf) {
  TRtfRead read(rtf);
  std::u16string text;
  read.doc->Par(0).BuildText(text);
  return text;
}

TEST(RtfReaderTest, CodePagesOfTheDocumentAndOfFonts) {
  const struct {
    std::string_view rtf;
    std::u16string_view text;
  } cases[] = {
      {"{\\rtf1\\ansi \\'e4\\'f6}", u"\u00e4\u00f6"},
      // A font without a character set of its own takes the document's code page.
      {"{\\rtf1\\ansi\\ansicpg1251 \\'e4}", u"\u0434"},
      {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0 Times New Roman;}}\\f0 \\'e4}", u"\u0434"},
      {"{\\rtf1\\ansi\\ansicpg1251{\\fonttbl{\\f0\\fcharset0 Times New Roman;}}\\f0 \\'e4}", u"\u00e4"},
      // Mac text goes through the Mac tables, Japanese through the Shift-JIS one.
      {"{\\rtf1\\mac \\'8a\\'d2}", u"\u00e4\u201c"},
      {"{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset78 Osaka;}}\\f0 \\'82\\'a0}", u"\u3042"},
      {"{\\rtf1\\mac{\\fonttbl{\\f0\\fcharset89 Geneva;}}\\f0 \\'80}", u"\u0410"},
      // A set beyond a byte is no set: the Mac writers' 256 reads through the document's table.
      {"{\\rtf1\\mac\\ansicpg10000{\\fonttbl{\\f4\\fnil\\fcharset256 Times;}}\\f4 caf\\'8e}", u"caf\u00e9"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0 \\'82\\'a0}", u"\u3042"},
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0 \\'83\\'5c}", u"\u30bd"},  // a trail byte of "\\"
      {"{\\rtf1{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0 a\x83\\b}", u"a\u30bdb"},  // raw, the same
      {"{\\rtf1{\\fonttbl\\f1\\fcharset204 Arial;\\f2\\fcharset2 Symbol;}\\f1\\'e4\\f2\\'e4\\u-3896?\\f7\\'e4}",
       u"\u0434\u00e4\u00c8\u0434"},  // an unknown number selects the first font read
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.rtf), c.text) << c.rtf;
  // A lead byte that ends the data is read alone.
  EXPECT_EQ(TextOf("{\\rtf1{\\fonttbl{\\f0\\fcharset128 Mincho;}}\\f0 a\x83").size(), 2u);
  TRtfRead japanese("{\\rtf1\\ansi\\ansicpg932{\\info{\\title \\'82\\'a0}}}");
  EXPECT_EQ(japanese.doc->properties.title, u"\u3042");
  TRtfRead unknown("{\\rtf1\\ansicpg777{\\info{\\title \\'e4}}}");
  EXPECT_EQ(unknown.doc->fileSettings.ansiCodePage, 1252);
  EXPECT_EQ(unknown.doc->properties.title, u"\u00e4");
}

TEST(RtfReaderTest, InfoTextsDatesAndOwnWords) {
  TRtfRead read(
      "{\\rtf1{\\info{\\title T\\'e4}{\\author A}{\\operator O}{\\doccomm C}"
      "{\\upr{\\keywords ansi}{\\*\\ud{\\keywords K\\u8364?}}}"
      "{\\creatim\\yr2024\\mo2\\dy29\\hr10\\min30}{\\revtim\\yr0}"
      "{\\*\\autosavedorigname /home/u/a.doc}{\\*\\autosavedorigfmt DOC}"
      "\\zoridavuro\\dskparnr3\\dskcharnr4\\wrttargtype2\\wrttarg500\\wrttargrelto20\\tblseltype2}"
      "\\viewscale150\\viewzk2\\deftab0 x}");
  EXPECT_EQ(read.Dump(), "0|x\n");
  const TDoc& doc = *read.doc;
  EXPECT_EQ(doc.properties.title, u"T\u00e4");
  EXPECT_EQ(doc.properties.author, u"A");
  EXPECT_EQ(doc.properties.comments, u"C");
  EXPECT_EQ(doc.properties.keywords, u"K\u20ac");
  EXPECT_EQ(doc.properties.autoProps.lastSavedBy, u"O");
  // The stored time is converted back to local time first, so the day is 29 in whatever zone the
  // test runs.
  EXPECT_EQ(DecodeDateTime(static_cast<TDateTime>(LocalDateTimeFromTimePoint(std::chrono::system_clock::from_time_t(doc.creationTime)))).day, 29);
  EXPECT_GT(doc.properties.autoProps.revisionTime, 40000);  // no valid date: now
  EXPECT_EQ(read.context->OrigName, u"/home/u/a.doc");
  EXPECT_EQ(read.context->OrigFormat, 1u);
  EXPECT_EQ(read.context->CaretPar, 3);
  EXPECT_EQ(read.context->CaretChar, 4);
  EXPECT_TRUE(doc.fileSettings.isZoridaVuro);
  EXPECT_EQ(doc.fileSettings.writingTarget.kind, 2);
  EXPECT_EQ(doc.fileSettings.writingTarget.amount, 500);
  EXPECT_EQ(doc.fileSettings.writingTarget.relativeTo, 20);
  EXPECT_EQ(doc.fileSettings.tableSelectionKind, 2);
  EXPECT_EQ(doc.fileSettings.zoom, 150);
  EXPECT_EQ(doc.fileSettings.zoomMode, 1);
  EXPECT_EQ(doc.defaultTabWidth, 720);

  TRtfRead unknownFormat("{\\rtf1{\\info{\\*\\autosavedorigfmt XYZ}\\dskparnr0}}");
  EXPECT_EQ(unknownFormat.context->OrigFormat, kNoOrigFormat);
  EXPECT_EQ(unknownFormat.context->CaretPar, 0);

  TRtfRead collapsed("{\\rtf1\\outlinelevel0\\collapsedh H\\par}");
  EXPECT_EQ(GetParProp(collapsed.doc->Par(0).Format(), ppCollapsed), 1);
  EXPECT_TRUE(collapsed.doc->Flags().Test(TDocFlag::HasCollapsedHeadings));
  testsupport::TScopedOptions settings(RtfReaderSettings());
  // With this setting the heading loads expanded, and the document's flag must stay clear as well.
  settings->collapsedHeadings = 1;
  TRtfRead notKept("{\\rtf1\\outlinelevel0\\collapsedh H\\par}");
  EXPECT_EQ(GetParProp(notKept.doc->Par(0).Format(), ppCollapsed), 0);
  EXPECT_FALSE(notKept.doc->Flags().Test(TDocFlag::HasCollapsedHeadings));
}

TEST(RtfReaderTest, ForItsPropertiesOnlyTheInformationIsRead) {
  for (std::string_view rtf : {"{\\rtf1{\\fonttbl{\\f0 Arial;}}{\\info{\\title T}}\\pard Body\\par}",
                               "{\\rtf1{\\info{\\title T}}}", "{\\rtf1 Body\\par{\\info{\\title T}}}"}) {
    std::vector<uint8_t> bytes(rtf.begin(), rtf.end());
    auto doc = CreateWindowlessDocument();
    // Must be set before the read. The reader then stops at the first body text, so a title behind
    // it stays empty.
    doc->Flags().Set(TDocFlag::PropertiesOnly);
    TDocOpeningOptions options;
    InitOpeningOptionsFromMemory(options, bytes.data(), static_cast<int32_t>(bytes.size()));
    TDocLoadContext context(*doc, options);
    StartInputWindow(context);
    EXPECT_TRUE(ReadRtfFile(context)) << rtf;
    EXPECT_EQ(DumpDocument(*doc), "0|\n") << rtf;
    // Without a body, find returns npos, which is not less than the position of info, so the title
    // T is expected.
    EXPECT_EQ(doc->properties.title, rtf.find("Body") < rtf.find("info") ? u"" : u"T") << rtf;
  }
}

TEST(RtfReaderTest, DeepNestingKeepsItsTextAndTheDocumentOpens) {
  const auto nested = [](int depth, std::string_view inner) {
    return "{\\rtf1 a" + std::string(static_cast<size_t>(depth), '{') + std::string(inner) +
           std::string(static_cast<size_t>(depth), '}') + "b}";
  };
  EXPECT_EQ(DumpOf(nested(100, "x")), "0|axb\n");
  // Past the cap the text stays; destinations there are still skipped as a whole.
  EXPECT_EQ(DumpOf(nested(600, "x")), "0|axb\n");
  // \par still works at this depth: the text after it starts a second paragraph, to which the b
  // behind all the closing braces is added.
  EXPECT_EQ(DumpOf(nested(3000, "x{y}{\\*\\z w}{\\fonttbl{\\f1 F;}}z\\par q")), "0|axyz<mark>\n0|qb\n");
  // None of these groups is closed, so the input ends with 200000 of them open and the read must
  // still succeed.
  TRtfRead open("{\\rtf1 a" + std::string(200000, '{'));
  EXPECT_TRUE(open.ok);
  EXPECT_EQ(open.Dump(), "0|a\n");
}

// Group openings other writers produce: the group's data must not become text.
TEST(RtfReaderTest, GroupOpeningsOfOtherWriters) {
  // After \bin4 and its space, four bytes are data whatever they are, and only the brace after
  // them closes the group. \bin99 claims more than is left and simply runs to the end. A star
  // without a word, as in {* c}, is ordinary text.
  ExpectDumps({
      // Binary data in a skipped group holds braces and backslashes.
      {"{\\rtf1 a{\\*\\unknown \\bin4 }{\\\\}b}", "0|ab\n"},
      {"{\\rtf1 a{\\*\\unknown \\bin0 }b}", "0|ab\n"},
      {"{\\rtf1 a{\\*\\unknown \\bin99 }", "0|a\n"},
      // A destination word after "{" and a line end.
      {"{\\rtf1{\r\n\\colortbl;\\red255\\green0\\blue0;}{\r\n\\*\r\n\\unknown x}a}", "0|a\n"},
      {"{\\rtf1{\r\n\\info{\\title T}}a}", "0|a\n"},
      // "{*\\word" without the backslash before the star.
      {"{\\rtf1 a{*\\xmlnstbl {\\xmlns1 http://example.com/}}b}", "0|ab\n"},
      {"{\\rtf1 a{*\\themedata 504b0304}b{* c}}", "0|ab* c\n"},
      // "\upr" in the text: the Unicode alternative's text, plain or in groups, and not the ANSI one.
      {"{\\rtf1 a{\\upr{G}{\\*\\ud{\\uc0\\u915}}}b}", "0|a\\u915b\n"},
      {"{\\rtf1 a{\\upr{[G]}{\\*\\ud [\\uc0\\u915]}}b}", "0|a[\\u915]b\n"},
      {"{\\rtf1 a{\\upr {G} {\\*\\ud{x}y}}b}", "0|axyb\n"},
  });
  // The dump would look the same if \info were skipped, so the title shows that it was read.
  TRtfRead info("{\\rtf1{\r\n\\info{\\title T}}a}");
  EXPECT_EQ(info.doc->properties.title, u"T");
}

// The cuts fall inside hex bytes, fallbacks, words and line ends, where the reader looks ahead.
// Just the success of the read is checked, since the text differs with each cut.
TEST(RtfReaderTest, InputCutAnywhereIsReadWithinItsBounds) {
  const std::string rtf =
      "{\\rtf1{\\fonttbl{\\f0\\fcharset0 Arial;}}{\\info{\\title t\\'e4}}\\uc2 a\\u8364\\'80\\'80 b\\'e4\\'f6\r\n"
      "\\li-720 c\\\r\n{\\*\\x y}\\upr{a}{\\*\\ud{\\title z}}}";
  for (size_t length = 0; length <= rtf.size(); ++length) {
    TRtfRead read(std::string_view(rtf).substr(0, length));
    EXPECT_TRUE(read.ok) << length;
  }
}

// The values are the limits of a 32-bit integer, a number beyond them and a sign without digits.
// The lower limit matters where a word negates its value, as \dn does, because its negative does
// not fit.
TEST(RtfReaderTest, ExtremeParametersAreReadWithoutOverflow) {
  for (const char* word : {"expnd", "expndtw", "hyphpar", "u", "uc", "fs", "up", "dn", "li", "sl", "slmult", "lang", "cf",
                           "f", "tx", "brdrw", "yr", "dskparnr", "viewscale", "deftab", "dropcapli", "ansicpg"}) {
    for (const char* value : {"2147483647", "-2147483648", "99999999999999999999", "-"}) {
      const std::string rtf = std::string("{\\rtf1 {\\creatim\\") + word + value + "}\\" + word + value + " x\\par}";
      TRtfRead read(rtf);
      EXPECT_TRUE(read.ok) << rtf;
    }
  }
}

// ---- The input window over a file.

class RtfFileWindowTest : public ::testing::Test {
 protected:
  // Each call overwrites the same file, so an earlier TFileRead must not read on after it.
  std::filesystem::path Write(const std::string& bytes) {
    const std::filesystem::path path = std::filesystem::path(::testing::TempDir()) / "rtf_window_test.rtf";
    std::ofstream(path, std::ios::binary) << bytes;
    return path;
  }

  // Does for a file what TRtfRead does for memory. File and FileSize must be set before
  // StartInputWindow, which fills the first window from them.
  struct TFileRead {
    explicit TFileRead(const std::filesystem::path& path)
        : file(platform::TFileHandle::Open(path, platform::TFileAccess::Read)), doc(CreateWindowlessDocument()) {
      options.fileName = path;
      context = std::make_unique<TDocLoadContext>(*doc, options);
      context->File = &file;
      context->FileSize = static_cast<int64_t>(file.Size());
      context->OpenedPath = path;
      StartInputWindow(*context);
    }
    size_t Available() const { return static_cast<size_t>(context->WindowEnd - context->ReadPos); }

    platform::TFileHandle file;
    std::unique_ptr<TDoc> doc;
    TDocOpeningOptions options;
    std::unique_ptr<TDocLoadContext> context;
  };
};

TEST_F(RtfFileWindowTest, RefillsReadAtMostTheRoomLeft) {
  TFileRead read(Write(std::string(65569, 'x')));
  EXPECT_EQ(read.Available(), 65536u);
  EXPECT_FALSE(read.context->AtEnd);
  read.context->ReadPos = read.context->WindowEnd - 10;
  RefillInputWindow(*read.context);
  // The 10 unread bytes are kept and the last 65569 - 65536 = 33 are added. ConsumedBefore counts
  // the bytes dropped from the front: 65536 - 10 = 65526.
  EXPECT_EQ(read.Available(), 43u);
  EXPECT_TRUE(read.context->AtEnd);
  EXPECT_EQ(read.context->ConsumedBefore, 65526);

  // A leftover far beyond the usual 32 bytes still fits the buffer.
  TFileRead big(Write(std::string(300000, 'y')));
  big.context->ReadPos = big.context->WindowEnd - 5000;
  RefillInputWindow(*big.context);
  // The 5000 kept bytes take up room, so the refill reads only enough to fill the buffer exactly.
  EXPECT_EQ(big.Available(), kInputBufferSize);
  EXPECT_EQ(big.context->ConsumedBefore, 65536 - 5000);
  EXPECT_FALSE(big.context->AtEnd);
}

TEST_F(RtfFileWindowTest, AFileLoadsAsFromMemoryWhateverFallsOnTheWindowBoundary) {
  const std::string unit = "a\\'e4\\'f6\\u8364\\'80\r\n\\u945?{\\b b}\\\r\nc{\\f1 \x83\\\x82\xa0}";
  for (size_t pad = 0; pad < unit.size(); ++pad) {
    // The padding is a skipped group, so that the dumps stay short.
    std::string rtf = "{\\rtf1\\uc1{\\fonttbl{\\f0\\fcharset0 Arial;}{\\f1\\fcharset128 Mincho;}}{\\*\\pad " + std::string(65536 - 80 + pad, 'p') + "}";
    while (rtf.size() < 65536 + 2 * unit.size()) rtf += unit;
    rtf += "}";
    TFileRead read(Write(rtf));
    ASSERT_TRUE(ReadRtfFile(*read.context));
    // The same bytes read from one memory block give the expected dump, so no expected text is
    // written out here.
    EXPECT_EQ(DumpDocument(*read.doc), DumpOf(rtf)) << pad;
  }
}

TEST_F(RtfFileWindowTest, AFailedReadIsReportedWithTheFileName) {
  // More than the 65536 bytes of the first window, so 4464 are still to be read.
  TFileRead read(Write(std::string(70000, 'x')));
  read.context->FileSize = 70000;
  platform::TFileHandle other;  // never opened: every read fails
  read.context->File = &other;
  // Nothing is left unread, so the refill has to go to the file and meets the unopened handle.
  read.context->ReadPos = read.context->WindowEnd;
  EXPECT_THROW(RefillInputWindow(*read.context), EFileMessage);
}

}  // namespace
