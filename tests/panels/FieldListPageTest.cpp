// The Control Board's Bookmarks and Index pages on shown documents: the rows and their texts, the
// empty page, the highlight after a change (remembered by handle), typing to find a row.

#include "panels/FieldListPage.h"

#include <gtest/gtest.h>

#include "document/model/DocNavigation.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/ops/OperationArgs.h"
#include "document/ops/OperationDispatcher.h"
#include "panels/BoardListHint.h"
#include "platform/ui/ListBox.h"
#include "tests/support/TextDocument.h"

namespace {

// Checks how fields in a document become rows of a list page, and which row is highlighted. The
// plain functions for descriptions and typed search are tried first on their own, then whole pages
// over small documents. A page reads its document only on Refresh, so each test changes the
// document, caret or remembered handle first and refreshes after. The remembered handle lives in
// the document's navigation data, not in the page.
TEST(BoardFieldRows, AnIndexEntrysDescriptionNamesItsSwitches) {
  struct TCase {
    std::u16string code;
    std::u16string description;
  };
  // The parts are joined by commas, and bold with italic by an ampersand. A cross-reference takes
  // the place of the page range: the second code has both \t and \r, and its bookmark B is not
  // mentioned.
  const TCase cases[] = {
      {u"XE \"x\" \\f \"zoo\" \\r \"B\" \\b", u"id: zoo, page range - bookmark \"B\", bold"},
      {u"XE \"x\" \\t \"See y\" \\r \"B\" \\i", u"cross-reference: \"See y\", italic"},
      {u"XE \"x\" \\b \\i", u"bold & italic"},
      {u"XE \"x\"", u""},
  };
  for (const TCase& c : cases) EXPECT_EQ(IndexEntryDescription(c.code), c.description);
}

TEST(BoardFieldRows, TypingFindsARowAndRestartsFromTheLastCharacter) {
  const std::vector<std::u16string> names = {u"Alpha", u"abacus", u"Abyss", u"xylophone", u"Bold"};
  // Carried from call to call: each call adds its character, or starts again from it when the
  // longer text matches nothing.
  std::u16string search;
  EXPECT_EQ(TypeAheadRow(search, u'a', names, -1), 0);
  EXPECT_EQ(TypeAheadRow(search, u'b', names, 0), 1) << "\"ab\" in any case";
  EXPECT_EQ(TypeAheadRow(search, u'y', names, 1), 2);
  EXPECT_EQ(TypeAheadRow(search, u'x', names, 2), 3) << "no \"abyx\": the search starts again at x";
  EXPECT_EQ(search, u"x");
  search = u"b";
  // "b" and "O" make "bo", which matches only Bold in row 4, already highlighted. So -1 means no
  // move is needed here, while below it means nothing was found.
  EXPECT_EQ(TypeAheadRow(search, u'O', names, 4), -1) << "the highlighted row already begins with \"bo\"";
  search.clear();
  EXPECT_EQ(TypeAheadRow(search, u'q', names, 4), -1);
}

// "one two three four" with bookmarks A, B, C over the first three words.
struct TMarkedDoc {
  // Pars() reads the handles of a, b and c, so they must be declared before text: members are
  // built in the order of declaration, not in the order of this list.
  TMarkedDoc() : text(Pars(), {a, b, c}) {
    RefreshFieldList(text.doc());
    container.resize(200, 300);
    container.show();
  }
  std::vector<TParDescription> Pars() const {
    // Character positions in the paragraph: "one" starts at 0, "two" at 4 and "three" at 8. The
    // caret tests rely on these.
    return {{::Text(u"").Start(a->Handle()).Text(u"one").End(a->Handle()).Text(u" ").Start(b->Handle()).Text(u"two")
                 .End(b->Handle()).Text(u" ").Start(c->Handle()).Text(u"three").End(c->Handle()).Text(u" four").Mark()}};
  }
  TDoc& doc() { return text.doc(); }
  // release() gives up the unique pointer's ownership; the raw pointers are passed on to text with
  // the paragraphs.
  TField* a = CreateBookmark(u"A").release();
  TField* b = CreateBookmark(u"B").release();
  TField* c = CreateBookmark(u"C").release();
  TTextDoc text;
  QWidget container;
};

TEST(BookmarksPage, ADocumentWithoutBookmarksShowsOneDisabledRowAndANewOneIsHighlighted) {
  TTextDoc text({{::Text(u"some words here").Mark()}});
  QWidget container;
  container.resize(200, 300);
  TFieldListPage page(&container, BookmarksPageKind());
  page.Refresh(&text.doc());
  ASSERT_EQ(page.List().Count(), 1);
  // The list has one row, but it stands for no bookmark, so Choice() below stays empty.
  EXPECT_EQ(page.RowText(0), u"<No bookmark in document>");
  EXPECT_FALSE(page.isEnabled());
  EXPECT_TRUE(page.Choice().rows.empty()) << "the commands see no bookmark";

  // Characters 5 up to 10 of "some words here" are "words", which the new bookmark covers.
  text.doc().Selection().SetRange(0, 5, 0, 10);
  text.doc().caret = At(0, 10);
  ASSERT_TRUE(PerformOperation(text.doc(), TOperationKind::InsertBookmark, TBookmarkArgs{u"Words"}));
  page.Refresh(&text.doc());
  EXPECT_TRUE(page.isEnabled());
  ASSERT_EQ(page.List().Count(), 1);
  EXPECT_EQ(page.RowText(0), u"Words");
  EXPECT_EQ(page.List().ItemIndex(), 0);
  EXPECT_EQ(page.Choice().Highlighted(), FindBookmark(text.doc(), u"Words")->Handle());
}

TEST(BookmarksPage, ARemovedCurrentBookmarkGivesWayToTheLastOneBeforeTheCaret) {
  TMarkedDoc d;
  TFieldListPage page(&d.container, BookmarksPageKind());
  d.doc().caret = At(0, 9);  // inside "three"
  // Set to A although the caret is in C, so that the first check can pass only by the remembered
  // handle.
  d.doc().Navigation().boardLists.bookmarks.current = d.a->Handle();
  page.Refresh(&d.doc());
  EXPECT_EQ(page.List().ItemIndex(), 0) << "the remembered bookmark";
  // The remembered handle now names no row, so the page must choose by the caret. B starts at 4
  // and C at 8, both before 9, and the later one wins.
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::RemoveBookmark, TBookmarkArgs{u"A"}));
  page.Refresh(&d.doc());
  ASSERT_EQ(page.Rows().size(), 2u);
  EXPECT_EQ(page.RowText(page.List().ItemIndex()), u"C") << "C starts last before the caret";
  EXPECT_EQ(d.doc().Navigation().boardLists.bookmarks.current, d.c->Handle());

  d.doc().caret = At(0, 0);
  // With nothing remembered and the caret at 0, no bookmark starts earlier. A is gone, so B is the
  // first one after.
  d.doc().Navigation().boardLists.bookmarks.current = kNoHandle;
  page.Refresh(&d.doc());
  EXPECT_EQ(page.RowText(page.List().ItemIndex()), u"B") << "none before the caret: the first after it";
}

TEST(BookmarksPage, TypingHighlightsTheFirstRowBeginningWithTheTypedText) {
  TMarkedDoc d;
  TFieldListPage page(&d.container, BookmarksPageKind());
  page.Refresh(&d.doc());
  page.TypeCharacter(u'c');
  EXPECT_EQ(page.RowText(page.List().ItemIndex()), u"C");
  // The search text is "c" from the key before; "cb" begins no name, so it becomes "b".
  page.TypeCharacter(u'b');
  EXPECT_EQ(page.RowText(page.List().ItemIndex()), u"B") << "no \"cb\": the search restarts at b";
  EXPECT_EQ(page.TypeAhead(), u"b");
}

TEST(BookmarksPage, ANameWiderThanTheListShowsWholeInAHintOverItsRow) {
  const std::u16string wide = u"a_bookmark_name_far_wider_than_the_list";
  TField* wideMark = CreateBookmark(wide).release();
  TField* narrowMark = CreateBookmark(u"B").release();
  TTextDoc text({{::Text(u"").Start(wideMark->Handle()).Text(u"one").End(wideMark->Handle()).Text(u" ")
                      .Start(narrowMark->Handle()).Text(u"two").End(narrowMark->Handle()).Mark()}},
                {wideMark, narrowMark});
  RefreshFieldList(text.doc());
  QWidget container;
  container.resize(120, 300);
  TFieldListPage page(&container, BookmarksPageKind());
  page.resize(120, 300);
  container.show();
  page.Refresh(&text.doc());
  ASSERT_EQ(page.List().Count(), 2);
  // The order of the rows is not assumed; the wide name is looked up.
  const int wideRow = page.RowText(0) == wide ? 0 : 1;
  const int rowHeight = page.List().ItemHeight();
  // Points at the middle of the row's height, so that rounding at a row's border cannot pick its
  // neighbour.
  const auto pointAt = [&](int row) { page.HoverAt(5, row * rowHeight + rowHeight / 2); };

  pointAt(wideRow);
  ASSERT_NE(page.NameHint(), nullptr);
  EXPECT_TRUE(page.NameHint()->isVisible());
  EXPECT_EQ(page.NameHint()->Text(), wide);
  EXPECT_GT(page.NameHint()->width(), page.List().viewport()->width()) << "the whole name";
  // The hint's position is compared in screen coordinates, so the row's top left corner is mapped
  // to them. The hint stands 1 pixel above and 2 to the left of it.
  const QPoint rowOrigin = page.List().viewport()->mapToGlobal(QPoint(0, wideRow * rowHeight));
  EXPECT_EQ(page.NameHint()->y(), rowOrigin.y() - 1) << "over the row";
  EXPECT_EQ(page.NameHint()->x(), rowOrigin.x() - 2);

  pointAt(1 - wideRow);
  EXPECT_FALSE(page.NameHint()->isVisible()) << "a name that fits needs none";
  // The hint is brought back first, so that its hiding below is the work of HoverEnded.
  pointAt(wideRow);
  page.HoverEnded();
  EXPECT_FALSE(page.NameHint()->isVisible()) << "leaving the list hides it";
}

TEST(IndexPage, EntriesShowTheirTextAndDescriptionOnOneRow) {
  TField* entry = CreateField(kFieldTypeIndexEntry).release();
  entry->text = u"XE \"x\" \\f \"zoo\" \\r \"B\" \\b";
  // The entry's start and end stand side by side after "word": it encloses no text, and what its
  // row shows comes from the field's code.
  TTextDoc text({{::Text(u"word").Start(entry->Handle()).End(entry->Handle()).Mark()}}, {entry});
  QWidget container;
  container.resize(200, 300);
  TFieldListPage page(&container, IndexPageKind());
  page.Refresh(&text.doc());
  ASSERT_EQ(page.Rows().size(), 1u);
  // The row keeps the entry and its description apart with a carriage return, which RowText shows
  // as a space.
  EXPECT_EQ(page.Rows()[0].text, u"x\r(id: zoo, page range - bookmark \"B\", bold)");
  EXPECT_EQ(page.RowText(0), u"x (id: zoo, page range - bookmark \"B\", bold)");
  EXPECT_TRUE(page.isEnabled());

  TTextDoc none({{::Text(u"plain").Mark()}});
  // The same page is given another document, so the rows of the first one must not remain.
  page.Refresh(&none.doc());
  EXPECT_EQ(page.RowText(0), u"<No index entries in document>");
  EXPECT_FALSE(page.isEnabled());
}

}  // namespace
