/*
 * Builds tables of contents through the operation dispatcher and checks the entries, their links
 * and page references, the styles behind them, and undo. The fixture document starts with an empty
 * paragraph holding the caret, followed by two headings among other text. A build puts one entry
 * per heading before that empty paragraph, so the headings move down by the number of entries.
 * With the caret inside an existing table, a build replaces it instead. Tests needing other
 * content refill this document or make their own. Page numbers read ? unless the fake layout
 * places paragraphs on pages.
 */
#include "document/ops/TableOfContents.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <vector>

#include "base/StyleSheet.h"
#include "base/TabTable.h"
#include "document/model/AutoList.h"
#include "document/model/Bookmarks.h"
#include "document/model/CaretAttributes.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/Shape.h"
#include "document/model/TableStructure.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/TableBuilder.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

class TableOfContentsTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallTableOfContentsMethods();
    // Occupies the name the table's own bookmark would get, which forces the suffix _2 that the
    // first test looks for.
    TField* taken = CreateBookmark(u"_Table_Of_Contents").release();
    FillParagraphs(doc, {{TContentBuilder().Mark()},
                         {TContentBuilder().Text(u"Intro").Token(ttSpecialChar, scTab).Text(u"part").Mark()},
                         {TContentBuilder().Text(u"body text").Mark()},
                         {TContentBuilder().Text(u"Details").Token(ttSpecialChar, scLineBreak).Text(u"more").Mark()},
                         {TContentBuilder().Start(taken->Handle()).Text(u"end").End(taken->Handle()).Mark()}},
                   {taken});
    // Outline level 0 leads to a TOC 1 entry and level 1 to TOC 2; the paragraphs without a level
    // set here get no entry.
    SetParProp(doc.Par(1).Format(), ppOutlineLevel, 0);
    SetParProp(doc.Par(3).Format(), ppOutlineLevel, 1);
    doc.caret = PosAt(0, 0);
  }
  bool Build(const TTocOptions& options) {
    return PerformOperation(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options});
  }
  std::u16string Text(int32_t par) {
    std::u16string text;
    doc.Par(par).BuildText(text);
    return text;
  }
  size_t BookmarkCount() {
    // Bookmarks are listed from the field list, so it has to be brought up to date before
    // counting.
    RefreshFieldList(doc);
    return doc.RangeObjects(kBookmarkList).size();
  }

  TShownDocument shown;
  // Must stay declared after shown, because members are initialized in declaration order and this
  // reference is taken from it.
  TDoc& doc = *shown.doc;
};

}  // namespace

TEST_F(TableOfContentsTest, EntriesLinkToHeadingBookmarksWithPageReferences) {
  TTocOptions options;
  ASSERT_TRUE(Build(options));
  EXPECT_EQ(Text(0), u"Intro part ?\x2");     // the tab became a space
  EXPECT_EQ(Text(1), u"Details more ?\x2");  // so did the line break
  EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppStyle), doc.Styles().IndexOfBuiltIn(19));
  EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppStyle), doc.Styles().IndexOfBuiltIn(20));
  RefreshFieldList(doc);
  // Field marks take up no position here: in "Intro part ?" the question mark is character 11, so
  // that position lies in the page reference, while character 1 lies only in the link text.
  TField* link = FieldOfTypeAt(doc, PosAt(0, 1), kFieldTypeHyperlink);
  TField* pageRef = FieldOfTypeAt(doc, PosAt(0, 11), kFieldTypePageRef);
  ASSERT_TRUE(link && pageRef);
  const std::u16string target = ParseHyperlinkField(link->text).bookmark;
  EXPECT_EQ(pageRef->text, u"PAGEREF " + target);
  ASSERT_NE(FindBookmark(doc, target), nullptr);
  // The heading was paragraph 1; two entries inserted above it make it paragraph 3.
  EXPECT_EQ(FieldRange(doc, *FindBookmark(doc, target)).start.paragraph, 3);  // the heading, after the TOC
  ASSERT_NE(FindBookmark(doc, u"_Table_Of_Contents_2"), nullptr);  // the name was taken
  ASSERT_NE(FieldOfTypeAt(doc, PosAt(0, 0), kFieldTypeToc), nullptr);

  // Built again over the old one: the headings' bookmarks are reused and the TOC's own goes with
  // the old text.
  const size_t bookmarks = BookmarkCount();
  // A position inside the second entry, which makes the build find the old table and replace it.
  // Paragraph 2 is then still the empty one and paragraph 3 the first heading, so no second table
  // was added.
  doc.caret = PosAt(1, 3);
  TTocOptions keep;
  keep.keepCode = 1;
  ASSERT_TRUE(Build(keep));
  EXPECT_EQ(Text(0), u"Intro part ?\x2");
  EXPECT_EQ(Text(2), u"\x2");
  EXPECT_EQ(Text(3), u"Intro\tpart\x2");
  EXPECT_EQ(BookmarkCount(), bookmarks);
  EXPECT_NE(FindBookmark(doc, u"_Table_Of_Contents_2"), nullptr);
}

TEST_F(TableOfContentsTest, PageNumbersShowAtOnceAndGoWithTheTableInOneUndo) {
  // After the table's two entries and the paragraph it was built in, the headings are
  // paragraphs 3 and 5; they lie on the third and the fifth page.
  shown.layout.paginateToPar = [this](TDoc& target, int32_t par) {
    // The last argument counts pages from 0, so 2 shows as page 3 and 4 as page 5. A paragraph is
    // placed only once layout is asked to reach it.
    if (par >= 3) shown.layout.PlaceOnPage(target, 3, 2);
    if (par >= 5) shown.layout.PlaceOnPage(target, 5, 4);
  };
  TTocOptions options;
  const std::string dump =
      PerformCheckingUndoRedo(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options});
  EXPECT_EQ(Text(0), u"Intro part 3\x2");
  EXPECT_EQ(Text(1), u"Details more 5\x2");
  ASSERT_EQ(doc.History().Count(), 2);  // the table and its page numbers, chained
  EXPECT_EQ(doc.History().At(1).nameIndex, unTableOfContents);
}

TEST_F(TableOfContentsTest, NoHeadingsGiveTheRedMessage) {
  // Level 9 marks a paragraph as no heading, so nothing is left to list. The build still succeeds
  // and puts the message where the entries would go.
  for (int32_t p = 0; p < doc.ParCount(); ++p) SetParProp(doc.Par(p).Format(), ppOutlineLevel, 9);
  ASSERT_TRUE(Build(TTocOptions{}));
  EXPECT_EQ(Text(0).substr(0, 52), u"No heading paragraphs can be found in this document.");
}

namespace {

constexpr int kToc1 = 19;
constexpr int kToc2 = 20;
constexpr int kToc3 = 21;

// Resolves the style first, so an indent it inherits counts as well as one set on the style
// itself.
int32_t StyleLeftIndent(TDoc& doc, int builtIn) {
  TParFormat format;
  ResolveStyleFormats(doc.Styles()[doc.Styles().IndexOfBuiltIn(builtIn)], nullptr, &format);
  return GetParProp(format, ppLeftIndent);
}

void SetStyleLeftIndent(TStyleList& styles, int builtIn, int32_t indent) {
  SetParProp(styles[styles.IndexOfBuiltIn(builtIn)].ParFormat, ppLeftIndent, indent);
}

// Loads every file as a style source whose only TOC style is TOC 1, indented 777 twips.
class TStyleSourceReader : public TDocumentFiles {
 public:
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
    loaded.push_back(options.fileName);
    TStyleList& styles = doc.Styles();
    // Removes TOC 2 to TOC 9, ids 20 to 27. The index is looked up anew for each id, since a
    // deletion can shift the others, and a negative one means the style is absent.
    for (int id = kToc2; id < kToc1 + 9; ++id)
      if (const int index = styles.IndexOfBuiltIn(id); index >= 0) styles.DeleteStyle(index);
    SetStyleLeftIndent(styles, kToc1, 777);
    return {};
  }
  std::vector<std::filesystem::path> loaded;
};

// The format's template: TOC 2 indented 555 twips, no TOC 3.
struct TTemplateShell : TNullDocShellHooks {
  TTemplateShell() {
    TStyleList& styles = formatTemplate->Styles();
    SetStyleLeftIndent(styles, kToc2, 555);
    styles.DeleteStyle(styles.IndexOfBuiltIn(kToc3));
  }
  std::shared_ptr<TDoc> FormatTemplate(TDoc&) override { return formatTemplate; }
  // Initialized before the constructor body runs, although it is declared below it, so the styles
  // can be edited there.
  std::shared_ptr<TDoc> formatTemplate = std::make_shared<TDoc>();
};

}  // namespace

TEST_F(TableOfContentsTest, StylesComeFromTheStyleSourceThenTheTemplateAndTheRestAreMadeStepByStep) {
  TStyleSourceReader reader;
  TDocumentFiles* previousFiles = SetDocumentFiles(&reader);
  TTemplateShell shell;
  TDocShellHooks* previousShell = SetDocShellHooks(&shell);
  TStyleList& styles = doc.Styles();
  // TOC 1 stays in the document to show that the style source overrides an existing style; TOC 2
  // and TOC 3 go so that they have to be found elsewhere or made.
  for (int id : {kToc2, kToc3}) styles.DeleteStyle(styles.IndexOfBuiltIn(id));
  const int32_t styleCount = styles.Count();
  const int32_t toc1Indent = StyleLeftIndent(doc, kToc1);

  TTocOptions options;
  options.styleSource = u"/styles/source.cod";
  PerformCheckingUndoRedo(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options});
  // One load in total: undo and redo during the check must not read the style source again.
  ASSERT_EQ(reader.loaded, std::vector<std::filesystem::path>{"/styles/source.cod"});
  EXPECT_EQ(StyleLeftIndent(doc, kToc1), 777);        // the source's replaces the document's
  EXPECT_EQ(StyleLeftIndent(doc, kToc2), 555);        // the template fills what is missing
  // Neither the source nor the template has TOC 3, so it is derived from the level above with 240
  // twips more: 555 + 240 = 795.
  EXPECT_EQ(StyleLeftIndent(doc, kToc3), 555 + 240);  // made from TOC 2
  EXPECT_EQ(styles[styles.IndexOfBuiltIn(kToc3)].DisplayName, u"TOC 3");
  EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppLeftIndent), 555);  // the entries look like their styles

  // Undone, the style sheet is the document's own again.
  doc.History().Undo();
  EXPECT_EQ(styles.Count(), styleCount);
  EXPECT_EQ(StyleLeftIndent(doc, kToc1), toc1Indent);
  EXPECT_LT(styles.IndexOfBuiltIn(kToc2), 0);

  // A rebuild that keeps the code reads no style source.
  doc.History().Redo();
  doc.caret = PosAt(1, 2);
  TTocOptions keep = options;
  keep.keepCode = 1;
  ASSERT_TRUE(Build(keep));
  EXPECT_EQ(reader.loaded.size(), 1u);
  // Both hooks point to locals of this test, so the previous ones are put back before those go out
  // of scope.
  SetDocShellHooks(previousShell);
  SetDocumentFiles(previousFiles);
}

TEST_F(TableOfContentsTest, EntriesCarryTheHeadingsCharacterFormatting) {
  FillParagraphs(doc, {{TContentBuilder().Mark()},
                       {TContentBuilder()
                            .Token(cpBold, 1)
                            .Text(u"Intro")
                            .Token(ttSpecialChar, scTab)
                            .Token(cpLanguage, 1036)
                            .Text(u"partie")
                            .Token(ttSpecialChar, scNonBreakingSpace)
                            .Text(u"2")
                            .Mark()}});
  SetParProp(doc.Par(1).Format(), ppOutlineLevel, 0);
  doc.caret = PosAt(0, 0);
  TTocOptions options;
  PerformCheckingUndoRedo(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options});
  // The non-breaking space is kept, unlike the tab, which became a plain space. The literal is
  // split because \xB followed directly by 2 would be read as the single character \xB2.
  EXPECT_EQ(Text(0), u"Intro partie\xB" u"2 ?\x2");
  TCharProps at;
  // Character 7 is the a of "partie", behind the point where the heading switches to language
  // 1036.
  CharPropsAt(doc.Par(0), 7, at);
  EXPECT_EQ(at[cpLanguage], 1036);  // the heading's language stays with its words
  CharPropsAt(doc.Par(0), 0, at);
  TCharProps styled;
  ResolveStyleFormats(doc.Styles()[doc.Styles().IndexOfBuiltIn(kToc1)], &styled, nullptr);
  EXPECT_EQ(at[cpBold], styled[cpBold]);  // the look is the TOC style's
  // Character 15 is the question mark. It is generated text, so it takes the default language and
  // not the one the heading ended in.
  CharPropsAt(doc.Par(0), 15, at);        // the page number
  EXPECT_EQ(at[cpLanguage], DefaultCharProps()[cpLanguage]);
}

TEST_F(TableOfContentsTest, RightAlignedNumbersGetARightTabThatARebuildReadsBack) {
  TTocOptions options;
  options.rightAligned = 1;
  options.tabLeader = 1;
  ASSERT_TRUE(Build(options));
  // The number now follows a tab instead of a space, and that tab needs the right-aligned stop
  // checked below.
  EXPECT_EQ(Text(0), u"Intro part\t?\x2");
  const TTabTable& tabs = TabManager().Table(GetParProp(doc.Par(0).Format(), ppTabTable));
  ASSERT_EQ(tabs.Count(), 1);
  const TTabStop stop = UnpackTabStop(tabs[0]);
  EXPECT_EQ(stop.alignment, TTabAlign::Right);
  EXPECT_EQ(stop.leader, TTabLeader::Dots);
  doc.UpdateSectionRanges();
  EXPECT_EQ(stop.position, doc.Sections().front()->pageSettings.textWidth);

  TTocOptions read;
  // Both values start out opposite to what the table was built with, so they can only match if
  // ReadTocLayout sets them from the existing entries.
  read.rightAligned = 0;
  read.pageNumbers = 0;
  RefreshFieldList(doc);
  ReadTocLayout(doc, FieldRange(doc, *FieldOfTypeAt(doc, PosAt(0, 0), kFieldTypeToc)), read);
  EXPECT_EQ(read.rightAligned, 1);
  EXPECT_EQ(read.pageNumbers, 1);
  EXPECT_EQ(read.tabLeader, 1);
}

TEST_F(TableOfContentsTest, NoteMarksVanishAndAnUnknownBookmarkIsSaid) {
  FillParagraphs(doc, {{TContentBuilder().Mark()},
                       {TContentBuilder().Text(u"Heading").Token(ttSpecialChar, scNoteNumber).Text(u" one").Mark()}});
  SetParProp(doc.Par(1).Format(), ppOutlineLevel, 0);
  doc.caret = PosAt(0, 0);
  TTocOptions options;
  options.pageNumbers = 0;
  ASSERT_TRUE(Build(options));
  // The note number leaves no space behind: "Heading" and " one" join with just the space the
  // heading already had. With page numbers off the entry ends there.
  EXPECT_EQ(Text(0), u"Heading one\x2");

  doc.caret = PosAt(0, 2);
  TTocOptions scoped;
  scoped.keepCode = 0;
  scoped.bookmark = u"nowhere";
  ASSERT_TRUE(Build(scoped));
  // The message replaces the old table's first entry, and the build still reports success. Only
  // the first 48 characters are compared, which is why the text stops inside a word.
  EXPECT_EQ(Text(0).substr(0, 48), u"The \"nowhere\" bookmark could not be found in thi");
}

TEST_F(TableOfContentsTest, ARebuildKeepingTheCodeKeepsTheEntriesFormatting) {
  ASSERT_TRUE(Build(TTocOptions{}));
  const int toc1 = doc.Styles().IndexOfBuiltIn(19);
  TParFormat styled;
  ResolveStyleFormats(doc.Styles()[toc1], nullptr, &styled);
  const int32_t styleIndent = GetParProp(styled, ppLeftIndent);
  // Gives the first entry a direct indent 1440 twips beyond its style, then rebuilds from inside
  // the table. A failed ASSERT here leaves only the lambda, not the whole test.
  auto rebuild = [&](uint8_t keepCode) {
    SetParProp(doc.Par(0).Format(), ppLeftIndent, styleIndent + 1440);
    doc.caret = PosAt(0, 2);
    TTocOptions options;
    options.keepCode = keepCode;
    ASSERT_TRUE(Build(options));
    EXPECT_EQ(Text(0), u"Intro part ?\x2");
  };
  // A plain rebuild gives the entries their styles' look again.
  rebuild(0);
  EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppLeftIndent), styleIndent);
  // Keeping the code keeps the look: the style follows the entry first.
  rebuild(1);
  // The indent survives because the build first copies it into TOC 1 and then applies that style
  // to the new entry.
  EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppLeftIndent), styleIndent + 1440);
  ResolveStyleFormats(doc.Styles()[toc1], nullptr, &styled);
  EXPECT_EQ(GetParProp(styled, ppLeftIndent), styleIndent + 1440);
  EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppStyle), doc.Styles().IndexOfBuiltIn(20));
  // Undone, the style is as it was.
  doc.History().Undo();
  ResolveStyleFormats(doc.Styles()[toc1], nullptr, &styled);
  EXPECT_EQ(GetParProp(styled, ppLeftIndent), styleIndent);
}

TEST_F(TableOfContentsTest, ATocInATableCellStaysInTheCell) {
  TTableBuilder(doc).Text(u"Heading").Grid("x|", 3000).Text(u"");
  SetParProp(doc.Par(0).Format(), ppOutlineLevel, 0);
  doc.caret = PosAt(2, 0);  // the second cell
  TTocOptions options;
  PerformCheckingUndoRedo(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options});
  // The entry becomes an ordinary paragraph within the second cell, and the cell's own closing
  // mark stays behind it as an empty paragraph. The row therefore keeps its two cells.
  EXPECT_EQ(ParTexts(doc), "Heading$ x| Heading ?$ | # $");
  EXPECT_TRUE(IsTablePar(doc, 2));
}

TEST_F(TableOfContentsTest, RightAlignedNumbersInACellTabAtTheCellsInnerWidth) {
  TTableBuilder(doc).Text(u"Heading").Grid("x|", 3000).Text(u"");
  SetParProp(doc.Par(0).Format(), ppOutlineLevel, 0);
  doc.caret = PosAt(2, 0);  // the second cell
  TTocOptions options;
  options.rightAligned = 1;
  PerformCheckingUndoRedo(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options});
  EXPECT_EQ(Text(2), u"Heading\t?\x2");
  const TTabTable& tabs = TabManager().Table(GetParProp(doc.Par(2).Format(), ppTabTable));
  ASSERT_EQ(tabs.Count(), 1);
  // That is 3000 - 216 = 2784, a distance within the cell: the 3000 twips of the first cell in
  // front of it are not added.
  EXPECT_EQ(UnpackTabStop(tabs[0]).position, 3000 - 2 * 108);  // between the row's paddings
}

TEST_F(TableOfContentsTest, PicturesAndFieldsInAHeadingComeIntoItsEntryAsCopies) {
  auto* picture = new TShape(&doc);
  doc.AddShape(picture);
  TField* page = CreateField(kFieldTypePage).release();
  page->text = u" PAGE ";
  FillParagraphs(doc, {{TContentBuilder().Mark()},
                       {TContentBuilder()
                            .Text(u"Sum")
                            .Token(ttShape, static_cast<int32_t>(picture->Handle()))
                            .Start(page->Handle())
                            .Text(u"1")
                            .End(page->Handle())
                            .Mark()}},
                 {page});
  SetParProp(doc.Par(1).Format(), ppOutlineLevel, 0);
  doc.caret = PosAt(0, 0);
  TTocOptions options;
  // Without page numbers, the 1 in the entry can only come from the copied PAGE field.
  options.pageNumbers = 0;
  PerformCheckingUndoRedo(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options});
  // The picture shows as <10>. The entry comes first, then the empty paragraph the table was built
  // in, then the unchanged heading.
  EXPECT_EQ(ParTexts(doc), "Sum<10>1$ $ Sum<10>1$");
  // The entry has a picture and a PAGE field of its own, inside its link.
  ASSERT_EQ(doc.Shapes().size(), 2u);
  EXPECT_NE(doc.Shapes()[0], doc.Shapes()[1]);
  for (const TShape* shape : doc.Shapes()) EXPECT_EQ(shape->Doc(), &doc);
  RefreshFieldList(doc);
  std::vector<const TField*> pages;
  for (const TField* field : doc.RangeObjects())
    if (field->FieldType() == kFieldTypePage) pages.push_back(field);
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NE(pages[0], pages[1]);
  EXPECT_EQ(pages[0]->text, pages[1]->text);
  // Character 4 is the 1 shown by the field, after the three letters of "Sum" and the picture. The
  // field found there must not be the heading's own object.
  const TField* entryPage = FieldOfTypeAt(doc, PosAt(0, 4), kFieldTypePage);
  ASSERT_NE(entryPage, nullptr);
  EXPECT_NE(entryPage, page);
  EXPECT_NE(FieldOfTypeAt(doc, PosAt(0, 4), kFieldTypeHyperlink), nullptr);
}

TEST_F(TableOfContentsTest, AHeadingsListLabelLeadsItsEntryAsPlainText) {
  struct TCase {
    const char* name;
    TListFollower follower;
    std::u16string entry;
  };
  const TCase cases[] = {
      {"tab after the number", TListFollower::Tab, u"1. Heading ?\x2"},
      {"nothing after the number", TListFollower::Nothing, u"1.Heading ?\x2"},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A document of its own per case: the fields of an earlier table would still be listed.
    TShownDocument caseShown;
    // Hides the fixture's document of the same name. The helpers Build and Text still use the
    // fixture's, so this loop calls PerformOperation and BuildText directly.
    TDoc& doc = *caseShown.doc;
    FillParagraphs(doc, {{TContentBuilder().Mark()}, {TContentBuilder().Text(u"Heading").Mark()}});
    doc.AutoLists().push_back(CreateAutoList());
    TAutoList& list = *doc.AutoLists().back();
    // The zero character stands for the level's number, so the label reads "1." here. The braces
    // matter: built from a plain literal, the string would end at that zero.
    list.levels[0].numberText = std::u16string{u'\0', u'.'};
    // A tab after the number turns into a space in the entry, giving "1. Heading"; with no
    // follower the label touches the text, as in "1.Heading".
    list.levels[0].follower = c.follower;
    SetParProp(doc.Par(1).Format(), ppList, static_cast<int32_t>(list.Handle()));
    SetParProp(doc.Par(1).Format(), ppListLevel, 0);
    SetParProp(doc.Par(1).Format(), ppOutlineLevel, 0);
    // The list was attached directly, so the numbers have to be marked stale to be worked out
    // before the label is read.
    doc.Flags().Set(TDocFlag::ListNumbersStale);
    doc.caret = PosAt(0, 0);
    const TTocOptions options;
    ASSERT_TRUE(PerformOperation(doc, TOperationKind::BuildTableOfContents, TTableOfContentsArgs{.options = &options}));
    std::u16string entry;
    doc.Par(0).BuildText(entry);
    EXPECT_EQ(entry, c.entry);
  }
}
