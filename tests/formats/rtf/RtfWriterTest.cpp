// The RTF writer's output for the cases that fix its escaping, formatting words, fields, notes,
// tables, headers, fonts and pictures.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "base/FontManager.h"
#include "base/FormatRecords.h"
#include "base/Memory.h"
#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/ListNumbering.h"
#include "document/model/Section.h"
#include "document/model/Shape.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"
#include "formats/WriterFrame.h"
#include "tests/formats/rtf/RtfLoad.h"
#include "tests/formats/rtf/RtfWriterFixture.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

// One paragraph of plain text closed by its mark, the content most cases here need.
TContentBuilder Par(std::u16string_view text) { return TContentBuilder().Text(text).Mark(); }

// For one test: what the commands around the write are doing.
class TActivityScope : public TNullDocShellHooks {
 public:
  TActivityScope(const TWriteActivity& activity, bool copying)
      : m_activity(WriteActivity(), activity), m_copying(copying) {
    // The hooks point at this object, so the destructor must put the previous ones back before it
    // goes. Scopes therefore have to nest: the last one made is the first to end.
    m_previous = SetDocShellHooks(this);
  }
  ~TActivityScope() override { SetDocShellHooks(m_previous); }
  // This answer is how a test makes the writer believe that a clipboard copy is running, without
  // any clipboard.
  bool CopyInProgress() const override { return m_copying; }

 private:
  testsupport::TScopedOptions<TWriteActivity> m_activity;
  bool m_copying;
  TDocShellHooks* m_previous = nullptr;
};

}  // namespace

// Each case writes a document of one paragraph to a file and looks for the expected piece anywhere
// in the output. The second check spans the whole output too, so a question mark in a table or
// setting would fail the test as well.
TEST(RtfWriter, EscapesAndEncodesText) {
  const THandle times = FontManager().FindOrAddFont(u"Times New Roman", 0).Handle;
  const THandle symbol = FontManager().FindOrAddFont(u"Corvanta Test Symbols", kSymbolCharset).Handle;
  struct TCase {
    TContentBuilder content;
    bool compact;
    std::string expected;
  };
  const TCase cases[] = {
      {Par(u"a{b}\\"), false, "a\\{b\\}\\\\"},
      {Par(u"\u00e9"), true, "\xe9"},
      {Par(u"\u00e9"), false, "\\'e9"},
      // Western text in a font that carries it: no font switch, no substitute.
      {Par(u"x\u20ac"), false, "x\\'80"},
      // Not in any of the code pages: a \u word, never a question mark.
      {Par(u"\u4e2d"), false, "\\u20013"},
      {TContentBuilder().Token(cpFont, static_cast<int32_t>(symbol)).Text(u"\uf020").Mark(), false, "\\u-4064"},
      {TContentBuilder().Token(cpFont, static_cast<int32_t>(times)).Text(u"z").Mark(), false, " z\\par"},
  };
  for (const TCase& c : cases) {
    TRtfFixture fixture({{c.content}});
    testsupport::TScopedOptions options(WriterOptions());
    // Compact output lets the byte 0xE9 through as it is, where the ordinary form spells it \'e9;
    // the second and third cases differ in nothing but this option.
    options->compactRtf = c.compact;
    const std::string rtf = fixture.WriteToFileAndRead();
    EXPECT_NE(rtf.find(c.expected), std::string::npos) << c.expected << "\n" << rtf;
    EXPECT_EQ(rtf.find('?'), std::string::npos) << rtf;
  }
}

TEST(RtfWriter, NamesWrittenWideUseUnicodeWords) {
  TRtfFixture fixture({{Par(u"x")}});
  // U+20AC gives 8364, and U+F020 lies above 32767 and so turns negative, -4064. The title is set
  // after the fixture is built, which works because the document is not written until
  // WriteToMemory runs.
  fixture.doc->properties.title = u"\u20ac\uf020";
  const std::string rtf = fixture.WriteToMemory();
  EXPECT_NE(rtf.find("{\\*\\ud{\\title \\u8364\\u-4064}}"), std::string::npos) << rtf;
}

// Bold inside a paragraph is wrapped in a group, whose closing brace ends it, so no \b0 may
// appear. Bold that starts with the paragraph is written without a group and has to be switched
// off by \b0.
TEST(RtfWriter, CharacterFormattingRuns) {
  struct TCase {
    TContentBuilder content;
    std::string expected;
    std::string absent;
  };
  // The two spaces in "\b0  plain" are both needed: the first ends the control word and is
  // swallowed by a reader, the second is the space of the text itself.
  const TCase cases[] = {
      {TContentBuilder().Text(u"one ").Token(cpBold, 1).Text(u"word").Token(cpBold, 0).Text(u" two").Mark(),
       "one {\\b word} two", "\\b0"},
      {TContentBuilder().Token(cpBold, 1).Text(u"bold").Token(cpBold, 0).Text(u" plain").Mark(), "\\b bold\\b0  plain",
       "{\\b"},
  };
  for (const TCase& c : cases) {
    TRtfFixture fixture({{c.content}});
    // Body leaves out what comes before the first reset, so that formatting words in the leading
    // tables cannot upset the check for absent words.
    const std::string rtf = fixture.Body();
    EXPECT_NE(rtf.find(c.expected), std::string::npos) << rtf;
    EXPECT_EQ(rtf.find(c.absent), std::string::npos) << rtf;
  }
}

TEST(RtfWriter, RangeStartingInsideParagraphWritesPropertiesInForce) {
  TRtfFixture fixture({{TContentBuilder().Text(u"ab").Token(cpItalic, 1).Text(u"cd").Mark()}});
  // The range holds just the d: a, b, c and d sit at offsets 0 to 3, and the italic token takes no
  // offset of its own. Italic was switched on before the range starts, so the writer has to state
  // it at the front or the d would come out upright. The paragraph mark lies outside the range,
  // hence no \par.
  const std::string rtf = fixture.WriteToMemory(RangeOf(0, 3, 0, 4));
  EXPECT_NE(rtf.find("\\i d\r\n}"), std::string::npos) << rtf;
}

TEST(RtfWriter, SpaceBeforeAutomaticAndBack) {
  TRtfFixture fixture({{Par(u"a")}, {Par(u"b")}});
  // A stored -20 stands for automatic spacing: it is written as \sbauto1 together with an ordinary
  // distance, \sb280. The next paragraph has a real distance of 120, written as it is, and also
  // has to say \sbauto0 to leave automatic spacing.
  SetParProp(fixture.doc->Par(0).Format(), ppSpaceBefore, -20);
  SetParProp(fixture.doc->Par(1).Format(), ppSpaceBefore, 120);
  const std::string rtf = fixture.Body();
  EXPECT_NE(rtf.find("\\sb280\\sbauto1"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\sb120\\sbauto0"), std::string::npos) << rtf;
}

TEST(RtfWriter, StyleHotKey) {
  TRtfFixture fixture({{Par(u"a")}});
  // The low byte holds the modifiers, 1 | 4 = 5, and the next byte holds the key. Function keys
  // count up from 0x70 for F1, so 0x74 is F5 and is written as \fn5.
  fixture.doc->Styles()[0].HotKey = 1 | 4 | (0x74 << 8);  // Ctrl+Shift+F5
  const std::string rtf = fixture.WriteToMemory();
  EXPECT_NE(rtf.find("{\\*\\keycode \\shift\\ctrl \\fn5}"), std::string::npos) << rtf;
}

TEST(RtfWriter, LonePageFieldAndSymbolField) {
  // The fields are released into raw pointers because the paragraphs refer to them by handle while
  // FillParagraphs takes the pointers themselves, so both must exist before the fixture is built.
  TField* page = CreateField(kFieldTypePage).release();
  page->text = u"PAGE";
  TField* symbol = CreateField(kFieldTypeSymbol).release();
  symbol->text = u"SYMBOL 183 \\f \"Symbol\"";
  TRtfFixture fixture({{TContentBuilder().Start(page->Handle()).Text(u"1").End(page->Handle()).Mark()},
                       {TContentBuilder().Start(symbol->Handle()).Text(u"Q").End(symbol->Handle()).Mark()}},
                      {page, symbol});
  const std::string rtf = fixture.Body();
  // The font number depends on how the font table was filled, so it is read from the output
  // instead of being fixed here.
  const std::string font = "\\f" + std::to_string(fixture.DefaultFontNumber());
  // The page field repeats the font in both its instruction and its result group. Of the two
  // spaces before PAGE, the first ends the font word and the second belongs to the instruction.
  EXPECT_NE(rtf.find("{{\\field{\\*\\fldinst{" + font + "  PAGE }}{\\fldrslt{" + font + " 1}}}}"), std::string::npos)
      << rtf;
  EXPECT_NE(rtf.find("SYMBOL 183"), std::string::npos) << rtf;
  // The symbol field's stored result, Q, must not be written. The space in the search stands for
  // the one that would end a control word in front of the text.
  EXPECT_EQ(rtf.find(" Q"), std::string::npos) << rtf;
}

TEST(RtfWriter, FootnoteFollowsItsMark) {
  TField* reference = new TField(TFieldKind::NoteReference);
  TField* text = new TField(TFieldKind::NoteText);
  // Reference and note text point at each other. The reference sits in the main text and the note
  // in the footnote story, and the link lets the writer find the note when it reaches the mark.
  reference->partner = text;
  text->partner = reference;
  TRtfFixture fixture(
      {{TContentBuilder().Text(u"a").Start(reference->Handle()).Token(ttSpecialChar, scNoteNumber).End(reference->Handle()).Text(u"b").Mark()},
       {TContentBuilder().Start(text->Handle()).Text(u"note").Mark().End(text->Handle()), TStory::Footnotes}},
      {reference, text});
  const std::string rtf = fixture.Body();
  // The note's group opens directly after \chftn, although its paragraph is stored in another
  // story. The next check shows the group closing straight after the note's text, without a \par
  // for its last paragraph.
  EXPECT_NE(rtf.find("\\chftn{\\footnote\\pard\\plain"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find(" note\r\n}"), std::string::npos) << rtf;
  // A new document's separator lines are on: the separator groups hold their marks.
  const std::string all = fixture.WriteToMemory();
  // This needs the whole output: Body starts at the first reset, and these groups hold a reset
  // themselves, so their opening words could be cut off.
  EXPECT_NE(all.find("{\\*\\ftnsep\\pard\\plain\\chftnsep"), std::string::npos) << all;
  EXPECT_NE(all.find("{\\*\\ftnsepc\\pard\\plain\\chftnsepc"), std::string::npos) << all;
}

TEST(RtfWriter, FontTableEntriesPerCharset) {
  const THandle arial = FontManager().FindOrAddFont(u"Arial", 0).Handle;
  const THandle symbol = FontManager().FindOrAddFont(u"Corvanta Test Symbols", kSymbolCharset).Handle;
  // The text mixes Latin, Cyrillic and Greek letters, and so needs three charsets of one font: 0,
  // 204 and 161. The symbol font has a single charset of its own.
  TRtfFixture fixture({{TContentBuilder().Token(cpFont, static_cast<int32_t>(arial)).Text(u"a\u00e9\u0416\u03a9").Mark()},
                       {TContentBuilder().Token(cpFont, static_cast<int32_t>(symbol)).Text(u"\uf0b7").Mark()}});
  const std::string rtf = fixture.WriteToMemory();
  // From the start of the font table up to the color table, so that a match elsewhere in the
  // output does not count.
  const std::string table = rtf.substr(rtf.find("{\\fonttbl"), rtf.find("{\\colortbl") - rtf.find("{\\fonttbl"));
  // Three consecutive entries for Arial, one for the symbol font.
  const size_t first = table.find("\\fcharset204 Arial;}");
  ASSERT_NE(first, std::string::npos) << table;
  // Searching backwards from the charset finds the start of that same entry, and + 3 skips the
  // brace, the backslash and the f to reach the digits. If this entry is \f4, the Latin one must
  // be \f5 and the Greek one \f6.
  const int n = std::stoi(table.substr(table.rfind("{\\f", first) + 3));
  EXPECT_NE(table.find("{\\f" + std::to_string(n + 1) + "\\fcharset0 Arial;}"), std::string::npos) << table;
  EXPECT_NE(table.find("{\\f" + std::to_string(n + 2) + "\\fcharset161 Arial;}"), std::string::npos) << table;
  const size_t symbolEntry = table.find("\\fcharset2 Corvanta Test Symbols;");
  EXPECT_NE(symbolEntry, std::string::npos) << table;
  // The matched text is 33 characters long, so 40 characters on lies past this entry; a further
  // hit would mean that the symbol font was listed twice.
  EXPECT_EQ(table.find("Symbols;", symbolEntry + 40), std::string::npos) << table;
}

TEST(RtfWriter, RangeEndingInRowsLastCell) {
  struct TCase {
    uint32_t flags;
    bool copying;
    std::string expected;
    std::string absent;
  };
  // The same range ends three ways. An ordinary write closes the row and adds an empty paragraph
  // after it, sfKeepRowOpen stops after the cell, and a clipboard copy closes the row but adds no
  // paragraph.
  const TCase cases[] = {{0, false, "b\\cell\\row\\pard\\par", ""},
                         {sfKeepRowOpen, false, "b\\cell", "\\row"},
                         // A copy for the clipboard ends with the row.
                         {0, true, "b\\cell\\row\\pard", "\\row\\pard\\par"}};
  for (const TCase& c : cases) {
    const TActivityScope activity({}, c.copying);
    TRtfFixture fixture({});
    // Paragraph 0 is "before", 1 is cell a and 2 is cell b, so a range up to offset 2 in paragraph
    // 2 takes in the b and its cell mark but not the row's end.
    TTableBuilder(*fixture.doc).Text(u"before").Grid("a|b").Text(u"after");
    // From "before" to the end of the row's last cell.
    const std::string rtf = fixture.WriteToMemory(RangeOf(0, 0, 2, 2), c.flags);
    EXPECT_NE(rtf.find(c.expected), std::string::npos) << rtf;
    // An empty string is found at position 0 in any text, so a case without an absent word must
    // skip this check or it would always fail.
    if (!c.absent.empty()) {
      EXPECT_EQ(rtf.find(c.absent), std::string::npos) << rtf;
    }
  }
}

TEST(RtfWriter, VerticalMergeMarksItsFirstCellAsStartOnly) {
  TRtfFixture fixture({});
  std::vector<TRowFormat> formats(3, MakeRowFormat(2));
  // The first row's cell is both merged and the start of the merge; the rows below are merged
  // only. The writer has to tell the two apart and give the first \clvmgf without \clvmrg as well.
  formats[0].cells[1].merged = formats[0].cells[1].mergeStart = 1;
  formats[1].cells[1].merged = 1;
  formats[2].cells[1].merged = 1;
  TTableBuilder(*fixture.doc).Grid("a|b;c|;e|", 1000, formats).Text(u"z");
  const std::string rtf = fixture.WriteToMemory();
  // Per row, what is written before the second cell's boundary.
  std::vector<std::string> secondCells;
  // A cell's properties stand before its own \cellx, so those of the second cell lie between the
  // boundary at 1000 and the one at 2000. Going on from at + 1 keeps the search from finding the
  // same place again.
  for (size_t at = rtf.find("\\cellx1000"); at != std::string::npos; at = rtf.find("\\cellx1000", at + 1))
    secondCells.push_back(rtf.substr(at, rtf.find("\\cellx2000", at) - at));
  ASSERT_EQ(secondCells.size(), 3u) << rtf;
  EXPECT_NE(secondCells[0].find("\\clvmgf"), std::string::npos) << secondCells[0];
  EXPECT_EQ(secondCells[0].find("\\clvmrg"), std::string::npos) << secondCells[0];
  for (size_t r = 1; r < 3; ++r) {
    EXPECT_NE(secondCells[r].find("\\clvmrg"), std::string::npos) << secondCells[r];
    EXPECT_EQ(secondCells[r].find("\\clvmgf"), std::string::npos) << secondCells[r];
  }

  bool loaded = false;
  const std::unique_ptr<TDoc> reread = LoadRtfBytes(rtf, &loaded);
  ASSERT_TRUE(loaded);
  // Only the front part of the reread text is compared, so paragraphs that the reader may add at
  // the end do no harm.
  ASSERT_EQ(ParTexts(*reread).substr(0, ParTexts(*fixture.doc).size()), ParTexts(*fixture.doc));
  // A row takes three paragraphs, two cells and the row's end, so the three rows end at paragraphs
  // 2, 5 and 8.
  for (const int32_t rowEnd : {2, 5, 8}) {
    const TTableRow* row = RowProps(*reread, rowEnd);
    ASSERT_NE(row, nullptr) << rowEnd;
    const TCellFormat& cell = row->format.cells[1];
    EXPECT_EQ(cell.merged, 1) << rowEnd;
    // Reading back must keep the start flag on the first row alone while the merged flag stays on
    // all three.
    EXPECT_EQ(cell.mergeStart, rowEnd == 2 ? 1 : 0) << rowEnd;
    EXPECT_EQ(row->format.cells[0].merged, 0) << rowEnd;
  }
}

// Two sections both have an empty even-page header and an odd-page header with text. In the first
// the empty one is dropped and the other is written as plain \header; in the second both are
// written, as \headerr and \headerl, the empty one included.
TEST(RtfWriter, EmptyEvenPageHeaderOnlyInFirstSection) {
  TRtfFixture fixture({});
  TDoc& doc = *fixture.doc;
  auto* first = new TSection(doc);
  first->SetDefaults();
  TField* even[2] = {new TField(TFieldKind::HeaderFooter), new TField(TFieldKind::HeaderFooter)};
  TField* odd[2] = {new TField(TFieldKind::HeaderFooter), new TField(TFieldKind::HeaderFooter)};
  // The first paragraph ends in a section break that carries the handle of the section it closes.
  // The document's own section is left to cover the second paragraph.
  std::vector<TParDescription> pars = {
      {TContentBuilder().Text(u"one").Token(ttSectionBreak, static_cast<int32_t>(first->Handle()))},
      {TContentBuilder().Text(u"two").Mark()}};
  for (int s = 0; s < 2; ++s) {
    pars.push_back({TContentBuilder().Start(even[s]->Handle()).Mark().End(even[s]->Handle()), TStory::HeadersFooters});
    pars.push_back({TContentBuilder().Start(odd[s]->Handle()).Text(u"head").Mark().End(odd[s]->Handle()),
                    TStory::HeadersFooters});
  }
  FillParagraphs(doc, pars, {even[0], odd[0], even[1], odd[1]});
  // The new section goes in front of the existing one, and only then do the indices 0 and 1 used
  // below mean first and second section. The ranges are updated after the text and both sections
  // are in place.
  doc.AddSectionFront(first);
  doc.UpdateSectionRanges();
  for (int s = 0; s < 2; ++s) {
    doc.Sections()[static_cast<size_t>(s)]->headers[hlEvenHeader] = even[s];
    doc.Sections()[static_cast<size_t>(s)]->headers[hlHeader] = odd[s];
  }
  const std::string rtf = fixture.WriteToMemory();
  // The section change splits the output in two, so that each half can be checked for its own
  // header words.
  const size_t sect = rtf.find("\\sect\\sectd");
  ASSERT_NE(sect, std::string::npos) << rtf;
  const std::string firstPart = rtf.substr(0, sect);
  const std::string laterPart = rtf.substr(sect);
  EXPECT_NE(firstPart.find("{\\header\\pard\\plain"), std::string::npos) << firstPart;
  EXPECT_EQ(firstPart.find("\\headerl"), std::string::npos) << firstPart;
  EXPECT_NE(laterPart.find("{\\headerr\\pard\\plain"), std::string::npos) << laterPart;
  EXPECT_NE(laterPart.find("{\\headerl\\pard\\plain"), std::string::npos) << laterPart;
}

TEST(RtfWriter, InformationFollowsWhatTheWriteIsFor) {
  struct TCase {
    const char* name;
    TWriteActivity activity;
    bool copying;
    uint32_t flags;
    std::vector<std::string> present;
    std::vector<std::string> absent;
  };
  // The same document is written for six purposes, and the activity and flags alone decide what it
  // says about itself. The writing target, for example, appears in an own save, a safe copy and a
  // backup but not in a plain copy, and the caret position appears in the safe copy but not in the
  // first two or the backup.
  const TCase cases[] = {
      {"own save", {}, false, 0, {"{\\version", "\\wrttargtype1\\wrttarg100\\wrttargrelto5"},
       {"autosavedorig", "\\tblseltype", "\\dskparnr"}},
      {"copy", {}, false, sfCopy, {"{\\version"}, {"\\wrttargtype", "\\dskparnr"}},
      // A safe copy names its document, keeps the caret and the target, and is compact.
      {"safe copy",
       {.safeCopy = true},
       false,
       sfCopy,
       {"{\\*\\autosavedorigname /docs/orig\\u233 .rtf}{\\*\\autosavedorigfmt DOC}", "\\dskparnr1\\dskcharnr2",
        "\\wrttargtype1"},
       {"\r\n"}},
      {"backup", {.backup = true}, false, sfCopy, {"\\wrttargtype1"}, {"\\dskparnr", "autosavedorig"}},
      {"clipboard copy", {.tableSelectionType = 2}, true, sfCopy, {"\\tblseltype2}"}, {}},
      {"selection file", {.tableSelectionType = 0, .savingSelection = true}, false, 0, {"\\tblseltype0}"},
       {"{\\version"}},
  };
  for (const TCase& c : cases) {
    const TActivityScope activity(c.activity, c.copying);
    TRtfFixture fixture({{Par(u"ab")}, {Par(u"cd")}});
    TDoc& doc = *fixture.doc;
    // These values come back in the expected words: the caret as \dskparnr1\dskcharnr2, the target
    // as type 1, amount 100 and relation 5, and the file format as DOC.
    doc.caret = PosAt(1, 2);
    doc.fileFormat = TDocFormat::WordBinary;
    doc.fileSettings.writingTarget = {.set = true, .kind = 1, .amount = 100, .relativeTo = 5};
    TMemory target;
    TDocSavingOptions options;
    options.flags = c.flags;
    options.target = &target;
    options.sourceFileName = u"/docs/orig\u00e9.rtf";
    ASSERT_TRUE(WriteDocument(doc, options).Ok()) << c.name;
    const std::string rtf(reinterpret_cast<const char*>(target.Data()), static_cast<size_t>(target.Length()));
    for (const std::string& words : c.present) EXPECT_NE(rtf.find(words), std::string::npos) << c.name << ": " << words << "\n" << rtf;
    for (const std::string& words : c.absent) EXPECT_EQ(rtf.find(words), std::string::npos) << c.name << ": " << words << "\n" << rtf;
  }
}

TEST(RtfWriter, SelectionFileEndsWithParagraphMarkOutsideTables) {
  const TActivityScope activity({.savingSelection = true}, false);
  TRtfFixture fixture({{Par(u"ab")}, {Par(u"cd")}});
  const std::string rtf = fixture.WriteToFileAndRead();
  // The first \par belongs to the last paragraph, and the second is an extra one that a saved
  // selection gets at its end.
  EXPECT_TRUE(rtf.ends_with("cd\\par\r\n\\par}")) << rtf;
  // The range is not the section's own: no section words.
  EXPECT_EQ(rtf.find("\\sectfullsaved"), std::string::npos) << rtf;
}

TEST(RtfWriter, ListParagraphs) {
  // The shape lives outside the loop because the list level stores just its handle.
  TShape picture;
  struct TCase {
    const char* name;
    int32_t firstIndent;
    int32_t tabStop;  // 0 none
    bool pictureBullet;
    std::string present;
    std::string absent;
  };
  // With a left indent of 720 and a first line pulled back by 360, the tab after the label has to
  // reach 720. The writer adds a list tab there unless the paragraph has its own stop at that
  // place, and adds none when nothing hangs.
  const TCase cases[] = {
      {"hanging indent", -360, 0, false, "\\jclisttab\\tx720", ""},
      {"stop at the indent", -360, 720, false, "\\tx720", "\\jclisttab"},
      {"no hanging indent", 0, 0, false, "", "\\jclisttab"},
      // Other programs show no picture in the label text: the level's bullet stands in.
      {"picture bullet", 0, 0, true, "{\\listtext\\pard\\plain", ""},
  };
  for (const TCase& c : cases) {
    TRtfFixture fixture({{Par(u"item")}, {Par(u"plain")}});
    TDoc& doc = *fixture.doc;
    doc.AutoLists().push_back(CreateAutoList());
    TAutoList& list = *doc.AutoLists().back();
    list.flags |= TAutoList::kSingleLevelFlag;
    TListLevel& level = list.levels[0];
    level.numberFormat = kListFormatBullet;
    level.numberText = u"\u2022";
    if (c.pictureBullet) level.pictureBullet = picture.Handle();
    TParFormat& format = doc.Par(0).Format();
    SetParProp(format, ppList, static_cast<int32_t>(list.Handle()));
    SetParProp(format, ppListLevel, 0);
    SetParProp(format, ppFirstIndent, c.firstIndent);
    SetParProp(format, ppLeftIndent, 720);
    if (c.tabStop != 0) {
      TTabTable tabs;
      tabs.AddTabStop(c.tabStop, TTabAlign::Left, TTabLeader::None);
      SetParProp(format, ppTabTable, TabManager().InternTable(tabs));
    }
    // Remembered before the write: the added list tab may appear in the output, but the last check
    // of the loop demands that the paragraph's own tab table is still the same one.
    const int32_t ownTabs = GetParProp(format, ppTabTable);
    // Numbering is brought up to date after the list, level and indents are set and before the
    // write that outputs the label.
    RenumberLists(doc);
    const std::string rtf = fixture.Body();
    // The label group with the level's bullet, then the paragraph's own format.
    const size_t label = rtf.find("\\u8226\\tab}", rtf.find("{\\listtext\\pard\\plain"));
    // The bullet U+2022 is 8226 in decimal. If the label group is missing, the inner search yields
    // npos and the outer one then does too, so this stops the case. The checks that follow search
    // from the label onwards, past its own reset.
    ASSERT_NE(label, std::string::npos) << c.name << "\n" << rtf;
    EXPECT_NE(rtf.find("\\li720", label), std::string::npos) << c.name << "\n" << rtf;
    EXPECT_NE(rtf.find("\\ls1", label), std::string::npos) << c.name << "\n" << rtf;
    if (!c.present.empty()) {
      EXPECT_NE(rtf.find(c.present), std::string::npos) << c.name << "\n" << rtf;
    }
    if (!c.absent.empty()) {
      EXPECT_EQ(rtf.find(c.absent), std::string::npos) << c.name << "\n" << rtf;
    }
    EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppTabTable), ownTabs) << c.name;
  }
}

// Other readers give a paragraph the list its style names unless the paragraph says it has none.
TEST(RtfWriter, ParagraphOutOfItsStylesListSaysSo) {
  TRtfFixture fixture({{Par(u"step")}, {Par(u"aside")}, {Par(u"plain")}});
  TDoc& doc = *fixture.doc;
  doc.AutoLists().push_back(CreateAutoList());
  const THandle list = doc.AutoLists().back()->Handle();
  TStyleList& styles = doc.Styles();
  auto numbered = std::make_unique<TStyle>(styles);
  numbered->Name = numbered->DisplayName = u"Numbered Step";
  // The style builds on the built-in style with number 0 and adds a list and level of its own.
  numbered->BaseIndex = styles.IndexOfBuiltIn(0);
  SetParProp(numbered->ParFormat, ppList, static_cast<int32_t>(list));
  SetParProp(numbered->ParFormat, ppListLevel, 0);
  styles.AddStyle(std::move(numbered));
  // The style was moved into the list, so the pointer can no longer be used, and its index is
  // taken as the last one.
  const int32_t numberedIndex = styles.Count() - 1;
  for (int32_t p = 0; p < 2; ++p) {
    SetParProp(doc.Par(p).Format(), ppStyle, numberedIndex);
    SetParProp(doc.Par(p).Format(), ppListLevel, 0);
  }
  SetParProp(doc.Par(0).Format(), ppList, static_cast<int32_t>(list));
  // This paragraph has the numbered style but list 0, the one combination that needs \ls0. The
  // third also has list 0, but its style names no list, so nothing has to be said there.
  SetParProp(doc.Par(1).Format(), ppList, 0);
  SetParProp(doc.Par(2).Format(), ppList, 0);
  RenumberLists(doc);
  const std::string rtf = fixture.Body();
  const size_t off = rtf.find("\\ls0");
  ASSERT_NE(off, std::string::npos) << rtf;
  // Position shows which paragraph the word belongs to: after "step" and before "aside". The last
  // check makes sure that the third paragraph adds no second \ls0.
  EXPECT_LT(rtf.find("step"), off) << rtf;
  EXPECT_LT(off, rtf.find("aside")) << rtf;
  EXPECT_EQ(rtf.find("\\ls0", off + 1), std::string::npos) << rtf;
}

// What the writer writes for it reads back so: "\\ls0" keeps a paragraph out of its style's list,
// and the next paragraph, which says nothing, takes the style's list again.
TEST(RtfWriter, AParagraphOutOfItsStylesListReadsBackOutOfIt) {
  // The style sheet comes before the list tables here, so the style's \ls1 names an override that
  // is defined later, and that override leads to list 7. Each \pard clears the paragraph's
  // properties, so the third paragraph cannot keep the second's \ls0 and gets its list from \s1
  // alone.
  const std::unique_ptr<TDoc> doc = LoadRtfBytes(
      "{\\rtf1\\ansi{\\fonttbl{\\f0 Arial;}}{\\stylesheet{\\s0 Normal;}{\\s1\\ls1\\ilvl0 Numbered Step;}}"
      "{\\*\\listtable{\\list{\\listlevel\\levelnfc0{\\leveltext\\'02\\'00.;}{\\levelnumbers\\'01;}}\\listid7}}"
      "{\\*\\listoverridetable{\\listoverride\\listid7\\listoverridecount0\\ls1}}"
      "\\pard\\s1 step\\par\\pard\\s1\\ls0 aside\\par\\pard\\s1 next\\par}");
  // At least three, not exactly three, because the closing \par may leave one more paragraph.
  ASSERT_GE(doc->ParCount(), 3);
  const int32_t list = GetParProp(doc->Par(0).Format(), ppList);
  EXPECT_NE(list, 0) << "the style's list";
  EXPECT_EQ(GetParProp(doc->Par(1).Format(), ppList), 0);
  EXPECT_EQ(GetParProp(doc->Par(2).Format(), ppList), list);
}

TEST(RtfWriter, KeepAllListsWritesUnusedLists) {
  for (const bool keep : {false, true}) {
    TRtfFixture fixture({{Par(u"a")}});
    fixture.doc->AutoLists().push_back(CreateAutoList());
    fixture.doc->keepAllLists = keep;
    const std::string rtf = fixture.WriteToMemory();
    // Comparing the search result with keep tests both directions: the unused list's override must
    // be there with the setting and must be missing without it.
    EXPECT_EQ(rtf.find("{\\listoverride\\listid65536\\listoverridecount0\\ls1}") != std::string::npos, keep) << rtf;
  }
}

TEST(RtfWriter, FieldAcrossSectionsWritesTheSectionAgainAfterIt) {
  TRtfFixture fixture({});
  TDoc& doc = *fixture.doc;
  auto* first = new TSection(doc);
  first->SetDefaults();
  first->format.breakType = TSectionBreak::Continuous;
  TField* field = CreateField(kFieldTypePage).release();
  field->text = u"PAGE";
  // The field starts in the first section and ends in the second, so its groups are still open
  // when the section changes.
  FillParagraphs(doc,
                 {{TContentBuilder().Start(field->Handle()).Text(u"a").Token(ttSectionBreak, static_cast<int32_t>(first->Handle()))},
                  {TContentBuilder().Text(u"b").End(field->Handle()).Mark()}},
                 {field});
  doc.AddSectionFront(first);
  // The last section counts lines by 3, which gives the second section a recognizable word,
  // \linemod3, to look for.
  doc.Sections().back()->lineNumbering.countBy = 3;
  doc.UpdateSectionRanges();
  const std::string rtf = fixture.Body();
  // Closing the field's groups forgets the second section's words: they follow once more.
  const size_t end = rtf.find("}}}}\\sectd");
  // The four braces close the field, and \sectd right behind them begins the repeated section
  // words. Searching from there on keeps an earlier copy of the same words, written inside the
  // field, from satisfying the checks.
  ASSERT_NE(end, std::string::npos) << rtf;
  const size_t linemod = rtf.find("\\linemod3", end);
  ASSERT_NE(linemod, std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\sbknone", linemod), std::string::npos) << rtf;
}
