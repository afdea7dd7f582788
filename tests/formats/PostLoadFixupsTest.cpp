/*
 * Checks the passes that put a document in order once a reader has filled it: hidden bookmarks,
 * clashing names, styles, shapes, lists and linked pictures. Each test builds its document through
 * TLoaded, adds what a reader would have left in the document, the options or the load context,
 * and runs one pass on that context. The pass changes the document in place, and the test then
 * reads the model or its text dump. Text and objects are tied by handles, so fields and shapes are
 * created before the paragraphs that hold their tokens. The picture test also replaces
 * program-wide options and hooks, which scoped objects put back.
 */
#include "formats/PostLoadFixups.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "base/FormatProps.h"
#include "base/FormatRecords.h"
#include "base/ProgramOptions.h"
#include "base/StyleSheet.h"
#include "document/model/AutoList.h"
#include "document/model/ListNumbering.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/model/Shape.h"
#include "document/model/ShapeProps.h"
#include "document/model/Shape.h"
#include "platform/Bitmap.h"
#include "platform/ByteOrder.h"
#include "platform/PngCodec.h"
#include "platform/Utf.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TableBuilder.h"

namespace {

// A loaded document: one paragraph per bookmark, each bookmark around its paragraph's text, and
// the fields given after them.
struct TLoaded {
  // Works in a fixed order: the fields are created for their handles, the handles go into the
  // paragraphs' content, and only when the paragraphs stand are the fields added to the document.
  // Bookmarks take the first paragraphs and the other fields follow, so with no names the first
  // field is in paragraph 0.
  explicit TLoaded(const std::vector<std::u16string>& names, const std::vector<std::pair<uint8_t, std::u16string>>& fields = {})
      : doc(CreateWindowlessDocument()) {
    std::vector<TParDescription> pars;
    for (const std::u16string& name : names) {
      TField* bookmark = CreateBookmark(name).release();
      bookmarks.push_back(bookmark);
      pars.push_back({TContentBuilder().Start(bookmark->Handle()).Text(u"text").End(bookmark->Handle()).Mark()});
    }
    for (const auto& [type, code] : fields) {
      TField* field = CreateField(type).release();
      field->text = code;
      // The constructor's parameter hides the member of the same name, hence "this->" here and in
      // the loop that adds the fields.
      this->fields.push_back(field);
      pars.push_back({TContentBuilder().Start(field->Handle()).Text(u"1").End(field->Handle()).Mark()});
    }
    // With neither names nor fields the document still gets one empty paragraph; tests that start
    // from TLoaded({}) mostly replace it with content of their own.
    if (pars.empty()) pars.push_back({TContentBuilder().Mark()});
    FillParagraphs(*doc, pars);
    for (TField* field : bookmarks) doc->AddRangeObject(field);
    for (TField* field : this->fields) doc->AddRangeObject(field);
    // Several tests change options after this point, for example bookmarkNamesToAvoid, and expect
    // the pass to see the change, so the context has to work from the member itself.
    context = std::make_unique<TDocLoadContext>(*doc, options);
  }
  // Gives the bookmarks that are still in the document, in the order of its range objects. The
  // field list is refreshed first so that it matches the text after a pass has removed something.
  std::vector<std::u16string> Names() {
    RefreshFieldList(*doc);
    std::vector<std::u16string> names;
    for (const TField* field : doc->RangeObjects())
      if (field->Kind() == TFieldKind::Bookmark) names.push_back(field->text);
    return names;
  }

  std::unique_ptr<TDoc> doc;
  TDocOpeningOptions options;
  // Declared after doc and options, and so destroyed before both of them.
  std::unique_ptr<TDocLoadContext> context;
  // Plain pointers in the order of the names given: bookmarks[i] stands in paragraph i.
  std::vector<TField*> bookmarks;
  std::vector<TField*> fields;
};

// The numbers in the names are the data: "_CursorPos_12_34" gives paragraph 12 and character 34,
// "_WritingTarget_2_500_17" the kind, the amount and what it relates to. The collapsed mark
// instead acts on the paragraph it stands in.
TEST(PostLoadFixups, HiddenBookmarksGiveTheCaretTargetAndCollapsedHeadingsAndGo) {
  TLoaded loaded({u"_CursorPos_12_34", u"_WritingTarget_2_500_17", u"_collapsedh_1", u"Kept"});
  ReadHiddenBookmarks(*loaded.context);
  // The document has only four paragraphs, so the position is handed on as read and not limited to
  // the text at this stage.
  EXPECT_EQ(loaded.context->CaretPar, 12);
  EXPECT_EQ(loaded.context->CaretChar, 34);
  const TWritingTarget& target = loaded.doc->fileSettings.writingTarget;
  EXPECT_TRUE(target.set);
  EXPECT_EQ(target.kind, 2);
  EXPECT_EQ(target.amount, 500);
  EXPECT_EQ(target.relativeTo, 17);
  // Paragraph 2 is the one around the third name, "_collapsedh_1".
  EXPECT_EQ(GetParProp(loaded.doc->Par(2).Format(), ppCollapsed), 1);
  EXPECT_TRUE(loaded.doc->Flags().Test(TDocFlag::HasCollapsedHeadings));
  EXPECT_EQ(loaded.Names(), std::vector<std::u16string>{u"Kept"});
  // The text of a removed bookmark stays, without its marks.
  EXPECT_EQ(DumpDocument(*loaded.doc).substr(0, 13), "0|text<mark>\n");
}

// The first name has one number where two are needed and sets nothing. The second shows that case
// does not matter in the prefix, and that a part which is no number reads as 0 while the other
// part still counts. Both bookmarks go either way.
TEST(PostLoadFixups, ACursorPositionOfTheWrongShapeIsOnlyRemoved) {
  TLoaded loaded({u"_CursorPos_12", u"_cursorpos_x_5"});
  ReadHiddenBookmarks(*loaded.context);
  EXPECT_EQ(loaded.context->CaretPar, 0);  // the second is read, its paragraph no number
  EXPECT_EQ(loaded.context->CaretChar, 5);
  EXPECT_TRUE(loaded.Names().empty());
}

// One counter serves all the renamed bookmarks. Names are compared without regard to case, so
// "Intro" clashes with "INTRO" and becomes "Intro_qel1", and "intro2" then takes number 2.
TEST(PostLoadFixups, ClashingBookmarksOfAnInsertedDocumentAreRenamedWithTheirReferences) {
  const std::u16string forty(40, u'L');
  TLoaded loaded({u"Intro", u"intro2", u"Intro_qel7", u"Free", forty, u"1st mark"},
                 {{kFieldTypePageRef, u"PAGEREF Intro \\h"},
                  {kFieldTypeNoteRef, u"NOTEREF \"intro2\""},
                  {kFieldTypeHyperlink, u"HYPERLINK \\l \"Intro_qel7\""},
                  {kFieldTypeHyperlink, u"HYPERLINK \"http://example.com/\" \\l \"Intro\""}});
  loaded.options.bookmarkNamesToAvoid = {u"INTRO", u"intro2", u"Intro_qel7", u"Intro_qel3", forty};
  RenameClashingBookmarks(*loaded.context);
  EXPECT_EQ(loaded.bookmarks[0]->text, u"Intro_qel1");
  EXPECT_EQ(loaded.bookmarks[1]->text, u"intro2_qel2");
  // An old suffix is replaced and not added to: "Intro_qel7" goes back to "Intro" before it gets
  // its new number, so names do not grow with each insertion.
  EXPECT_EQ(loaded.bookmarks[2]->text, u"Intro_qel4");  // the counter passes 3, which is taken
  EXPECT_EQ(loaded.bookmarks[3]->text, u"Free");
  // The new name is held to 40 characters: the text is cut to 35 to make room for the five of
  // "_qel5".
  EXPECT_EQ(loaded.bookmarks[4]->text, std::u16string(35, u'L') + u"_qel5");
  EXPECT_EQ(loaded.bookmarks[5]->text, u"_st_mark");  // bad characters and a leading digit
  // Only the name inside the field code changes; the switch after it stays, and so do the quotes
  // in the next field.
  EXPECT_EQ(loaded.fields[0]->text, u"PAGEREF Intro_qel1 \\h");
  EXPECT_EQ(loaded.fields[1]->text, u"NOTEREF \"intro2_qel2\"");
  EXPECT_EQ(ParseHyperlinkField(loaded.fields[2]->text).bookmark, u"Intro_qel4");
  // A link to another document names a bookmark there.
  EXPECT_EQ(ParseHyperlinkField(loaded.fields[3]->text).bookmark, u"Intro");
  // The lookup by name has to find the same object under its new name, so the renaming may not
  // leave an old name behind in whatever the search uses.
  EXPECT_EQ(FindBookmark(*loaded.doc, u"Intro_qel1"), loaded.bookmarks[0]);
}

// With an empty list of names to avoid nothing can clash, so "Intro" gets no suffix. The hyphen in
// "a-b" is still replaced, and the reference to it has to follow or it would point nowhere.
TEST(PostLoadFixups, WithoutNamesToAvoidOnlyBadCharactersChange) {
  TLoaded loaded({u"Intro", u"a-b"}, {{kFieldTypePageRef, u"PAGEREF a-b"}});
  RenameClashingBookmarks(*loaded.context);
  EXPECT_EQ(loaded.bookmarks[0]->text, u"Intro");
  EXPECT_EQ(loaded.bookmarks[1]->text, u"a_b");
  EXPECT_EQ(loaded.fields[0]->text, u"PAGEREF a_b");
}

// The pictures count from 0 in the order they stand inside the bookmark. Each entry of
// PictureBulletLevels holds a list's handle, a level and a picture's number, and the pass turns
// that number into the picture's handle.
TEST(PostLoadFixups, PictureBulletsComeFromTheirBookmarkWhichGoesWithItsText) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  std::vector<THandle> pictures;
  for (int n = 0; n < 2; ++n) {
    auto* picture = new TShape(&doc);
    doc.AddShape(picture);
    pictures.push_back(picture->Handle());
  }
  // Created apart from TLoaded, because its content is two shape tokens and not plain text.
  // FillParagraphs gets the bookmark as its last argument, which does the work of AddRangeObject
  // here.
  TField* bookmark = CreateBookmark(u"_PictureBullets").release();
  FillParagraphs(doc, {{TContentBuilder()
                            .Text(u"a")
                            .Start(bookmark->Handle())
                            .Token(ttShape, static_cast<int32_t>(pictures[0]))
                            .Text(u" ")
                            .Token(ttShape, static_cast<int32_t>(pictures[1]))
                            .End(bookmark->Handle())
                            .Text(u"b")
                            .Mark()}},
                 {bookmark});
  auto list = std::make_unique<TAutoList>();
  // The reference is taken before the pointer moves into the document; the list itself stays where
  // it is, so the reference holds.
  TAutoList& multiLevel = *list;
  doc.AutoLists().push_back(std::move(list));
  list = std::make_unique<TAutoList>();
  list->flags |= TAutoList::kSingleLevelFlag;
  TAutoList& singleLevel = *list;
  doc.AutoLists().push_back(std::move(list));
  // Level 0 asks for picture 1 and level 4 for picture 0, which shows that the number counts and
  // not the order of the entries. Picture 2 is past the end of the two, so its level keeps no
  // handle.
  loaded.context->PictureBulletLevels = {{multiLevel.Handle(), 0, 1},
                                         {multiLevel.Handle(), 4, 0},
                                         {multiLevel.Handle(), 5, 2},  // no such picture
                                         {singleLevel.Handle(), 3, 0}};  // a level it does not use
  ReadPictureBulletsBookmark(*loaded.context);
  EXPECT_EQ(multiLevel.levels[0].pictureBullet, pictures[1]);
  EXPECT_EQ(multiLevel.levels[4].pictureBullet, pictures[0]);
  EXPECT_EQ(multiLevel.levels[5].pictureBullet, kNoHandle);
  EXPECT_EQ(singleLevel.levels[3].pictureBullet, kNoHandle);
  // The bullets' pictures stay in the document; the text around them goes.
  for (const THandle picture : pictures) EXPECT_NE(ShapeHandles().Lookup(picture), nullptr);
  // The space between the two pictures goes along with their tokens, while "a" and "b" outside the
  // bookmark stay.
  EXPECT_EQ(DumpDocument(doc), "0|ab<mark>\n");
  EXPECT_TRUE(loaded.Names().empty());
}

// With nothing between its marks there is no picture to hand out and no text to delete, yet the
// bookmark itself still has to go. Its lower-case name is recognised too.
TEST(PostLoadFixups, AnEmptyPictureBulletsBookmarkOnlyGoesItself) {
  TLoaded loaded({});
  TField* bookmark = CreateBookmark(u"_picturebullets").release();
  FillParagraphs(*loaded.doc, {{TContentBuilder().Text(u"a").Start(bookmark->Handle()).End(bookmark->Handle()).Text(u"b").Mark()}},
                 {bookmark});
  ReadPictureBulletsBookmark(*loaded.context);
  EXPECT_EQ(DumpDocument(*loaded.doc), "0|ab<mark>\n");
  EXPECT_TRUE(loaded.Names().empty());
}

namespace {

// A style as a reader leaves it: its own index, no list unless given.
TStyle& AddStyle(TDoc& doc, std::u16string name, int32_t builtInId, int32_t base) {
  // The base index is stored unchecked, so a style may name a base that is added after it, as a
  // file may list its styles in any order.
  auto style = std::make_unique<TStyle>(doc.Styles());
  style->Name = std::move(name);
  style->BuiltInId = builtInId;
  style->BaseIndex = base;
  // Every paragraph property starts unset, so that only what a test sets afterwards counts as
  // given by the style.
  style->ParFormat = AllUnsetParFormat();
  return doc.Styles().AddStyle(std::move(style));
}

}  // namespace

// Normal moves from index 2 to 0 and the others keep their order behind it, so old 0, 1, 2 become
// 1, 2, 0. Every stored index has to go through the same mapping: Quote's base 2 becomes 0 and its
// next style 1 becomes 2. The base -1 means none and stays.
TEST(PostLoadFixups, NormalComesFirstAndEveryStyleIndexFollows) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  // The list is emptied so that the first style added has index 0, as the indexes below assume.
  doc.Styles().Clear();
  AddStyle(doc, u"Quote", -1, 2).NextIndex = 1;
  AddStyle(doc, u"Heading 2", 2, 2).NextIndex = 2;
  AddStyle(doc, u"Normal", 0, -1);
  // The last value of each description is the paragraph's style, still by its index before the
  // reordering.
  FillParagraphs(doc, {{TContentBuilder().Text(u"q").Mark(), TStory::Main, false, 0},
                       {TContentBuilder().Text(u"h").Mark(), TStory::Main, false, 1},
                       {TContentBuilder().Text(u"n").Mark(), TStory::Main, false, 2}});
  NormalizeLoadedStyles(*loaded.context);
  const TStyleList& styles = doc.Styles();
  ASSERT_EQ(styles.Count(), 3);
  EXPECT_EQ(styles[0].Name, u"Normal");
  EXPECT_EQ(styles[1].Name, u"Quote");
  EXPECT_EQ(styles[2].Name, u"Heading 2");
  // AddStyle left this property unset; after the pass each style's paragraph format names the
  // style's own place in the list.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(GetParProp(styles[i].ParFormat, ppStyle), i) << i;
  EXPECT_EQ(styles[1].BaseIndex, 0);
  EXPECT_EQ(styles[1].NextIndex, 2);
  EXPECT_EQ(styles[2].NextIndex, 0);
  EXPECT_EQ(styles[0].BaseIndex, -1);
  for (const auto& [par, style] : {std::pair{0, 1}, {1, 2}, {2, 0}})
    EXPECT_EQ(GetParProp(doc.Par(par).Format(), ppStyle), style) << par;
  // A built-in heading has its outline level, and so have its paragraphs.
  EXPECT_EQ(GetParProp(styles[2].ParFormat, ppOutlineLevel), 1);
  // Outline levels count from 0, so Heading 2 gives 1.
  EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppOutlineLevel), 1);
}

// The paragraph names no style and so has index 0, which is Heading 1 until Normal is put in
// front. It has to follow its style to index 1 and get that heading's outline level, 0.
TEST(PostLoadFixups, AMissingNormalIsAddedFirst) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  doc.Styles().Clear();
  AddStyle(doc, u"Heading 1", 1, -1);
  FillParagraphs(doc, {{TContentBuilder().Text(u"h").Mark()}});
  NormalizeLoadedStyles(*loaded.context);
  ASSERT_EQ(doc.Styles().Count(), 2);
  EXPECT_EQ(doc.Styles()[0].Name, u"Normal");
  EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppStyle), 1);
  EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppOutlineLevel), 0);
}

// Each style is compared with its base, and equal values become unset. Quote's size 28 is also
// Normal's and goes; its bold and its alignment differ and stay.
TEST(PostLoadFixups, StylesReadWholeKeepOnlyWhatDiffersFromTheirBase) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  doc.Styles().Clear();
  TStyle& normal = AddStyle(doc, u"Normal", 0, -1);
  normal.CharProps[cpSize] = 28;
  normal.CharProps[cpLanguage] = 1031;
  TStyle& quote = AddStyle(doc, u"Quote", -1, 0);
  quote.CharProps[cpSize] = 28;  // the base's
  quote.CharProps[cpBold] = 1;
  SetParProp(quote.ParFormat, ppAlignment, 1);
  // Set to false by hand, as a reader would, before the pass: this is what asks for the comparison
  // with the base.
  loaded.context->StylesAreFull = false;
  NormalizeLoadedStyles(*loaded.context);
  const TStyle& normalized = doc.Styles()[1];
  EXPECT_EQ(normalized.CharProps[cpSize], kUnsetProp);
  EXPECT_EQ(normalized.CharProps[cpBold], 1);
  EXPECT_EQ(GetParProp(normalized.ParFormat, ppAlignment), 1);
  // The style's own index is no formatting and has to outlive the comparison with the base.
  EXPECT_EQ(GetParProp(normalized.ParFormat, ppStyle), 1);
  // Normal has no base and is measured against the defaults instead.
  EXPECT_EQ(doc.Styles()[0].CharProps[cpSize], 28);  // differs from the program's default
  EXPECT_EQ(doc.Styles()[0].CharProps[cpLanguage], kUnsetProp);
}

// A reader leaves a list's number from the file in the style, and the pass has to turn it into the
// handle of the document's list. The paragraphs of the style then take the list and level that
// result.
TEST(PostLoadFixups, StyleListsNameTheDocumentsListsAndTheirParagraphsFollow) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  doc.Styles().Clear();
  AddStyle(doc, u"Normal", 0, -1);
  auto list = std::make_unique<TAutoList>();
  // Both numbers lead to this one list, so the styles that name 5 and 6 end with the same handle.
  list->overrideNumbers = {5, 6};
  const int32_t handle = static_cast<int32_t>(list->Handle());
  doc.AutoLists().push_back(std::move(list));
  struct TCase {
    // The list and level as read; the two fields after them hold what the style should have in the
    // end.
    int32_t list;
    int32_t level;
    int32_t wantList;
    int32_t wantLevel;
  };
  // Lists as read by their number: known, unknown (no list, no level), a level out of range.
  const std::vector<TCase> cases = {{6, 3, handle, 3}, {9, 3, 0, kUnsetProp}, {5, 12, handle, 0}, {kUnsetProp, 4, 0, 4}};
  std::vector<TParDescription> pars;
  for (size_t i = 0; i < cases.size(); ++i) {
    TStyle& style = AddStyle(doc, u"Listed " + std::u16string(1, static_cast<char16_t>(u'a' + i)), -1, 0);
    SetParProp(style.ParFormat, ppList, cases[i].list);
    SetParProp(style.ParFormat, ppListLevel, cases[i].level);
    // Normal has index 0, so the style of case i has index i + 1, here and where the results are
    // read.
    pars.push_back({TContentBuilder().Text(u"x").Mark(), TStory::Main, false, static_cast<int32_t>(i) + 1});
  }
  FillParagraphs(doc, pars);
  loaded.options.format = TDocFormat::Rtf;
  loaded.context->ListsMerged = true;
  NormalizeLoadedStyles(*loaded.context);
  for (size_t i = 0; i < cases.size(); ++i) {
    const TStyle& style = doc.Styles()[static_cast<int>(i) + 1];
    EXPECT_EQ(GetParProp(style.ParFormat, ppList), cases[i].wantList) << i;
    EXPECT_EQ(GetParProp(style.ParFormat, ppListLevel), cases[i].wantLevel) << i;
    const TParFormat& par = doc.Par(static_cast<int32_t>(i)).Format();
    // A list of 0 means no list. Paragraphs of such a style are expected to have the default
    // format's value and not a leftover file number such as 9.
    if (cases[i].wantList != 0) {
      EXPECT_EQ(GetParProp(par, ppList), cases[i].wantList) << i;
      EXPECT_EQ(GetParProp(par, ppListLevel), cases[i].wantLevel) << i;
    } else {
      EXPECT_EQ(GetParProp(par, ppList), GetParProp(DefaultParFormat(), ppList)) << i;
    }
  }
}

// Both paragraphs have the style "Bulleted", and only the second has a list of its own. The pass
// may fill in the style's list where the paragraph has none, but must not write over list or level
// where it has. Run for two formats, since both have to give the same result.
TEST(PostLoadFixups, AParagraphsOwnListGoesBeforeItsStyles) {
  for (const TDocFormat format : {TDocFormat::WordBinary, TDocFormat::Rtf}) {
    TLoaded loaded({});
    TDoc& doc = *loaded.doc;
    doc.Styles().Clear();
    AddStyle(doc, u"Normal", 0, -1);
    auto styleList = std::make_unique<TAutoList>();
    auto ownList = std::make_unique<TAutoList>();
    const int32_t styleHandle = static_cast<int32_t>(styleList->Handle());
    const int32_t ownHandle = static_cast<int32_t>(ownList->Handle());
    doc.AutoLists().push_back(std::move(styleList));
    doc.AutoLists().push_back(std::move(ownList));
    TStyle& style = AddStyle(doc, u"Bulleted", -1, 0);
    SetParProp(style.ParFormat, ppList, styleHandle);
    SetParProp(style.ParFormat, ppListLevel, 0);
    FillParagraphs(doc, {{TContentBuilder().Text(u"style's").Mark(), TStory::Main, false, 1},
                         {TContentBuilder().Text(u"own").Mark(), TStory::Main, false, 1}});
    // Set only now because FillParagraphs makes the paragraphs; a value set earlier would be lost
    // with the old ones.
    SetParProp(doc.Par(1).Format(), ppList, ownHandle);
    SetParProp(doc.Par(1).Format(), ppListLevel, 2);
    loaded.options.format = format;
    NormalizeLoadedStyles(*loaded.context);
    EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppList), styleHandle);
    EXPECT_EQ(GetParProp(doc.Par(0).Format(), ppListLevel), 0);
    EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppList), ownHandle);
    EXPECT_EQ(GetParProp(doc.Par(1).Format(), ppListLevel), 2);
  }
}

// In a grid of one cell, paragraph 0 is the cell and paragraph 1 the end of the row. The test
// gives that row end both kinds of formatting, a character token in its content and an alignment
// in its format, and both have to go.
TEST(PostLoadFixups, RowEndsLoseTheirFormatting) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  TTableBuilder(doc).Grid("A");
  InsertContentToken(doc.Par(1).EditContent(), 0, cpBold, 1);
  // The token was put straight into the content, so the paragraph has to be told of the change.
  doc.Par(1).ContentChanged(0);
  SetParProp(doc.Par(1).Format(), ppAlignment, 2);
  NormalizeLoadedStyles(*loaded.context);
  EXPECT_EQ(doc.Par(1).Format(), TableCellParFormat());
  // One token's length is left, so the bold token is gone and the mark that ends the row is still
  // there.
  EXPECT_EQ(doc.Par(1).Content().Length(), kTokenSize) << "the row end alone";
}

namespace {

// Reads the polygon as pairs of 32-bit little-endian numbers, 8 bytes to a point. Bytes at the end
// that make no whole point are left out, and an empty polygon gives no points.
std::vector<std::pair<int32_t, int32_t>> PolygonPoints(const TMemory& polygon) {
  std::vector<std::pair<int32_t, int32_t>> points;
  for (int32_t at = 0; at + 8 <= polygon.Length(); at += 8)
    points.emplace_back(platform::ReadI32LE(polygon.Data() + at), platform::ReadI32LE(polygon.Data() + at + 4));
  return points;
}

}  // namespace

TEST(PostLoadFixups, PictureFramesGetPropertiesThatFitTheirWrapping) {
  struct TCase {
    const char* name;
    int32_t wrapKind;
    int32_t shapeType;
    bool keepsPolygon;
    int32_t behind;  // "fBehindDocument" after; -1 absent
  };
  // Tight and through wrapping follow the outline, so they keep the polygon; the other two kinds
  // lose it. Square wrapping also loses the property for lying behind the text. The last row has
  // tight wrapping but another shape type, which shows that the type is what lets a shape be
  // changed at all.
  const std::vector<TCase> cases = {
      {"square", swSquare, kShapeTypePictureFrame, false, -1},
      {"tight", swTight, kShapeTypePictureFrame, true, 1},
      {"through", swThrough, kShapeTypePictureFrame, true, 1},
      {"in front or behind", swNone, kShapeTypePictureFrame, false, 1},
      {"not a picture frame", swTight, 1, true, 1},
  };
  for (const TCase& c : cases) {
    TLoaded loaded({});
    loaded.options.format = TDocFormat::Rtf;
    auto* shape = new TShape(loaded.doc.get());
    loaded.doc->AddShape(shape);
    TShapeProps& props = shape->Props();
    props.SetProp(kShapePropShapeType, c.shapeType);
    // The expected place comes from these: 300 at a scale of 50 percent is 150 wide, and the
    // height stays 200 because its scale is not touched.
    props.naturalWidth = 300;
    props.naturalHeight = 200;
    props.scaleX = 50;
    props.wrapKind = c.wrapKind;
    // Set in every case, so that its absence afterwards shows that the pass removed it.
    props.SetProp(kShapePropBehindDocument, 1);
    // Four points: (0,0), (0,0), (5,5), (0,0). The repeated second point and the last one, which
    // only returns to the start, are to go, leaving (0,0) and (5,5).
    for (const int32_t v : {0, 0, 0, 0, 5, 5, 0, 0}) props.wrapPolygon.AppendInt(v);
    NormalizeShapeProps(*loaded.context);
    EXPECT_EQ(props.GetProp(kShapePropShapeType), c.shapeType) << c.name;
    EXPECT_EQ(props.FindProp(kShapePropBehindDocument).value_or(-1), c.behind) << c.name;
    if (c.shapeType != kShapeTypePictureFrame) {
      EXPECT_FALSE(props.HasProp(kShapePropLockAspectRatio)) << c.name;
      EXPECT_EQ(PolygonPoints(props.wrapPolygon).size(), 4u) << c.name;  // left as it is
      continue;
    }
    // A floating frame without a place takes its size at the corner, laid out in its cell.
    EXPECT_EQ(props.position.right, 150) << c.name;
    EXPECT_EQ(props.position.bottom, 200) << c.name;
    EXPECT_EQ(props.GetProp(kShapePropLayoutInCell), 1) << c.name;
    EXPECT_EQ(props.GetProp(kShapePropLockAspectRatio), 1) << c.name;
    using TPoints = std::vector<std::pair<int32_t, int32_t>>;
    const TPoints kept = {{0, 0}, {5, 5}};  // repeated points gone
    EXPECT_EQ(PolygonPoints(props.wrapPolygon), c.keepsPolygon ? kept : TPoints()) << c.name;
  }
}

// The header's shape comes first although its order, 9, is the highest. Headers and main text are
// numbered separately, so the header's shape and the lowest one of the main text both get 0, and 3
// and 7 become 0 and 1.
TEST(PostLoadFixups, ShapesSortHeadersFirstThenByZOrderNumberedAgainFromZero) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  const TFloatingShape late = AddFloatingShape(doc, 100, 100, swSquare);
  const TFloatingShape early = AddFloatingShape(doc, 100, 100, swSquare);
  const TFloatingShape header = AddFloatingShape(doc, 100, 100, swSquare);
  late.shape->Props().zOrder = 7;
  early.shape->Props().zOrder = 3;
  header.shape->Props().zOrder = 9;
  // A shape belongs to the story in which its anchor stands, so the anchors are placed in
  // paragraphs here; the second paragraph is the one in the headers.
  FillParagraphs(doc,
                 {{TContentBuilder().Start(late.anchor->Handle()).End(late.anchor->Handle()).Start(early.anchor->Handle()).End(early.anchor->Handle()).Text(u"x").Mark()},
                  {TContentBuilder().Start(header.anchor->Handle()).End(header.anchor->Handle()).Text(u"h").Mark(), TStory::HeadersFooters}},
                 {late.anchor, early.anchor, header.anchor});
  NormalizeShapeProps(*loaded.context);
  EXPECT_EQ(doc.Shapes(), (std::vector<TShape*>{header.shape, early.shape, late.shape}));
  EXPECT_EQ(header.shape->Props().zOrder, 0);
  EXPECT_EQ(early.shape->Props().zOrder, 0);
  EXPECT_EQ(late.shape->Props().zOrder, 1);
}

// Only the left indent of level 0 is given. It has to stay 720, while the first-line indent beside
// it and the indents of untouched levels, checked on the last one, become 0.
TEST(PostLoadFixups, UnsetListIndentsBecomeZero) {
  TLoaded loaded({});
  auto list = std::make_unique<TAutoList>();
  SetParProp(list->levels[0].parFormat, ppLeftIndent, 720);
  TAutoList& kept = *list;
  loaded.doc->AutoLists().push_back(std::move(list));
  ClearUnsetListIndents(*loaded.context);
  EXPECT_EQ(GetParProp(kept.levels[0].parFormat, ppLeftIndent), 720);
  EXPECT_EQ(GetParProp(kept.levels[0].parFormat, ppFirstIndent), 0);
  EXPECT_EQ(GetParProp(kept.levels[8].parFormat, ppLeftIndent), 0);
}

}  // namespace

namespace {

// A list of numbered paragraphs as a reader of paragraph numbering makes it: "(" before and ")"
// after the number, or a bullet.
TAutoList& AddList(TDoc& doc, int32_t numberFormat, int32_t leftIndent = 720) {
  auto list = std::make_unique<TAutoList>();
  for (TListLevel& level : list->levels) {
    level.numberFormat = numberFormat;
    // Bullets have no number to put brackets around, so only the formats below the bullet's get
    // the two texts.
    if (numberFormat < kListFormatBullet) {
      level.extraText1 = "(";
      level.extraText2 = ")";
    }
    SetParProp(level.parFormat, ppLeftIndent, leftIndent);
  }
  doc.AutoLists().push_back(std::move(list));
  // The document holds its lists by pointer, so this reference stays good when later calls add
  // more lists.
  return *doc.AutoLists().back();
}

// Paragraphs in the lists at the levels given (no list: null).
void PutInLists(TDoc& doc, const std::vector<std::pair<TAutoList*, int32_t>>& pars) {
  std::vector<TParDescription> descriptions(pars.size(), TParDescription{TContentBuilder().Text(u"x").Mark()});
  FillParagraphs(doc, descriptions);
  for (size_t i = 0; i < pars.size(); ++i) {
    // A paragraph without a list keeps the default format, and the level given for it is ignored.
    if (!pars[i].first) continue;
    SetParProp(doc.Par(static_cast<int32_t>(i)).Format(), ppList, static_cast<int32_t>(pars[i].first->Handle()));
    SetParProp(doc.Par(static_cast<int32_t>(i)).Format(), ppListLevel, pars[i].second);
  }
}

// Goes through the table of handles and not through the document's own lists, so a test that wants
// to know whether the document still holds the list has to look there as well. Gives null for a
// paragraph without a list.
TAutoList* ListOfPar(TDoc& doc, int32_t par) {
  return AutoListHandles().Lookup(static_cast<THandle>(GetParProp(doc.Par(par).Format(), ppList)));
}

}  // namespace

TEST(PostLoadFixups, AlternatingNumberedListsEndInOneMultiLevelList) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  TAutoList& a = AddList(doc, kListFormatDecimal);
  TAutoList& b = AddList(doc, 4);  // lower-case letters
  // Paragraphs 0 to 3 form one run that changes between the lists, so b's level 1 moves into a.
  // Paragraph 5 stands after a gap but names b, which is gone by then, and so has to be led to a
  // too.
  PutInLists(doc, {{&a, 0}, {&b, 1}, {&a, 0}, {&b, 1}, {nullptr, 0}, {&b, 0}});
  MergeLoadedLists(*loaded.context);
  ASSERT_EQ(doc.AutoLists().size(), 1u);
  TAutoList& merged = *doc.AutoLists().front();
  EXPECT_EQ(&merged, &a);
  EXPECT_FALSE(merged.IsSingleLevel());
  EXPECT_EQ(merged.levels[1].numberFormat, 4);
  // The character with the value 0 between the brackets stands for the number of level 0; a deeper
  // level is marked by its own index in the same way.
  EXPECT_EQ(merged.levels[0].numberText, std::u16string(u"(") + char16_t{0} + u")");
  for (int32_t p : {0, 1, 2, 3, 5}) EXPECT_EQ(ListOfPar(doc, p), &merged) << p;
  EXPECT_EQ(ListOfPar(doc, 4), nullptr);
}

// Files that number every paragraph on its own give each its own list and start; the run's
// numbers go on from its first paragraph's start.
TEST(PostLoadFixups, ALevelTheRunNumbersAlreadyKeepsItsStart) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  std::vector<TAutoList*> lists;
  for (int32_t start : {1, 2, 3}) {
    lists.push_back(&AddList(doc, kListFormatDecimal));
    // Each of the three lists starts where its paragraph should count, as 1, 2 and 3. Merged, only
    // the first start may remain.
    lists.back()->levels[0].startNumber = start;
  }
  TAutoList& deeper = AddList(doc, 4);
  deeper.levels[1].startNumber = 5;
  PutInLists(doc, {{lists[0], 0}, {lists[1], 0}, {&deeper, 1}, {lists[2], 0}});
  MergeLoadedLists(*loaded.context);
  ASSERT_EQ(doc.AutoLists().size(), 1u);
  const TAutoList& merged = *doc.AutoLists().front();
  EXPECT_EQ(merged.levels[0].startNumber, 1);
  EXPECT_EQ(merged.levels[1].startNumber, 5) << "a level new to the run comes with its list";
  // The merged starts are tested by their effect: level 0 counts 1, 2, then the deeper paragraph
  // starts at its 5, and level 0 goes on with 3.
  RenumberLists(doc);
  std::vector<int32_t> numbers;
  for (int32_t p = 0; p < 4; ++p) numbers.push_back(doc.Par(p).listState.number);
  EXPECT_EQ(numbers, (std::vector<int32_t>{1, 2, 5, 3}));
}

// The two bullet lists are equal in every level, so the second gives way to the first even though
// they stand apart. It also directly follows the numbered list, which it must not join. That
// leaves the first, the numbered and the one with the wider indent.
TEST(PostLoadFixups, EqualBulletListsShareOneAndMergeChainsEndInAListThatStays) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  TAutoList& first = AddList(doc, kListFormatBullet);
  TAutoList& numbered = AddList(doc, kListFormatDecimal);
  TAutoList& second = AddList(doc, kListFormatBullet);
  TAutoList& other = AddList(doc, kListFormatBullet, 1440);  // another indent: a list of its own
  PutInLists(doc, {{&first, 0}, {nullptr, 0}, {&numbered, 0}, {&second, 0}, {nullptr, 0}, {&other, 0}});
  MergeLoadedLists(*loaded.context);
  EXPECT_EQ(doc.AutoLists().size(), 3u);
  EXPECT_EQ(ListOfPar(doc, 3), &first);
  // If one list gives way to another that itself gives way, a paragraph could be left with a list
  // the document has dropped. So each list found is looked for among those the document holds.
  for (int32_t p = 0; p < doc.ParCount(); ++p) {
    const TAutoList* list = ListOfPar(doc, p);
    if (!list) continue;
    EXPECT_TRUE(std::any_of(doc.AutoLists().begin(), doc.AutoLists().end(),
                            [list](const std::unique_ptr<TAutoList>& kept) { return kept.get() == list; }))
        << p;
  }
}

TEST(PostLoadFixups, AnEmptyLevelTakesTheLevelAboveFurtherIn) {
  TLoaded loaded({});
  TDoc& doc = *loaded.doc;
  TAutoList& list = AddList(doc, kListFormatDecimal);
  // From level 3 on nothing stands around the number, which is what makes these levels count as
  // empty; level 2 is the last with brackets.
  for (size_t n = 3; n < list.levels.size(); ++n) list.levels[n].extraText1 = list.levels[n].extraText2 = "";
  SetParProp(list.levels[2].parFormat, ppLeftIndent, 2160);
  // A run that starts at level 2 makes the list multi-level.
  PutInLists(doc, {{&list, 2}, {&list, 0}});
  MergeLoadedLists(*loaded.context);
  ASSERT_FALSE(list.IsSingleLevel());
  // The indent of the level above plus 720: 2160 + 720 = 2880.
  EXPECT_EQ(GetParProp(list.levels[3].parFormat, ppLeftIndent), 2880);
  EXPECT_EQ(list.levels[2].numberText, std::u16string(u"(") + char16_t{2} + u")");
  // The empty level repeats the text of level 2 and adds its own number in the brackets borrowed
  // from there, so it shows both numbers one after the other.
  EXPECT_EQ(list.levels[3].numberText, list.levels[2].numberText + u"(" + char16_t{3} + u")");
}

namespace {

// TLoaded takes a field's type and its code separately, so this goes with each INCLUDEPICTURE text
// below.
constexpr uint8_t kIncludePicture = 67;

std::filesystem::path WritePng(const std::filesystem::path& path) {
  platform::TBitmap bitmap;
  EXPECT_TRUE(bitmap.SetSize(4, 2, platform::TPixelFormat::Bits24));
  // Four pixels of three bytes make 12 bytes; only these are filled in each of the two rows.
  for (int y = 0; y < 2; ++y) std::fill(bitmap.ScanLine(y), bitmap.ScanLine(y) + 12, uint8_t{0x40});
  const std::vector<uint8_t> png = platform::EncodePng(bitmap);
  std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  return path;
}

// Downloads by copying a local picture, counting the requests.
class TFakeDownloads : public TNullDocShellHooks {
 public:
  // Puts itself in as the program's hooks and keeps the earlier ones, which the destructor puts
  // back. It therefore has to outlive every load that may ask for a download.
  explicit TFakeDownloads(std::filesystem::path picture) : m_picture(std::move(picture)), m_previous(SetDocShellHooks(this)) {}
  ~TFakeDownloads() override { SetDocShellHooks(m_previous); }
  bool DownloadFile(std::u16string_view, std::u16string_view host, std::u16string_view, const std::filesystem::path& target) override {
    // Counted before the host is looked at, so a refused request counts too.
    ++requests;
    if (host != u"example.com") return false;
    // Overwriting is allowed because copy_file reports an existing target as an error, and the
    // caller may have created the file already.
    std::filesystem::copy_file(m_picture, target, std::filesystem::copy_options::overwrite_existing);
    return true;
  }
  int requests = 0;

 private:
  std::filesystem::path m_picture;
  TDocShellHooks* m_previous;
};

// A picture in the paragraph shows up as a line feed in the text built from it, and that character
// is what is looked for.
bool HoldsPicture(TDoc& doc, int32_t par) {
  std::u16string text;
  doc.Par(par).BuildText(text);
  return text.find(u'\n') != std::u16string::npos;
}

}  // namespace

TEST(PostLoadFixups, LinkedPicturesComeFromRegularFilesAndPermittedDownloadsOnly) {
  const std::filesystem::path folder = std::filesystem::path(::testing::TempDir()) / "linked-pictures";
  std::filesystem::create_directories(folder);
  const std::string png = WritePng(folder / "p.png").string();
  const std::filesystem::path fifo = folder / "pipe.png";
  // A pipe left by an earlier run would make mkfifo fail, as it does not replace an existing file.
  std::filesystem::remove(fifo);
  // Opening a pipe to read waits until something writes to it, and nothing does here. The loader
  // therefore has to look at the kind of file before it opens it, or the test would never end.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  const std::u16string local = platform::Utf8ToUtf16(png);
  testsupport::TScopedOptions<TLoadSaveOptions> loadSave{LoadSaveOptions()};
  // Downloads are off for the table of cases and turned on afterwards; the scoped object gives the
  // options back at the end.
  loadSave->flags &= ~kLoadSaveFlagDownloadPictures;
  const std::vector<std::pair<std::u16string, bool>> cases = {
      {u"INCLUDEPICTURE \"" + local + u"\" \\d", true},
      {u"INCLUDEPICTURE \"file://" + local + u"\"", true},
      {u"INCLUDEPICTURE /dev/zero", false},  // a device
      {u"INCLUDEPICTURE \"" + platform::Utf8ToUtf16(fifo.string()) + u"\"", false},  // a pipe: no hang
      {u"INCLUDEPICTURE \"" + platform::Utf8ToUtf16((folder / "missing.png").string()) + u"\"", false},
      {u"INCLUDEPICTURE \"http://example.com/a.png\"", false},  // downloads are off
  };
  TFakeDownloads downloads(png);
  for (const auto& [code, loads] : cases) {
    TLoaded loaded({}, {{kIncludePicture, code}});
    ResolveLinksAfterLoad(*loaded.context);
    EXPECT_EQ(HoldsPicture(*loaded.doc, 0), loads) << platform::Utf16ToUtf8(code);
    // A picture that loads takes the place of its field, so no range object is left; one that does
    // not load leaves its field in the document.
    EXPECT_EQ(loaded.doc->RangeObjects().size(), loads ? 0u : 1u) << platform::Utf16ToUtf8(code);
  }
  // Not even the web address in the last case may reach the hook while downloads are off.
  EXPECT_EQ(downloads.requests, 0);

  loadSave->flags |= kLoadSaveFlagDownloadPictures;
  TLoaded loaded({}, {{kIncludePicture, u"INCLUDEPICTURE \"http://example.com/a.png\""},
                      {kIncludePicture, u"INCLUDEPICTURE \"http://example.com/a.png\""},
                      {kIncludePicture, u"INCLUDEPICTURE \"http://elsewhere.org/b.png\""}});
  ResolveLinksAfterLoad(*loaded.context);
  // Three fields but two addresses: the second field uses the picture fetched for the first, and
  // the other host is asked once and refuses.
  EXPECT_EQ(downloads.requests, 2) << "one download per address";
  EXPECT_TRUE(HoldsPicture(*loaded.doc, 0));
  EXPECT_TRUE(HoldsPicture(*loaded.doc, 1));
  EXPECT_FALSE(HoldsPicture(*loaded.doc, 2));
}
