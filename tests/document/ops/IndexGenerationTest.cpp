/*
 * Checks how index text is composed from entry field codes and how a finished index lands in a
 * document. The first two tests hand made-up sources to ParseIndexField and ComposeIndex and
 * compare a text rendering of the lines. The later ones go through PerformOperation:
 * MarkAllIndexEntries puts XE fields into the text, the caret is set where the index belongs, and
 * BuildIndex collects the fields with their pages. InstallIndexOperationMethods runs before those
 * operations. Two small layouts at hand control which page a paragraph stands on, so that the
 * expected page numbers are known.
 */
#include "document/ops/IndexGeneration.h"

#include <gtest/gtest.h>

#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// Lines as "level|text|pages", markers shown as <0>..<5>; headings as "#letter".
std::vector<std::string> Describe(const std::vector<TIndexLine>& lines) {
  std::vector<std::string> out;
  auto plain = [](const std::u16string& text) {
    std::string s;
    for (size_t i = 0; i < text.size(); ++i) {
      // A tab followed by another unit is read as a marker, and both units are consumed: tab, '0',
      // '1', tab, '1' comes out as "<0>1<1>". A tab at the very end has nothing to pair with and
      // is kept as a plain character.
      if (text[i] == u'\t' && i + 1 < text.size()) {
        s += "<" + std::string(1, static_cast<char>(text[++i])) + ">";
        continue;
      }
      // Each UTF-16 unit from 0x80 up becomes one "?", so the accented entry of the heading test
      // reads "?t?" and the expectations stay plain ASCII.
      s += text[i] < 0x80 ? std::string(1, static_cast<char>(text[i])) : "?";
    }
    return s;
  };
  for (const TIndexLine& line : lines) {
    // A heading drops its level and pages here, so an expectation on a heading line checks nothing
    // but its kind and text.
    if (line.kind == TIndexLineKind::Heading) out.push_back("#" + plain(line.text));
    else out.push_back(std::to_string(line.level) + "|" + plain(line.text) + "|" + plain(line.pages));
  }
  return out;
}

std::vector<TIndexLine> Compose(const std::u16string& indexCode, const std::vector<TIndexSource>& sources) {
  // The callback turns zero-based pages into the printed number, page 0 into "1". It adds the page
  // to one character, so it yields a digit up to page 8 and no further.
  return ComposeIndex(ParseIndexField(indexCode, 1033), sources,
                      [](int32_t page) { return std::u16string(1, static_cast<char16_t>(u'1' + page)); });
}

// The range fields keep their defaults; a test that needs a page range or a missing bookmark sets
// them on the returned source.
TIndexSource Entry(std::u16string code, int32_t page) {
  TIndexSource source;
  source.code = std::move(code);
  source.page = page;
  return source;
}

}  // namespace

TEST(IndexGeneration, LevelsPagesAndRanges) {
  TIndexSource range = Entry(u"XE \"span\" \\r \"mark\"", 0);
  // The printed range comes from these zero-based pages, 2 to 4 giving "3-5", and not from page 0,
  // where the entry itself stands.
  range.rangeFirst = 2;
  range.rangeLast = 4;
  TIndexSource missing = Entry(u"XE \"lost\" \\r \"gone\"", 1);
  // With the bookmark missing there are no range pages to print. The error text names the entry's
  // own page instead, zero-based 1 shown as page 2.
  missing.rangeMissing = true;
  // The order is deliberately unsorted, and "three" occurs twice on the same page to show that
  // equal page numbers are merged into one.
  const std::vector<TIndexSource> sources = {
      Entry(u"XE \"a:c\"", 0), Entry(u"XE \"a:b\"", 1), Entry(u"XE \"three\"", 2), Entry(u"XE \"three\"", 2),
      Entry(u"XE \"bold\" \\b", 0), range, missing, Entry(u"XE \"ref\" \\t \"See other\"", 0)};
  // "a" has no source of its own; its line is made as the parent of "a:b" and "a:c" and therefore
  // carries no pages. A page made bold by \b is wrapped in markers <0> and <1>, and a \t entry
  // shows its reference text in place of a page.
  EXPECT_EQ(Describe(Compose(u"INDEX", sources)),
            (std::vector<std::string>{"0|a|", "1|b|2", "1|c|1", "0|bold|<0>1<1>",
                                      "0|lost|<0><4>Error: invalid bookmark \"gone\" in entry on page 2!<5><1>",
                                      "0|ref|<2>See <3>other", "0|span|3-5", "0|three|3"}));
}

TEST(IndexGeneration, HeadingLettersFoldAccentsAndNothingFoundIsSaid) {
  // The accented word must sort and group as if written with a plain E: it shares the heading with
  // "echo" and follows it, because c comes before t.
  const std::vector<TIndexSource> sources = {Entry(u"XE \"\u00C9t\u00E9\"", 0), Entry(u"XE \"echo\"", 1),
                                             Entry(u"XE \"zulu\"", 2)};
  EXPECT_EQ(Describe(Compose(u"INDEX \\h \"A\"", sources)),
            (std::vector<std::string>{"#E", "0|echo|2", "0|?t?|1", "#Z", "0|zulu|3"}));
  // No source carries the \f "x" that this index asks for, so all are filtered out. The result is
  // still one line, with the message as its text and empty pages, rather than an empty list.
  EXPECT_EQ(Describe(Compose(u"INDEX \\f \"x\"", sources)),
            (std::vector<std::string>{"0|<0><4>No index entries found.<5><1>|"}));
  // The comparison goes level by level: equal first levels are decided by the second, and an entry
  // without a second level precedes its own subentries.
  EXPECT_LT(CompareIndexEntries(u"a:b", u"a:c", 1033), 0);
  EXPECT_LT(CompareIndexEntries(u"a", u"a:b", 1033), 0);
}

TEST(IndexGeneration, BuildsIntoTheDocumentAndMarksWholeWordsOncePerParagraph) {
  InstallIndexOperationMethods();
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  // The first paragraph holds the word twice and must get one mark; the second holds it inside a
  // longer word and must get none. The empty third paragraph is where the index goes.
  FillParagraphs(doc, {{TContentBuilder().Text(u"apple pie and apple tart").Mark()},
                       {TContentBuilder().Text(u"pineapple only").Mark()},
                       {TContentBuilder().Text(u"").Mark()}});
  TMarkAllIndexEntriesArgs mark;
  mark.texts = {u"apple"};
  mark.codes = {u"XE \"apple\""};
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::MarkAllIndexEntries, mark));
  EXPECT_EQ(IndexEntries(doc).size(), 1u);
  EXPECT_FALSE(PerformOperation(doc, TOperationKind::MarkAllIndexEntries, mark));  // marked already

  doc.caret = PosAt(2, 0);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::BuildIndex, TBuildIndexArgs{.fieldCode = u"INDEX"}));
  std::u16string text;
  doc.Par(2).BuildText(text);
  // Without an \e switch the page number follows the entry text after a comma and a space.
  EXPECT_EQ(text, u"apple, 1\x2");
  RefreshFieldList(doc);
  ASSERT_NE(FieldOfTypeAt(doc, PosAt(2, 0), kFieldTypeIndex), nullptr);
  // Built again at the same place: the old index goes.
  doc.caret = PosAt(2, 3);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::BuildIndex, TBuildIndexArgs{.fieldCode = u"INDEX"}));
  // The four paragraphs are the two with text, the index line and the empty one that the index
  // pushed down. An old index left in place would raise the count.
  EXPECT_EQ(doc.ParCount(), 4) << DumpDocument(doc);
}

namespace {

// Every pagination puts the first paragraph one page further on.
class TShiftingLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  // The increment comes before the modulo, so runs 1, 2, 3 place the paragraph on pages 1, 2, 3,
  // and run 50 wraps to page 0. Two successive runs never agree on the page, so a built index is
  // out of date after the next pagination.
  void Paginate(TDoc& doc, int32_t, int32_t) override { PlaceOnPage(doc, 0, ++m_runs % 50); }

 private:
  int32_t m_runs = 0;
};

}  // namespace

TEST(IndexGeneration, EntriesThatKeepMovingStopTheRebuildsAfterFive) {
  InstallIndexOperationMethods();
  TCallLog log;
  TShiftingLayout layout{log};
  TFakeWindowFactory factory{log};
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
  FillParagraphs(*doc, {{TContentBuilder().Text(u"word").Mark()}, {TContentBuilder().Mark()}});
  TMarkAllIndexEntriesArgs mark;
  mark.texts = {u"word"};
  mark.codes = {u"XE \"word\""};
  ASSERT_TRUE(PerformOperation(*doc, TOperationKind::MarkAllIndexEntries, mark));
  // Taken after the marking, so that the difference below counts the history records of the builds
  // alone.
  const int32_t before = doc->History().Count();
  doc->caret = PosAt(1, 0);
  PerformOperation(*doc, TOperationKind::BuildIndex, TBuildIndexArgs{.fieldCode = u"INDEX"});
  EXPECT_EQ(doc->History().Count() - before, kMaxIndexRebuilds);
  doc->History().Undo();  // chained: all builds go at once
  // The cursor stands on the last applied record, counted from zero. If marking left one record,
  // before is 1 and a single Undo must bring the cursor to 0, the marking itself.
  EXPECT_EQ(doc->History().Cursor(), before - 1);
}

namespace {

// Paragraphs 0 and 1 on the first and third page.
class TTwoPageLayout : public TFakeLayout {
 public:
  using TFakeLayout::TFakeLayout;
  void Paginate(TDoc& doc, int32_t, int32_t) override {
    PlaceOnPage(doc, 0, 0);
    PlaceOnPage(doc, 1, 2);
  }
};

}  // namespace

TEST(IndexGeneration, PagesOfASectionThatRestartsNumberingCountFromItsStart) {
  InstallIndexOperationMethods();
  TCallLog log;
  TTwoPageLayout layout{log};
  TFakeWindowFactory factory{log};
  std::unique_ptr<TDoc> doc = CreateDocument(&layout);
  auto* first = new TSection(*doc);
  first->SetDefaults();
  FillParagraphs(*doc, {{TContentBuilder().Text(u"apple").Token(ttSectionBreak, static_cast<int32_t>(first->Handle()))},
                        {TContentBuilder().Text(u"apple").Mark()},
                        {TContentBuilder().Mark()}});
  // The new section goes in front because its break ends paragraph 0. The section the document
  // already had stays last, covers the two paragraphs after the break, and is the one whose
  // numbering starts at 10.
  doc->AddSectionFront(first);
  doc->Sections().back()->pageNumberStart = 10;
  TMarkAllIndexEntriesArgs mark;
  mark.texts = {u"apple"};
  mark.codes = {u"XE \"apple\""};
  ASSERT_TRUE(PerformOperation(*doc, TOperationKind::MarkAllIndexEntries, mark));
  doc->caret = PosAt(2, 0);
  ASSERT_TRUE(PerformOperation(*doc, TOperationKind::BuildIndex, TBuildIndexArgs{.fieldCode = u"INDEX"}));
  std::u16string text;
  doc->Par(2).BuildText(text);
  // The second "apple" is on zero-based page 2, the first page of its section, so it prints the
  // section's start number 10 and not 3.
  EXPECT_EQ(text, u"apple, 1, 10\x2");
}

TEST(IndexGeneration, RightAlignedPagesGiveTheIndexStylesARightTabAtTheColumnWidth) {
  InstallIndexOperationMethods();
  struct TCase {
    const char* name;
    std::u16string code;
    int columns;
  };
  const TCase cases[] = {
      {"one column", u"INDEX \\e \"\t\"", 1},
      {"two columns", u"INDEX \\e \"\t\" \\c \"2\"", 2},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    TShownDocument shown;
    TDoc& doc = *shown.doc;
    FillParagraphs(doc, {{TContentBuilder().Text(u"apple").Mark()}, {TContentBuilder().Mark()}});
    TMarkAllIndexEntriesArgs mark;
    mark.texts = {u"apple"};
    mark.codes = {u"XE \"apple\""};
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::MarkAllIndexEntries, mark));
    doc.caret = PosAt(1, 0);
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::BuildIndex, TBuildIndexArgs{.fieldCode = c.code}));
    const int32_t entry = c.columns > 1 ? 2 : 1;  // behind the section break of an index in columns
    std::u16string text;
    doc.Par(entry).BuildText(text);
    EXPECT_EQ(text, u"apple\t1\x2");
    // The right tab is expected in the style and not just on the line, so the entry paragraph must
    // use this style; the check after the undo reads the same style again.
    const int index1 = doc.Styles().IndexOfBuiltIn(10);
    ASSERT_GE(index1, 0);
    EXPECT_EQ(GetParProp(doc.Par(entry).Format(), ppStyle), index1);
    const TTabTable& tabs = TabManager().Table(GetParProp(doc.Par(entry).Format(), ppTabTable));
    ASSERT_EQ(tabs.Count(), 1);
    const TTabStop stop = UnpackTabStop(tabs[0]);
    EXPECT_EQ(stop.alignment, TTabAlign::Right);
    EXPECT_EQ(stop.leader, TTabLeader::Dots);
    doc.UpdateSectionRanges();
    const int32_t width = doc.Sections().front()->pageSettings.textWidth;
    // A gap of 720 between neighbouring columns is taken off the text width and the rest is shared
    // out. One column keeps the full width; a text width of 9360 would give (9360 - 720) / 2 =
    // 4320 for two.
    EXPECT_EQ(stop.position, (width - (c.columns - 1) * 720) / c.columns);
    // Undone, the style has no tab again.
    doc.History().Undo();
    TParFormat styled;
    ResolveStyleFormats(doc.Styles()[index1], nullptr, &styled);
    EXPECT_EQ(TabManager().Table(GetParProp(styled, ppTabTable)).Count(), 0);
  }
}

namespace {

// Marks every whole word "apple" as an index entry.
void MarkApples(TDoc& doc) {
  // ASSERT_TRUE returns from this helper alone. When marking fails, the failure is recorded but
  // the calling test carries on.
  TMarkAllIndexEntriesArgs mark;
  mark.texts = {u"apple"};
  mark.codes = {u"XE \"apple\""};
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::MarkAllIndexEntries, mark));
}

}  // namespace

TEST(IndexGeneration, AnIndexInColumnsGetsAContinuousSectionOfItsOwn) {
  InstallIndexOperationMethods();
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  FillParagraphs(doc, {{TContentBuilder().Text(u"apple").Mark()}, {TContentBuilder().Text(u"after").Mark()}});
  TSection& original = *doc.Sections().front();
  // Set to a new page beforehand so that the continuous breaks checked below must come from the
  // build and cannot be left over from the original section.
  original.format.breakType = TSectionBreak::NewPage;
  MarkApples(doc);
  doc.caret = PosAt(1, 0);
  PerformCheckingUndoRedo(doc, TOperationKind::BuildIndex, TBuildIndexArgs{.fieldCode = u"INDEX \\c \"2\""}, 2);
  // The breaks stand in paragraphs of their own around the index: paragraph 1 ends the section
  // before it, paragraph 2 is the index line, paragraph 3 ends the columns, and the old text moves
  // to paragraph 4.
  EXPECT_EQ(ParTexts(doc), "apple$ <3> apple, 1$ <3> after$");
  doc.UpdateSectionRanges();
  ASSERT_EQ(doc.Sections().size(), 3u);
  const TSection& before = doc.SectionOfPar(0);
  const TSection& columns = doc.SectionOfPar(2);
  EXPECT_EQ(before.format.breakType, TSectionBreak::Continuous);
  EXPECT_EQ(before.format.columnCount, 1);
  EXPECT_EQ(columns.firstPar, 2);
  EXPECT_EQ(columns.format.columnCount, 2);
  EXPECT_EQ(columns.format.equalWidth, 1);
  // The text after the index flows on without a page break, in its own section.
  EXPECT_EQ(columns.format.breakType, TSectionBreak::Continuous);
  EXPECT_EQ(&doc.SectionOfPar(4), &original);

  // Built again at the same place, the old index goes with its sections.
  doc.caret = PosAt(2, 1);
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::BuildIndex, TBuildIndexArgs{.fieldCode = u"INDEX \\c \"3\""}));
  EXPECT_EQ(ParTexts(doc), "apple$ <3> apple, 1$ <3> after$");
  doc.UpdateSectionRanges();
  ASSERT_EQ(doc.Sections().size(), 3u);
  EXPECT_EQ(doc.SectionOfPar(2).format.columnCount, 3);
}

TEST(IndexGeneration, AnIndexInATableCellMakesNoSectionsAndTabsAtTheCellsInnerWidth) {
  InstallIndexOperationMethods();
  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TTableBuilder(doc).Text(u"apple").Grid("x|", 3000).Text(u"");
  MarkApples(doc);
  doc.caret = PosAt(2, 0);  // the second cell
  PerformCheckingUndoRedo(doc, TOperationKind::BuildIndex, TBuildIndexArgs{.fieldCode = u"INDEX \\e \"\t\" \\c \"2\""});
  // The cell holds the index line and then its own paragraph, and no <3> appears: the request for
  // two columns adds no section breaks inside a table.
  EXPECT_EQ(ParTexts(doc), "apple$ x| apple<9>1$ | # $");
  EXPECT_TRUE(IsTablePar(doc, 2));  // the index stays inside the cell
  doc.UpdateSectionRanges();
  EXPECT_EQ(doc.Sections().size(), 1u);
  const int index1 = doc.Styles().IndexOfBuiltIn(10);
  TParFormat styled;
  ResolveStyleFormats(doc.Styles()[index1], nullptr, &styled);
  const TTabTable& tabs = TabManager().Table(GetParProp(styled, ppTabTable));
  ASSERT_EQ(tabs.Count(), 1);
  // The width is 3000 - 216 = 2784, the whole inner width of the cell. It is not divided by two,
  // since the column switch has no effect here.
  EXPECT_EQ(UnpackTabStop(tabs[0]).position, 3000 - 2 * 108);  // between the row's paddings
}
