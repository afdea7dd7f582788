// Documents written as web pages: the page frame, paragraphs and runs, links, bookmarks, notes,
// tables, texts that try to break out of their attribute, what the document keeps after an
// export, and what other HTML programs make of the page.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/FontManager.h"
#include "base/Memory.h"
#include "base/TabTable.h"
#include "document/layout/ParLines.h"
#include "document/model/AutoList.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "formats/WriterFrame.h"
#include "formats/html/HtmlParagraphs.h"
#include "formats/html/HtmlWriter.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/PeerPrograms.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/TestSupport.h"

namespace {

// Saves through the general document writer into memory, so the tests see the whole page as it
// would be stored. The check is an EXPECT because a fatal assertion cannot be used in a function
// that returns a value. The bytes are copied with their explicit length, so the text outlives the
// target.
std::string WritePage(TDoc& doc) {
  TMemory target;
  TDocSavingOptions options;
  options.format = TDocFormat::Html;
  options.flags = sfHtml;
  options.target = &target;
  EXPECT_TRUE(WriteDocument(doc, options).Ok());
  return std::string(reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length()));
}

// Only for pages whose body tag has no attributes: the 8 skipped characters are <body> and its
// line end. A page with a background colour has to be cut by other means.
std::string Body(const std::string& page) {
  const size_t start = page.find("<body>\r\n") + 8;
  return page.substr(start, page.find("</body>") - start);
}

// A document whose every text tries to end its attribute or add an element.
std::unique_ptr<TDoc> HostileDocument() {
  // The fields are released to plain pointers because each is needed twice: its handle marks the
  // start and end in the content, and the pointer goes into the field list at the end of
  // FillParagraphs.
  auto doc = CreateWindowlessDocument();
  TField* script = CreateField(kFieldTypeHyperlink).release();
  script->text = u"HYPERLINK \"javascript:alert(1)\"";
  TField* tip = CreateField(kFieldTypeHyperlink).release();
  // The backslashes keep the inner quotes part of the field's arguments. Without them the field
  // code itself would end the address early, and the writer would never meet a quote inside it.
  tip->text = u"HYPERLINK \"http://x.org/a\\\"onmouseover=\\\"alert(1)\" \\o \"t\\\"><script>alert(2)</script>\"";
  TField* data = CreateField(kFieldTypeHyperlink).release();
  // The leading blank and the capital letter make sure that the scheme is recognised by more than
  // an exact comparison with "data:".
  data->text = u"HYPERLINK \" Data:text/html,<script>alert(3)</script>\"";
  TField* bookmark = CreateFieldOfKind(TFieldKind::Bookmark).release();
  bookmark->text = u"b\"><script>alert(4)</script>";
  // A font name reaches the page by way of a character property, so the name is registered first
  // and the content carries only its handle.
  const THandle font = FontManager().FindOrAddFont(u"F\"><script>alert(5)</script>", 0).Handle;
  FillParagraphs(*doc,
                 {{TContentBuilder().Start(script->Handle()).Text(u"run").End(script->Handle()).Mark()},
                  {TContentBuilder().Start(tip->Handle()).Text(u"tip").End(tip->Handle()).Mark()},
                  {TContentBuilder().Start(data->Handle()).Text(u"data").End(data->Handle()).Mark()},
                  {TContentBuilder().Start(bookmark->Handle()).Text(u"mark").End(bookmark->Handle()).Mark()},
                  {TContentBuilder().Token(cpFont, static_cast<int32_t>(font)).Text(u"face").Mark()}},
                 {script, tip, data, bookmark});
  // The title ends up as the text of an element, the author inside a quoted attribute, so the two
  // texts try different ways out.
  doc->properties.title = u"</title><script>alert(6)</script>";
  doc->properties.author = u"\"><script>alert(7)</script>";
  doc->properties.keywords = u"k\" onload=\"alert(8)";
  return doc;
}

TEST(HtmlWriter, PageFrame) {
  auto doc = CreateWindowlessDocument();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"One").Mark()}});
  doc->properties.title = u"A < B";
  doc->properties.author = u"Ann \"Q\" Lee";
  const std::string page = WritePage(*doc);
  // The expected start stops in the middle of the Generator text, so whatever follows the comma is
  // left open.
  EXPECT_TRUE(
      page.starts_with("<!DOCTYPE html>\r\n<html>\r\n<head>\r\n"
                       "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=utf-8\">\r\n"
                       "<meta name=Generator content=\"Corvanta Word Zozavadiz 4.4.0.0, "))
      << page;
  // In the title the less-than sign must be escaped, in the attribute the quote as well, as it
  // would otherwise end the content value after "Ann ".
  EXPECT_NE(page.find("<title>A &lt; B</title>\r\n<meta name=\"Author\" content=\"Ann &quot;Q&quot; Lee\">\r\n"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<style>p{"), std::string::npos) << page;
  // Plain text in the page's default format must come out as a bare paragraph with no span or
  // style. The page ends right after the closing html tag, without a line end.
  EXPECT_TRUE(page.ends_with("<body>\r\n<p>One</p>\r\n</body>\r\n</html>")) << page;
}

TEST(HtmlWriter, ParagraphsAndRuns) {
  struct Case {
    const char* name;
    TContentBuilder content;
    const char* body;
  };
  // HTML collapses runs of blanks and gives an empty paragraph no height, hence the non-breaking
  // spaces. Leading blanks are written as entities; in a pair within the text the first becomes
  // U+00A0, seen here as its UTF-8 bytes, and the second stays an ordinary blank. A break just
  // before the paragraph mark needs a blank after it, or the last line would not show.
  const Case cases[] = {
      {"blanks", TContentBuilder().Text(u"   a  b <c> \"d\"").Mark(),
       "<p>&nbsp;&nbsp;&nbsp;a\xC2\xA0 b &lt;c&gt; \"d\"</p>\r\n"},
      {"empty paragraph", TContentBuilder().Mark(), "<p>&nbsp;</p>\r\n"},
      {"line break before the mark", TContentBuilder().Text(u"a").Token(ttSpecialChar, scLineBreak).Mark(),
       "<p>a<br>&nbsp;</p>\r\n"},
      {"bold run", TContentBuilder().Text(u"a").Token(cpBold, 1).Text(u"b").Token(cpBold, 0).Text(u"c").Mark(),
       "<p>a<b>b</b>c</p>\r\n"},
      {"special characters",
       TContentBuilder()
           .Token(ttSpecialChar, scNonBreakingSpace)
           .Token(ttSpecialChar, scOptionalHyphen)
           .Token(ttSpecialChar, scTab)
           .Mark(),
       "<p>&nbsp;&shy;&nbsp;</p>\r\n"},
  };
  for (const Case& c : cases) {
    auto doc = CreateWindowlessDocument();
    // A first paragraph of plain text makes plain text the page's default.
    FillParagraphs(*doc, {{TContentBuilder().Text(u"plain text wins").Mark()}, {c.content}});
    const std::string body = Body(WritePage(*doc));
    // The first line end closes the default-setting paragraph, so the comparison starts behind it
    // and covers everything up to the end of the body.
    EXPECT_EQ(body.substr(body.find("\r\n") + 2), c.body) << c.name;
  }
}

// A list label is written as text before the paragraph's own, in the label's format (that of
// the item's first character) and with the paragraph's format back after it; a drop cap floats
// left of the text by its distance, without the lowering it has in the editor.
TEST(HtmlWriter, ListLabelsAndDropCaps) {
  auto doc = CreateWindowlessDocument();
  doc->AutoLists().push_back(CreateAutoList());
  // The pointer is taken from the list's owner in the document, so it is valid only as long as the
  // document keeps the list.
  TAutoList* list = doc->AutoLists().back().get();
  // The characters with the values 0 and 1 stand for the number of that level, so the labels
  // become "1." and "(1)". The string is built from a character list because a plain literal would
  // end at the zero character.
  list->levels[0].numberText = std::u16string{u'\0', u'.'};
  list->levels[1].numberText = std::u16string{u'(', u'\1', u')'};
  // With this follower the nested label is separated by an ordinary blank, while the first level,
  // left at its default, gets a non-breaking one.
  list->levels[1].follower = TListFollower::Space;
  TField* cap = CreateFieldOfKind(TFieldKind::DropCap).release();
  // The distance is in twips: 144 / 20 gives the 7.2pt right margin expected below.
  cap->dropCap = TDropCapRecord{.type = 1, .lines = 3, .distance = 144, .height = 700};
  FillParagraphs(*doc, {{TContentBuilder().Text(u"plain text wins").Mark()},
                        {TContentBuilder().Token(cpBold, 1).Text(u"first").Mark()},
                        {TContentBuilder().Text(u"nested").Mark()},
                        {TContentBuilder().Mark()},
                        {TContentBuilder()
                             .Start(cap->Handle())
                             .Token(cpVerticalOffset, -6)
                             .Text(u"W")
                             .End(cap->Handle())
                             .Token(cpVerticalOffset, 0)
                             .Text(u"ord")
                             .Mark()}},
                 {cap});
  // Paragraphs 1 and 3 are on the first level and 2 is nested. The nested item must not disturb
  // the outer count, so the labels run 1., (1), 2.
  for (int32_t p : {1, 2, 3}) {
    SetParProp(doc->Par(p).Format(), ppList, static_cast<int32_t>(list->Handle()));
    SetParProp(doc->Par(p).Format(), ppListLevel, p == 2 ? 1 : 0);
  }
  doc->Par(4).SetFlags(pfDropCap);
  // The list attributes were written straight into the formats, so no numbers have been worked out
  // yet. The flag tells the document that they are out of date.
  doc->Flags().Set(TDocFlag::ListNumbersStale);
  const std::string body = Body(WritePage(*doc));
  // One search text covers all three items, so it also proves that nothing stands between them.
  // The label has its own bold element, closed before the item's text opens another.
  EXPECT_NE(body.find("<p><b>1.&nbsp;</b><b>first</b></p>\r\n<p>(1) nested</p>\r\n<p>2.&nbsp;</p>\r\n"),
            std::string::npos)
      << "the label is the empty item's text\n"
      << body;
  EXPECT_NE(body.find("<p><span style=\"float:left;margin-right:7.2pt\">W</span>ord</p>"), std::string::npos) << body;
}

// Continues behind each match, so matches do not overlap. The part must not be empty: the search
// would then stay at the same position for ever.
size_t CountOf(const std::string& text, const std::string& part) {
  size_t count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
  return count;
}

// A tab is as wide on the page as in its laid-out line, filled with its leader: a stop twice as
// far takes twice the dots (and those of the "a" before it); without lines a tab is one blank.
TEST(HtmlWriter, TabsAndLeaders) {
  auto doc = CreateWindowlessDocument();
  // The same content is used four times, so any difference in the output comes from the tab stop,
  // its leader or the missing layout.
  const TContentBuilder tabbed = TContentBuilder().Text(u"a").Token(ttSpecialChar, scTab).Text(u"b").Mark();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"plain text wins").Mark()}, {tabbed}, {tabbed}, {tabbed}, {tabbed}});
  const std::pair<int32_t, TTabLeader> stops[] = {
      {2880, TTabLeader::Dots}, {5760, TTabLeader::Dots}, {2880, TTabLeader::None}};
  // Paragraphs 1 to 3 each get one stop and are laid out; paragraph 4 gets neither, to show the
  // fallback. The tab table has to be in the format before the lines are built, because the width
  // of the tab comes from them.
  for (int32_t p = 1; p <= 3; ++p) {
    TTabTable table;
    table.AddTabStop(stops[p - 1].first, TTabAlign::Left, stops[p - 1].second);
    SetParProp(doc->Par(p).Format(), ppTabTable, TabManager().InternTable(table));
    RebuildParLines(doc->Par(p), TFormatNow::Yes, 9000);
  }
  const std::string body = Body(WritePage(*doc));
  std::vector<std::string> pars;
  // Each piece runs from its opening tag up to, but without, the closing one, which is why the
  // last comparison below has no </p>. Stepping on by 3 passes the tag just found.
  for (size_t at = 0; (at = body.find("<p>", at)) != std::string::npos; at += 3) {
    pars.push_back(body.substr(at, body.find("</p>", at) - at));
  }
  ASSERT_EQ(pars.size(), 5u) << body;
  const size_t near = CountOf(pars[1], ".");
  const size_t far = CountOf(pars[2], ".");
  EXPECT_GT(near, 20u) << body;
  // Both tabs start behind the "a". If that letter is as wide as k dots and the near stop lies n
  // dots from the margin, the near tab takes n - k dots and the far one 2n - k, which is twice the
  // near count plus k. The slack of 6 leaves room for k and for rounding.
  EXPECT_GE(far, 2 * near) << body;
  EXPECT_LE(far, 2 * near + 6) << body;
  EXPECT_EQ(CountOf(pars[3], "."), 0u) << body;
  // A tab without a leader keeps its width too, filled with non-breaking spaces instead of dots.
  EXPECT_GT(CountOf(pars[3], "&nbsp;"), 10u) << body;
  EXPECT_EQ(pars[4], "<p>a&nbsp;b") << "not laid out";
}

TEST(HtmlWriter, DefaultStyleOfTwelvePointArial) {
  auto doc = CreateWindowlessDocument();
  const auto arial = static_cast<int32_t>(FontManager().FindOrAddFont(u"Arial", 0).Handle);
  FillParagraphs(*doc, {{TContentBuilder().Token(cpFont, arial).Text(u"one").Mark()},
                        {TContentBuilder().Token(cpFont, arial).Text(u"two").Mark()}});
  const std::string page = WritePage(*doc);
  // Both paragraphs share the font, so it moves into the page's paragraph rule and the runs need
  // no span of their own. No size is set in the content; the 12pt are the default.
  EXPECT_NE(page.find("<style>p{margin-top:0;margin-bottom:0;font-family:Arial;font-size:12pt}</style>"),
            std::string::npos)
      << page;
  EXPECT_NE(page.find("<p>one</p>\r\n<p>two</p>"), std::string::npos) << page;
}

TEST(HtmlWriter, Links) {
  // The first folder is the one relative links start from in the document, the second the one the
  // page is written to. With both known, sub/a.rtf means /d/docs/sub/a.rtf, which is
  // ../docs/sub/a.rtf as seen from /d/web.
  const THtmlLinkFolders folders{"/d/docs", "/d/web"};
  struct Case {
    std::u16string address;
    std::u16string bookmark;
    std::u16string target;
    // Empty folders are the default, so a case without them tests the address alone: a file name
    // like a.rtf then stays as it is.
    THtmlLinkFolders folders{};
  };
  const Case cases[] = {
      {u"www.x.org", u"", u"http://www.x.org"},
      {u"WWW.x.org", u"top", u"http://WWW.x.org#top"},
      {u"x.org", u"", u"http://x.org"},
      {u"mailto:a@x.org", u"", u"mailto:a@x.org"},
      {u"", u"chapter", u"#chapter"},
      {u"#chapter", u"", u"#chapter", folders},
      {u"", u"", u""},
      {u"javascript:alert(1)", u"", u""},
      {u"vbscript:x", u"", u""},
      {u"data:text/html,x", u"", u""},
      {u"http://x.org", u"", u"http://x.org", folders},
      // File links still find their file from the page's folder.
      {u"sub/a.rtf", u"", u"../docs/sub/a.rtf", folders},
      {u"..\\other\\b.rtf", u"part", u"../other/b.rtf#part", folders},
      {u"/d/web/pics/c.png", u"", u"pics/c.png", folders},
      {u"a.rtf", u"", u"a.rtf"},
      {u"sub/a.rtf", u"", u"/d/docs/sub/a.rtf", {"/d/docs", ""}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(HtmlLinkTarget(c.address, c.bookmark, c.folders), c.target)
        << std::string(c.address.begin(), c.address.end());
  }

  auto doc = CreateWindowlessDocument();
  TField* empty = CreateField(kFieldTypeHyperlink).release();
  // The field has no address at all, so there is no target. Both tags are checked because the
  // start and the end of a field are separate places in the content: leaving out the opening tag
  // must leave out the closing one too.
  empty->text = u"HYPERLINK";
  FillParagraphs(*doc, {{TContentBuilder().Start(empty->Handle()).Text(u"x").End(empty->Handle()).Mark()}}, {empty});
  const std::string body = Body(WritePage(*doc));
  EXPECT_EQ(body.find("<a"), std::string::npos) << body;
  EXPECT_EQ(body.find("</a>"), std::string::npos) << body;
}

TEST(HtmlWriter, NotesAndSeparator) {
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* text = CreateFieldOfKind(TFieldKind::NoteText).release();
  // A reference and its note text point at each other, and both directions are set by hand here.
  // The writer needs the partner to link from the number to the note.
  reference->partner = text;
  text->partner = reference;
  reference->flags = ffAutoNumber;
  reference->noteNumber = 1;
  reference->noteNumberText = u"1";
  auto doc = CreateWindowlessDocument();
  FillParagraphs(*doc,
                 {{TContentBuilder()
                       .Text(u"a")
                       .Start(reference->Handle())
                       .Token(ttSpecialChar, scNoteNumber)
                       .End(reference->Handle())
                       .Mark()},
                  {TContentBuilder().Start(text->Handle()).Text(u"note").Mark().End(text->Handle()), TStory::Endnotes}},
                 {reference, text});
  const std::string body = Body(WritePage(*doc));
  // The anchors are named after the field handles, an underscore and the unsigned decimal value,
  // so the expected names can only be built once the fields exist.
  const std::string r = std::to_string(static_cast<uint32_t>(reference->Handle()));
  const std::string t = std::to_string(static_cast<uint32_t>(text->Handle()));
  // The reference carries its own anchor and links to that of the note text; the next check makes
  // sure that this target really exists in the body.
  EXPECT_NE(body.find("a<a id=\"_" + r + "\"></a><a href=\"#_" + t + "\">1</a>"), std::string::npos) << body;
  EXPECT_NE(body.find("<a id=\"_" + t + "\"></a>note"), std::string::npos) << body;
  size_t separators = 0;
  for (size_t at = body.find("<hr "); at != std::string::npos; at = body.find("<hr ", at + 1)) ++separators;
  EXPECT_EQ(separators, 1u) << "only the endnotes have one\n" << body;
}

// A NOTEREF with "\\h" links to its note's text and shows the note's number, not its own result;
// links in a table of contents take the page's link style, others say how they differ from it.
TEST(HtmlWriter, NoteReferencesAndContentsLinks) {
  TField* reference = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* text = CreateFieldOfKind(TFieldKind::NoteText).release();
  reference->partner = text;
  text->partner = reference;
  reference->flags = ffAutoNumber;
  // The stored number is 3 on purpose. The page has just this one note, so a page that numbers its
  // notes itself must arrive at the first number instead.
  reference->noteNumber = 3;
  TField* bookmark = CreateFieldOfKind(TFieldKind::Bookmark).release();
  bookmark->text = u"nb";
  TField* noteRef = CreateField(kFieldTypeNoteRef).release();
  // The field names a bookmark, not a note. The bookmark encloses the note reference in the
  // content below, and that is how the note is found.
  noteRef->text = u"NOTEREF nb \\h";
  TField* toc = CreateField(kFieldTypeToc).release();
  toc->text = u"TOC \\o";
  TField* inToc = CreateField(kFieldTypeHyperlink).release();
  inToc->text = u"HYPERLINK \\l \"_Toc1\"";
  TField* plain = CreateField(kFieldTypeHyperlink).release();
  plain->text = u"HYPERLINK \\l \"_Toc1\"";
  auto doc = CreateWindowlessDocument();
  // The contents field starts in the first paragraph and ends in the second, so the first link
  // lies inside it and the "Again" link outside. Both have the same target, which leaves their
  // place as the only reason for a different link style. The "9" is the stored result of the
  // NOTEREF and must not appear on the page.
  FillParagraphs(*doc,
                 {{TContentBuilder()
                       .Start(toc->Handle())
                       .Start(inToc->Handle())
                       .Text(u"Intro")
                       .End(inToc->Handle())
                       .Mark()},
                  {TContentBuilder().Text(u"Intro").End(toc->Handle()).Mark()},
                  {TContentBuilder()
                       .Start(plain->Handle())
                       .Token(cpStrike, 1)
                       .Text(u"Again")
                       .End(plain->Handle())
                       .Mark()},
                  {TContentBuilder()
                       .Text(u"a")
                       .Start(bookmark->Handle())
                       .Start(reference->Handle())
                       .Token(ttSpecialChar, scNoteNumber)
                       .End(reference->Handle())
                       .End(bookmark->Handle())
                       .Text(u" see ")
                       .Start(noteRef->Handle())
                       .Text(u"9")
                       .End(noteRef->Handle())
                       .Mark()},
                  {TContentBuilder().Start(text->Handle()).Text(u"note").Mark().End(text->Handle()),
                   TStory::Footnotes}},
                 {toc, inToc, plain, bookmark, reference, noteRef, text});
  // The page numbers its notes itself, in the section's format (a, b, ...), whatever the layout
  // noted last.
  doc->Sections().front()->footnotes.numberFormat = 4;
  const std::string body = Body(WritePage(*doc));
  const std::string t = std::to_string(static_cast<uint32_t>(text->Handle()));
  // Number format 4 turns note 1 into "a", and both the reference and the NOTEREF must show it.
  // The NOTEREF links to the note text by the handle of that field, not by the bookmark's name.
  EXPECT_NE(body.find("<span id=\"nb\"></span>a</a> see <a href=\"#_" + t + "\" style=\"color:black;\">a</a></p>"),
            std::string::npos)
      << body;
  EXPECT_NE(body.find("<p><a href=\"#_Toc1\">Intro</a></p>"), std::string::npos) << body;
  // The strike appears twice, as an s element and in the link's style, because the style has to
  // say how this link differs from the page's link style.
  EXPECT_NE(body.find("<a href=\"#_Toc1\" style=\"color:black;text-decoration:line-through\"><s>Again</s></a>"),
            std::string::npos)
      << body;
}

// Automatic text stays readable on what lies behind it: the paragraph's shading, else its cell's
// or row's, else the page's background colour, which the body carries; a copy has no background.
TEST(HtmlWriter, AutomaticColorsOnShadingAndBackground) {
  auto doc = CreateWindowlessDocument();
  // This gives paragraph 0 with "page", 1 and 2 in the two cells, and the shaded one as the last.
  TTableBuilder(*doc).Text(u"page").Grid("cell|row").Text(u"shaded");
  const int32_t last = doc->ParCount() - 1;
  SetParProp(doc->Par(last).Format(), ppShading, 0x00FFFF);  // yellow
  TTableRow* row = RowProps(*doc, 1);
  ASSERT_NE(row, nullptr);
  // Colours hold blue in the high byte, so 0x800000 is navy. The first cell's white hides the
  // row's shading; the second cell is automatic and lets the navy through.
  row->format.shading = 0x800000;  // navy
  row->format.cells[0].shading = 0xFFFFFF;
  row->format.cells[1].shading = kColorAuto;
  struct Case {
    int32_t par;
    uint32_t background;
    int32_t color;
  };
  // Dark backgrounds call for white text, light ones for black. Paragraph 1 stays black on a black
  // page because its white cell lies in between, and paragraph 2 turns white without any page
  // background because of the navy row. The last case is a colour that is not automatic and has to
  // come back unchanged.
  const Case cases[] = {
      {0, kNoPageBackground, 0},        {0, 0x00FFFF, 0},           {0, 0x000000, 0xFFFFFF},
      {1, 0x000000, 0},                 {2, kNoPageBackground, 0xFFFFFF},
      {last, 0x000000, 0},              {0, kNoPageBackground, 0x00FF00},
  };
  for (const Case& c : cases) {
    // Green in the expected column doubles as the sign to pass an explicit colour; the other cases
    // ask for the automatic one.
    const int32_t color = c.color == 0x00FF00 ? 0x00FF00 : static_cast<int32_t>(kColorAuto);
    EXPECT_EQ(ResolveAutoColor(*doc, c.par, color, c.background), c.color) << c.par << " on " << c.background;
  }

  // The page settings are shared by all exports, so the background is put back before anything is
  // checked. The second export then shows that no trace of it is left.
  WebPageSettings().background = 0x000000;
  const std::string page = WritePage(*doc);
  WebPageSettings().background = kNoPageBackground;
  EXPECT_EQ(WritePage(*doc).find("bgcolor"), std::string::npos);
  EXPECT_NE(page.find("<body bgcolor=black>\r\n"), std::string::npos) << page;
  // Body() expects a body tag without attributes, so the page is cut here at the start of the tag
  // instead.
  const std::string body = page.substr(page.find("<body"));
  // "cell" and "shaded" need no colour of their own: black suits the white cell and the yellow
  // block. The other two texts need a white span.
  for (const char* part :
       {"<p><span style=\"color:white\">page</span></p>",
        "background:white;border:0.5pt solid black;\">\r\n<p>cell</p>",
        "<p><span style=\"color:white\">row</span></p>",
        "<div style=\"background:yellow\">\r\n<p>shaded</p>"}) {
    EXPECT_NE(body.find(part), std::string::npos) << part << "\n" << body;
  }
}

TEST(HtmlWriter, TableInTheText) {
  auto doc = CreateWindowlessDocument();
  // In the grid text a bar separates cells and a semicolon separates rows.
  TTableBuilder(*doc).Text(u"Before").Grid("a1|b1;a2|b2").Text(u"After");
  const std::string body = Body(WritePage(*doc));
  EXPECT_NE(body.find("<p>Before</p>\r\n<table style="), std::string::npos) << body;
  EXPECT_NE(body.find("<p>a1</p>\r\n</td>\r\n<td"), std::string::npos) << body;
  // The search text runs from the last cell to the paragraph after the table, so the closing tags
  // must be complete and in order, with nothing between them and the text that follows.
  EXPECT_NE(body.find("<p>b2</p>\r\n</td>\r\n</tr>\r\n</table>\r\n<p>After</p>"), std::string::npos) << body;
}

TEST(HtmlWriter, HostileTextsStayInTheirAttributes) {
  auto doc = HostileDocument();
  const std::string page = WritePage(*doc);
  // The texts may still appear in escaped form, with &lt;script. Only a real less-than sign before
  // the word would start an element.
  EXPECT_EQ(page.find("<script"), std::string::npos) << page;
  EXPECT_EQ(page.find("javascript:"), std::string::npos) << page;
  // Leaving out the first letter catches the scheme with either a capital or a small d.
  EXPECT_EQ(page.find("ata:text"), std::string::npos) << page;
  // A real quote right before the handler's name would mean that the attribute had ended there.
  // The name itself may stay, as it is harmless behind %22 or &quot;.
  EXPECT_EQ(page.find("\"onmouseover"), std::string::npos) << page;
  EXPECT_EQ(page.find("\" onload"), std::string::npos) << page;
  // The same character is escaped in two ways: as %22 in the address, where it must remain part of
  // the link, and as &quot; in the tip, where it is plain text.
  EXPECT_NE(page.find("<a href=\"http://x.org/a%22onmouseover=%22alert(1)\" title=\"t&quot;&gt;&lt;script"),
            std::string::npos)
      << page;
}

TEST(HtmlWriter, DocumentUnchangedByTheExport) {
  // The hostile document is used because it has fields, a font token and properties, all of which
  // the writer has to change for the page but must leave as they are in the document.
  auto doc = HostileDocument();
  std::vector<std::string> before;
  // The contents are kept as texts and the properties as a copy, so a change made during the
  // export cannot alter what it is compared with.
  for (int32_t p = 0; p < doc->ParCount(); ++p) before.push_back(DescribeContent(doc->Par(p).Content()));
  const TDocProps properties = doc->properties;
  WritePage(*doc);
  for (int32_t p = 0; p < doc->ParCount(); ++p) EXPECT_EQ(DescribeContent(doc->Par(p).Content()), before[p]);
  EXPECT_TRUE(doc->properties == properties);
}

// Other programs read the page without errors and find its text.
TEST(HtmlWriter, PeersReadThePage) {
  auto doc = CreateWindowlessDocument();
  TTableBuilder(*doc).Text(u"Before <tag> & text").Grid("a1|b1;a2|b2").Text(u"After");
  const std::filesystem::path plain = testsupport::TempDir() / "peer-plain.htm";
  // The temporary stream is closed at the end of the statement, so the file is complete before
  // another program opens it. Binary mode keeps the page's line ends as written.
  std::ofstream(plain, std::ios::binary) << WritePage(*doc);
  const std::filesystem::path hostile = testsupport::TempDir() / "peer-hostile.htm";
  auto hostileDoc = HostileDocument();
  std::ofstream(hostile, std::ios::binary) << WritePage(*hostileDoc);

  // Notes whether at least one program was there to judge the page; without one the test reports
  // itself as skipped rather than passed.
  bool ranAny = false;
  for (const std::filesystem::path& page : {plain, hostile}) {
    if (testsupport::RunQuietly("command -v tidy")) {
      // tidy exits 1 for warnings, 2 for errors.
      const int status = std::system(("tidy -e -q " + testsupport::Quoted(page) + " >/dev/null 2>&1").c_str());
      EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) < 2) << page;
      ranAny = true;
    }
    if (testsupport::RunQuietly("command -v xmllint")) {
      EXPECT_TRUE(testsupport::RunQuietly("xmllint --html --noout " + testsupport::Quoted(page))) << page;
      ranAny = true;
    }
  }
  // Reading the page back as plain text shows that the escapes mean what they should: the angle
  // brackets and the ampersand must return as characters. Only the plain page is converted.
  if (testsupport::RunQuietly("command -v pandoc")) {
    const std::filesystem::path text = testsupport::TempDir() / "peer-plain.txt";
    // The next step reads the file this command writes, so a failure ends the test here.
    ASSERT_TRUE(testsupport::RunQuietly("pandoc -f html -t plain -o " + testsupport::Quoted(text) + " " +
                                        testsupport::Quoted(plain)));
    const std::string read = testsupport::ReadText(text);
    for (const char* part : {"Before <tag> & text", "a1", "b2", "After"}) {
      EXPECT_NE(read.find(part), std::string::npos) << part << "\n" << read;
    }
    ranAny = true;
  }
  if (!ranAny) GTEST_SKIP() << "none of tidy, xmllint and pandoc is installed (scripts/install-deps.sh --test-peers)";
}

}  // namespace
