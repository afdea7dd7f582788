// Documents built from clipboard HTML: paragraphs, lists, tables, links, rules and pictures, as
// a paste loads them (format 0xF000 from memory), and damaged input that must still give its text.

#include <gtest/gtest.h>

#include <array>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/ParContent.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "formats/html/HtmlReader.h"
#include "platform/Bitmap.h"
#include "platform/PngCodec.h"
#include "platform/Utf.h"
#include "tests/support/InstalledLoader.h"
#include "tests/support/ScopedOptions.h"

namespace {

// A picture of that size.
std::string Png(int width, int height) {
  // Real encoded bytes are needed because the reader takes the picture's natural size from them.
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(width, height, platform::TPixelFormat::Bits24));
  bitmap.Fill(0x336699);
  const std::vector<uint8_t> bytes = platform::EncodePng(bitmap);
  return std::string(bytes.begin(), bytes.end());
}

std::string Base64(const std::string& bytes) {
  static constexpr char kDigits[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    const size_t count = std::min<size_t>(3, bytes.size() - i);
    uint32_t group = 0;
    // Missing bytes count as zero so that the group has 24 bits in any case. The cast to uint8_t
    // matters where char is signed: a byte above 7F would otherwise set the bits above it.
    for (size_t k = 0; k < 3; ++k) group = group << 8 | (k < count ? static_cast<uint8_t>(bytes[i + k]) : 0u);
    // A group of count bytes fills count + 1 digits and the rest is padding. The single byte "A"
    // (0x41) gives the group 0x410000 and so "QQ==".
    for (size_t k = 0; k < 4; ++k) out += k <= count ? kDigits[(group >> (18 - 6 * k)) & 63] : '=';
  }
  return out;
}

// The page behind the shortest header that names it.
std::string ClipboardHtml(const std::string& page, const std::string& sourceUrl = {}) {
  // The ten zeros hold the place of the offset. Its width is fixed, so filling it in later does
  // not move the page.
  std::string header = "Version:0.9\r\nStartHTML:0000000000\r\n";
  // This line has to be added before the size is taken, since the page starts after it.
  if (!sourceUrl.empty()) header += "SourceURL:" + sourceUrl + "\r\n";
  const std::string offset = std::to_string(header.size());
  // The digits start at 23, after the 13 bytes of the version line and the 10 of "StartHTML:". The
  // number is set flush right: without a source address the header has 35 bytes, and "35" goes to
  // position 31.
  header.replace(23 + 10 - offset.size(), offset.size(), offset);
  return header + page;
}

// Keeps the document together with the result of loading it, so a test can look at what arrived
// even when a load reports failure.
struct TLoaded {
  std::unique_ptr<TDoc> doc = CreateWindowlessDocument();
  bool ok = false;
};

TLoaded Load(const std::string& data) {
  testsupport::TInstalledLoader loader;
  TLoaded loaded;
  TDocOpeningOptions options;
  // The data is passed as pointer and size without a copy made here. The caller's string outlives
  // this function, and with it the call to Load.
  InitOpeningOptionsFromMemory(options, reinterpret_cast<const uint8_t*>(data.data()), static_cast<int32_t>(data.size()));
  options.format = TDocFormat::Html;
  loaded.ok = loaded.doc->Load(options);
  return loaded;
}

// One line per main-text paragraph: "L<list>.<level> " for list paragraphs, "T " in tables, then
// the text with ¶ for the paragraph mark, | a cell end, # a row end, / a line break, @ a picture.
std::string Dump(TDoc& doc) {
  std::string out;
  // Lists are renumbered in the order in which they first appear, so the expected dumps do not
  // depend on the values the document gives them.
  std::vector<int32_t> lists;
  for (int32_t i = 0; i < doc.StoryParCount(TStory::Main); ++i) {
    TPar& par = doc.Par(i);
    const int32_t list = GetParProp(par.Format(), ppList);
    // Both 0 and an unset property mean that the paragraph is in no list.
    if (list != 0 && list != kUnsetProp) {
      auto it = std::find(lists.begin(), lists.end(), list);
      // Inserting may move the vector's storage, so the iterator that insert returns is the one
      // used below.
      if (it == lists.end()) it = lists.insert(lists.end(), list);
      out += "L" + std::to_string(it - lists.begin()) + "." + std::to_string(GetParProp(par.Format(), ppListLevel)) + " ";
    }
    if (GetParProp(par.Format(), ppInTable) == 1) out += "T ";
    std::u16string text;
    par.BuildText(text);
    for (char16_t c : text) {
      // BuildText gives the marks in the content as control characters, which are turned into
      // visible signs here.
      switch (c) {
        case 2: out += "\xC2\xB6"; break;
        case 4: out += "|"; break;
        case 5: out += "#"; break;
        case 7: out += "/"; break;
        case 10: out += "@"; break;
        default: out += platform::Utf16ToUtf8(std::u16string(1, c));
      }
    }
    out += "\n";
  }
  return out;
}

std::string DumpPage(const std::string& page) {
  // The header is put in front for the caller, so the pages in the tables below are bare markup.
  TLoaded loaded = Load(ClipboardHtml(page));
  EXPECT_TRUE(loaded.ok) << page;
  return Dump(*loaded.doc);
}

std::vector<TTableRow*> Rows(TDoc& doc) {
  std::vector<TTableRow*> rows;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    // The row belongs to the token that ends it. Looking for that token gives each row once, in
    // document order, however many cells and paragraphs it has.
    for (const TContentItem& item : TContentWalker(doc.Par(i).Content().Data(), doc.Par(i).Content().Length()))
      if (item.isToken && item.token.tag == ttRowEnd) rows.push_back(TableRowHandles().Lookup(static_cast<THandle>(item.token.value)));
  }
  return rows;
}

std::vector<TField*> Fields(TDoc& doc) {
  std::vector<TField*> fields;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    // Counts the start tokens alone, so a field with start and end appears once, in the order in
    // which the fields open.
    for (const TContentItem& item : TContentWalker(doc.Par(i).Content().Data(), doc.Par(i).Content().Length()))
      if (item.isToken && item.token.tag == ttFieldStart) fields.push_back(FieldHandles().Lookup(static_cast<THandle>(item.token.value)));
  }
  return fields;
}

std::vector<TShape*> Shapes(TDoc& doc) {
  std::vector<TShape*> shapes;
  for (int32_t i = 0; i < doc.ParCount(); ++i) {
    // Pictures and horizontal rules are both shapes, so both turn up here.
    for (const TContentItem& item : TContentWalker(doc.Par(i).Content().Data(), doc.Par(i).Content().Length()))
      if (item.isToken && item.token.tag == ttShape) shapes.push_back(ShapeHandles().Lookup(static_cast<THandle>(item.token.value)));
  }
  return shapes;
}

TEST(HtmlReader, Paragraphs) {
  struct Case {
    const char* name;
    std::string page;
    std::string dump;
  };
  // Inside a list item a new p becomes a line break, because a second paragraph would get a number
  // of its own. The inner ul is a list of its own that starts at level 1, hence L1.1 after L0.0.
  // Nested quotations use the same straight quote, and an empty page leaves the one empty
  // paragraph a document has.
  const Case cases[] = {
      {"text after a div starts a paragraph", "<div>a</div>b", "a\xC2\xB6\nb\xC2\xB6\n"},
      {"inline text stays one paragraph", "a <b>b</b> c", "a b c\xC2\xB6\n"},
      {"br is a line break", "a<br>b", "a/b\xC2\xB6\n"},
      {"pre keeps its lines", "<pre>a\r\nb</pre>", "a\xC2\xB6\nb\xC2\xB6\n"},
      {"a p inside an li continues after a line break", "<ul><li>a<p>b</p></li></ul>", "L0.0 a/b\xC2\xB6\n"},
      {"items without end tags", "<ol><li>a<li>b</ol>", "L0.0 a\xC2\xB6\nL0.0 b\xC2\xB6\n"},
      {"a ul inside an ol item is a second list at level 1", "<ol><li>a<ul><li>b</ul></ol>",
       "L0.0 a\xC2\xB6\nL1.1 b\xC2\xB6\n"},
      {"li outside a list is a plain block", "<li>a</li>", "a\xC2\xB6\n"},
      {"quotes", "<q>a<q>b</q></q>", "\"a\"b\"\"\xC2\xB6\n"},
      {"no header adds nothing", "", "\xC2\xB6\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(DumpPage(c.page), c.dump) << c.name;

  // Data without the clipboard header loads without an error but adds nothing, not even its text.
  TLoaded headerless = Load("<p>no header</p>");
  EXPECT_TRUE(headerless.ok);
  EXPECT_EQ(Dump(*headerless.doc), "\xC2\xB6\n");
}

TEST(HtmlReader, ListLevels) {
  // Each list element makes a list of its own, so there are three. The inner ul has its format at
  // level 1 of the second list and not at level 0.
  TLoaded loaded = Load(ClipboardHtml("<ol><li>a<ul><li>b</ul></ol><ul style=\"list-style-type:square\"><li>c</ul>"));
  ASSERT_TRUE(loaded.ok);
  auto& lists = loaded.doc->AutoLists();
  ASSERT_EQ(lists.size(), 3u);
  EXPECT_EQ(lists[0]->levels[0].numberFormat, kListFormatDecimal);
  // The length is given because the text begins with a zero character. Built from the bare
  // literal, the string would end there and be empty.
  EXPECT_EQ(lists[0]->levels[0].numberText, std::u16string(u"\0.", 2));
  EXPECT_EQ(lists[1]->levels[1].numberFormat, kListFormatBullet);
  EXPECT_EQ(lists[1]->levels[1].numberText, u"\u00B0");
  EXPECT_EQ(GetParProp(lists[1]->levels[1].parFormat, ppLeftIndent), 1080);
  EXPECT_EQ(GetParProp(lists[1]->levels[1].parFormat, ppFirstIndent), -360);
  // The style attribute of the ul selects the square bullet in place of the default one.
  EXPECT_EQ(lists[2]->levels[0].numberText, u"\u00A7");
}

TEST(HtmlReader, Tables) {
  struct Case {
    const char* name;
    std::string page;
    std::string dump;
  };
  // The last paragraph of a cell has the cell end in place of its mark, and each row closes with a
  // paragraph of its own. In a nested table x keeps its paragraph mark while y takes the end of
  // the outer cell. The empty paragraph between two tables keeps their rows from running together,
  // and a rowspan leaves an empty cell in the row below.
  const Case cases[] = {
      {"two cells", "<table><tr><td>a<td>b</table>", "T a|\nT b|\nT #\n"},
      {"a nested table's cells become paragraphs", "<table><tr><td><table><tr><td>x<td>y</table></td><td>b</table>",
       "T x\xC2\xB6\nT y|\nT b|\nT #\n"},
      {"two tables stay apart", "<table><tr><td>a</table><table><tr><td>b</table>", "T a|\nT #\n\xC2\xB6\nT b|\nT #\n"},
      {"rowspans add continuation cells", "<table><tr><td rowspan=2>a<td>b<tr><td>c</table>",
       "T a|\nT b|\nT #\nT |\nT c|\nT #\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(DumpPage(c.page), c.dump) << c.name;
}

TEST(HtmlReader, ColumnWidths) {
  TLoaded loaded = Load(ClipboardHtml(
      "<table><tr><td width=100>a<td style=\"width:200px\">b</td><td>c</td>"
      "<tr><td>d<td>e<td>f</table>"));
  ASSERT_TRUE(loaded.ok);
  const std::vector<TTableRow*> rows = Rows(*loaded.doc);
  ASSERT_EQ(rows.size(), 2u);
  // The second row gives no widths of its own and must still get the boundaries of the first. They
  // add up in twips: 100 pixels are 1500, 200 more reach 4500, and the third column goes on to
  // 12240.
  for (TTableRow* row : rows) {
    ASSERT_EQ(row->format.cellCount, 3);
    EXPECT_EQ(row->format.cells[0].rightBoundary, 1500);
    EXPECT_EQ(row->format.cells[1].rightBoundary, 4500);
    EXPECT_EQ(row->format.cells[2].rightBoundary, 12240);  // the rest of the text area
  }
}

// A table's border attribute frames every cell with a thin line unless the cell says otherwise.
TEST(HtmlReader, TableBorderAttributeFramesTheCells) {
  struct Case {
    const char* page;
    std::array<uint8_t, 4> styles;  // left, top, right, bottom of the first cell
  };
  constexpr uint8_t kNone = kBorderStyleNone;
  constexpr uint8_t kLine = kBorderStyleSingle;
  // The attribute without a value counts as a border, and 0 as none. Its number does not change
  // the thickness, so border=2 gives the same line as border=1.
  const Case cases[] = {
      {"<table border=\"1\"><tr><td>a<td>b</table>", {kLine, kLine, kLine, kLine}},
      {"<table border><tr><td>a<td>b</table>", {kLine, kLine, kLine, kLine}},
      {"<table border=\"0\"><tr><td>a<td>b</table>", {kNone, kNone, kNone, kNone}},
      {"<table><tr><td>a<td>b</table>", {kNone, kNone, kNone, kNone}},
      {"<table border=2><tr><td style=\"border-top:none\">a<td>b</table>", {kLine, kNone, kLine, kLine}},
  };
  for (const Case& c : cases) {
    TLoaded loaded = Load(ClipboardHtml(c.page));
    ASSERT_TRUE(loaded.ok) << c.page;
    const std::vector<TTableRow*> rows = Rows(*loaded.doc);
    ASSERT_EQ(rows.size(), 1u) << c.page;
    for (size_t cell = 0; cell < 2; ++cell) {
      const TCellFormat& format = rows[0]->format.cells[cell];
      for (size_t side = 0; side < 4; ++side) {
        // Just the first cell has a style of its own. The second is compared with the first one's
        // left side, which no case overrides and which therefore shows the table's own border.
        const uint8_t expected = cell == 0 ? c.styles[side] : c.styles[0];
        EXPECT_EQ(format.borders[side].border.style, expected) << c.page << " cell " << cell << " side " << side;
        // 15 twips are one pixel.
        if (expected == kLine) EXPECT_EQ(format.borders[side].border.width, 15) << c.page;
      }
    }
  }
}

TEST(HtmlReader, ColumnWidthsKeepAMinimum) {
  TLoaded loaded = Load(ClipboardHtml("<table style=\"width:100px\"><tr><td width=100>a<td>b</table>"));
  ASSERT_TRUE(loaded.ok);
  const std::vector<TTableRow*> rows = Rows(*loaded.doc);
  ASSERT_EQ(rows.size(), 1u);
  // The first column uses up the table's 100 pixels, 1500 twips. The second still gets its minimum
  // of 180, so the row ends at 1680 and is wider than the table asked for.
  EXPECT_EQ(rows[0]->format.cells[1].rightBoundary, 1500 + 180);
}

TEST(HtmlReader, A64thCellStartsARow) {
  std::string page = "<table><tr>";
  // One cell more than a row can hold: the 64th is not dropped but opens a second row.
  for (int i = 0; i < 64; ++i) page += "<td>x</td>";
  page += "</table>";
  TLoaded loaded = Load(ClipboardHtml(page));
  ASSERT_TRUE(loaded.ok);
  const std::vector<TTableRow*> rows = Rows(*loaded.doc);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0]->format.cellCount, 63);
  EXPECT_EQ(rows[1]->format.cellCount, 1);
}

TEST(HtmlReader, LinksAndBookmarks) {
  TLoaded loaded = Load(ClipboardHtml("<p id=top><a href=\"http://x.org/#here\" title=tip></a> <a href=\"#top\">b</a></p>"));
  ASSERT_TRUE(loaded.ok);
  // The link without text leaves no character behind, and the blank between the two links remains.
  EXPECT_EQ(Dump(*loaded.doc), " b\xC2\xB6\n");
  const std::vector<TField*> fields = Fields(*loaded.doc);
  // The id comes first, as a bookmark, because the paragraph opens before its links. The two links
  // follow in page order, the empty one included.
  ASSERT_EQ(fields.size(), 3u);
  EXPECT_EQ(fields[0]->Kind(), TFieldKind::Bookmark);
  EXPECT_EQ(fields[0]->text, u"top");
  // Address and anchor are looked for separately, so the test does not depend on how the field
  // text joins them.
  EXPECT_NE(fields[1]->text.find(u"http://x.org/"), std::u16string::npos);
  EXPECT_NE(fields[1]->text.find(u"here"), std::u16string::npos);
  EXPECT_NE(fields[2]->text.find(u"top"), std::u16string::npos);
}

TEST(HtmlReader, HorizontalRules) {
  struct Case {
    const char* name;
    std::string page;
    int32_t percent;
    int32_t align;
  };
  // The width is in tenths of a percent, and alignment 0 is left, 1 centred. A width given as a
  // length leaves the percentage at 0, and the value LEFT is accepted in capitals.
  const Case cases[] = {
      {"default", "<hr>", 1000, 1},
      {"half the width", "<hr style=\"width:50%\">", 500, 1},
      {"left", "<hr align=LEFT>", 1000, 0},
      {"a length", "<hr width=\"96px\">", 0, 1},
  };
  for (const Case& c : cases) {
    TLoaded loaded = Load(ClipboardHtml(c.page));
    ASSERT_TRUE(loaded.ok) << c.name;
    const std::vector<TShape*> shapes = Shapes(*loaded.doc);
    ASSERT_EQ(shapes.size(), 1u) << c.name;
    EXPECT_TRUE(shapes[0]->IsHorizontalRule()) << c.name;
    EXPECT_EQ(shapes[0]->Props().GetProp(kShapePropPctHR), c.percent) << c.name;
    EXPECT_EQ(shapes[0]->Props().GetProp(kShapePropAlignHR), c.align) << c.name;
  }
}

TEST(HtmlReader, Pictures) {
  std::string png = Png(4, 2);
  std::string base64 = Base64(png);
  const std::filesystem::path file = std::filesystem::temp_directory_path() / "corvanta-html-reader-test.png";
  { std::ofstream(file, std::ios::binary) << png; }
  int downloads = 0;
  // Stands in for the network: it counts the calls and writes the picture where the reader asks
  // for it. It holds references to local variables, so it has to be removed again before the test
  // ends.
  SetHtmlPictureDownload([&](const std::string&, const std::filesystem::path& target) {
    ++downloads;
    std::ofstream(target, std::ios::binary) << png;
    return true;
  });
  struct Case {
    const char* name;
    std::string page;
    bool downloadOn;
    size_t pictures;
    int downloads;
  };
  // A picture that cannot be used is left out while the page itself still loads. The last case has
  // downloading switched on to show that the scheme alone rules the address out.
  const Case cases[] = {
      {"data address", "<img src=\"data:image/png;base64," + base64 + "\">", false, 1, 0},
      {"data without base64", "<img src=\"data:image/png," + png.substr(0, 4) + "\">", false, 0, 0},
      {"damaged data", "<img src=\"data:image/png;base64,iVBORw0KGgoAAAAA\">x", false, 0, 0},
      {"local file", "<img src=\"file://" + file.string() + "\">", false, 1, 0},
      {"localhost", "<img src=\"file://localhost" + file.string() + "\">", false, 1, 0},
      {"another host is no local file", "<img src=\"file://elsewhere" + file.string() + "\">", false, 0, 0},
      {"web picture not wanted", "<img src=\"http://x.org/a.png\">", false, 0, 0},
      {"web picture wanted", "<img src=\"https://x.org/a.png\">", true, 1, 1},
      {"other schemes never", "<img src=\"ftp://x.org/a.png\">", true, 0, 0},
  };
  for (const Case& c : cases) {
    // Puts the options back at the end of each round, so the flag set for one case does not reach
    // the next or another test.
    testsupport::TScopedOptions options(LoadSaveOptions());
    // Bit 0x200 is the switch for fetching pictures from the web. It is set or cleared explicitly,
    // so the result does not depend on the options the test starts with.
    LoadSaveOptions().flags = c.downloadOn ? LoadSaveOptions().flags | 0x200 : LoadSaveOptions().flags & ~0x200u;
    downloads = 0;
    TLoaded loaded = Load(ClipboardHtml(c.page));
    ASSERT_TRUE(loaded.ok) << c.name;
    EXPECT_EQ(Shapes(*loaded.doc).size(), c.pictures) << c.name;
    // The count tells a picture that was not asked for from one that was fetched and then dropped.
    EXPECT_EQ(downloads, c.downloads) << c.name;
  }
  SetHtmlPictureDownload({});
  std::filesystem::remove(file);
}

TEST(HtmlReader, PictureSizes) {
  // The scales below are percentages of this natural size, 100 by 50 pixels.
  const std::string png = Png(100, 50);
  const std::string source = "data:image/png;base64," + Base64(png);
  struct Case {
    const char* style;
    int32_t scaleX;
    int32_t scaleY;
  };
  // With a width alone, or a height of auto, the other direction follows in proportion, so 200
  // pixels give 200 both ways. With both given each stands for itself: 50 of 100 is 50 and 100 of
  // 50 is 200.
  const Case cases[] = {
      {"", 100, 100},
      {"width:200px", 200, 200},
      {"width:200px;height:auto", 200, 200},
      {"width:50px;height:100px", 50, 200},
  };
  for (const Case& c : cases) {
    TLoaded loaded = Load(ClipboardHtml("<img style=\"" + std::string(c.style) + "\" src=\"" + source + "\">"));
    const std::vector<TShape*> shapes = Shapes(*loaded.doc);
    ASSERT_EQ(shapes.size(), 1u) << c.style;
    EXPECT_EQ(shapes[0]->Props().scaleX, c.scaleX) << c.style;
    EXPECT_EQ(shapes[0]->Props().scaleY, c.scaleY) << c.style;
  }
}

// Hostile or broken pages: the text arrives and nothing reads out of bounds.
TEST(HtmlReader, DamagedInput) {
  struct Case {
    const char* name;
    std::string page;
    std::string text;
  };
  std::string deep;
  // Block and inline elements alternate, so both kinds of nesting are driven far past the parser's
  // depth limit.
  for (int i = 0; i < 100000; ++i) deep += i % 2 ? "<span>" : "<div>";
  const Case cases[] = {
      {"nested 100000 deep", deep + "deep", "deep"},
      {"unterminated tag", "a<p b=\"c", "a"},
      {"unterminated comment", "a<!--b", "a"},
      {"unterminated entity", "a&#x41", "a&#x41"},
      {"lead byte at the end", "a\xE2", "a\xEF\xBF\xBD"},
      {"table parts alone", "<td>a</td><tr>b</tr>", "a"},
  };
  for (const Case& c : cases) {
    const std::string dump = DumpPage(c.page);
    // Looks for the text anywhere in the dump, because the paragraphs and marks around it are left
    // open for damaged pages. Of the loose table parts just the cell's "a" is required.
    EXPECT_NE(dump.find(c.text), std::string::npos) << c.name << ": " << dump;
  }
}

}  // namespace
