/*
 * Builds small documents out of text plus start and end tokens, then checks what the field list
 * derives from them: ranges, nesting, lists by kind and name, and the objects under a selection or
 * caret. Tokens take up no character position, so a field starting after "ab" starts at character
 * 2. Tests that change a name, a paragraph or the caret directly also set or clear the matching
 * document flag by hand, so that the next call works its data out again. Lists are compared as
 * field pointers, so their order counts as well as their content.
 */
#include "document/model/FieldList.h"

#include <gtest/gtest.h>

#include "base/HandleTable.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"
#include "tests/support/ScopedOptions.h"

namespace {

// A windowless document whose main text holds the given paragraphs and the range objects.
class TFieldDoc {
 public:
  // The new document already has paragraph 0, which takes the first content; further ones are
  // inserted before they are filled. The order of the fields argument need not match the text, as
  // the refresh sorts by place.
  TFieldDoc(std::initializer_list<TContentBuilder> pars, std::initializer_list<TField*> fields) {
    int32_t i = 0;
    for (const TContentBuilder& content : pars) {
      if (i > 0) doc.InsertPar(i, NewPar(doc));
      content.Into(doc.Par(i++));
    }
    for (TField* field : fields) doc.AddRangeObject(field);
    // With the list marked stale, the first lookup rebuilds it too, so tests need not call
    // RefreshFieldList first.
    doc.Flags().Set(TDocFlag::RangeObjectsStale);
  }
  TDoc doc;
};

// The field is released from its smart pointer because the tests go on comparing the raw pointer
// after TFieldDoc has handed it to the document.
TField* Bookmark(std::u16string_view name, uint8_t flags = 0) {
  TField* field = CreateBookmark(name).release();
  field->flags = flags;
  return field;
}

TTextPos At(int32_t par, int32_t character) {
  TTextPos pos;
  SetTextPos(pos, par, character);
  return pos;
}

// The reporter lambda captures nothing, so it records into this global, which the test using it
// has to clear first.
std::vector<THandleKind> g_reported;

}  // namespace

TEST(FieldList, RefreshFindsRangesNestingAndLists) {
  TField* outer = Bookmark(u"Outer");
  TField* inner = CreateField(kFieldTypePage).release();
  TField* hidden = Bookmark(u"_hidden", ffHidden);
  TField* entry = CreateField(kFieldTypeIndexEntry).release();
  TField* locked = CreateFieldOfKind(TFieldKind::LockedFragment).release();
  // Characters of the first paragraph: "ab" 0..2, "cd" 2..4, "e" 4..5, then the empty index entry
  // at 5. In the second, hidden and locked both start at 0, and three ranges end at 2 in the order
  // locked, outer, hidden.
  TFieldDoc d({TContentBuilder().Text(u"ab").Start(outer->Handle()).Text(u"cd").Start(inner->Handle()).Text(u"e")
                   .End(inner->Handle()).Start(entry->Handle()).End(entry->Handle()).Mark(),
               TContentBuilder().Start(hidden->Handle()).Start(locked->Handle()).Text(u"fg").End(locked->Handle())
                   .End(outer->Handle()).End(hidden->Handle()).Mark()},
              {hidden, entry, locked, inner, outer});
  RefreshFieldList(d.doc);
  EXPECT_FALSE(d.doc.Flags().Test(TDocFlag::RangeObjectsStale));
  // The objects were added in another order; here they stand by their start, and hidden comes
  // before locked, which starts at the same character, because its token is first.
  EXPECT_EQ(d.doc.RangeObjects(), (std::vector<TField*>{outer, inner, entry, hidden, locked}));
  EXPECT_TRUE(SameRange(outer->range, TTextRange{At(0, 2), At(1, 2)}));
  EXPECT_TRUE(SameRange(inner->range, TTextRange{At(0, 4), At(0, 5)}));
  EXPECT_EQ(inner->enclosingAtStart, outer);
  EXPECT_EQ(inner->enclosingAtEnd, outer);
  EXPECT_EQ(outer->enclosingAtStart, nullptr);
  // Ranges may overlap without nesting, so the start and the end have separate enclosing fields:
  // hidden opens after outer has started and is still open where outer ends.
  EXPECT_EQ(outer->enclosingAtEnd, hidden);
  EXPECT_EQ(d.doc.RangeObjects(kBookmarkList), std::vector<TField*>{outer});  // hidden ones are in no name list
  EXPECT_EQ(d.doc.RangeObjects(kSortedBookmarkList), std::vector<TField*>{outer});
  EXPECT_EQ(d.doc.RangeObjects(kLockedFragmentList), std::vector<TField*>{locked});
  EXPECT_EQ(IndexEntries(d.doc), std::vector<TField*>{entry});
  // The name is matched without regard to case.
  EXPECT_EQ(FindBookmark(d.doc, u"outer"), outer);
  EXPECT_EQ(FindBookmark(d.doc, u"_hidden"), nullptr);
  EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 4), kFieldTypePage), inner);
  // A range is half open by default: inner covers 4..5, so character 4 is in it and 5 is not.
  EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 5), kFieldTypePage), nullptr);
  EXPECT_EQ(FieldAt(d.doc, At(1, 0), TFieldKind::LockedFragment), locked);
  // Both calls get the same vector. Outer covers both ranges and still appears once, and the empty
  // entry at 5 is left out.
  std::vector<TField*> collected;
  CollectFields(d.doc, TTextRange{At(0, 3), At(0, 5)}, collected);
  CollectFields(d.doc, TTextRange{At(0, 4), At(0, 5)}, collected);
  EXPECT_EQ(collected, (std::vector<TField*>{outer, inner}));
}

TEST(FieldList, LookupsAnswerOverlapEndsAndRenames) {
  TFieldDoc empty({TContentBuilder().Text(u"abc").Mark()}, {});
  EXPECT_TRUE(FieldsInRange(empty.doc, TTextRange{At(0, 0), At(0, 3)}).empty());
  EXPECT_EQ(FindInnermostField(empty.doc, At(0, 1)), nullptr);

  TField* first = Bookmark(u"Zeta");
  TField* second = Bookmark(u"Alpha");
  TField* link = CreateField(kFieldTypeHyperlink).release();
  // first 1..4, second 2..6 overlap without nesting; the link covers 7..9.
  TFieldDoc d({TContentBuilder().Text(u"a").Start(first->Handle()).Text(u"b").Start(second->Handle()).Text(u"cd")
                   .End(first->Handle()).Text(u"ef").End(second->Handle()).Text(u"g").Start(link->Handle())
                   .Text(u"hi").End(link->Handle()).Text(u"j").Mark()},
              {first, second, link});
  TTextRange found;
  // At character 3 both bookmarks are open. With 1 as the last argument the answer is first, the
  // one that started earlier, although second is not nested in it.
  EXPECT_EQ(FindInnermostField(d.doc, At(0, 3), &found, nullptr, kAnyFieldType, 1), first);
  EXPECT_TRUE(SameRange(found, first->range));
  EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 8), kFieldTypeHyperlink), link);
  EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 9), kFieldTypeHyperlink), nullptr);
  {
    // The link ends at 9, which is outside by default; while this flag is set, the end position
    // counts as inside.
    TFlagGuard endInside(d.doc.Flags(), TDocFlag::EndInsideRange);
    EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 9), kFieldTypeHyperlink), link);
  }
  TFieldTypeSet excluded;
  excluded.set(kFieldTypeHyperlink);
  EXPECT_EQ(FindInnermostField(d.doc, At(0, 8), nullptr, &excluded), nullptr);
  // Sorted by name, Alpha comes before Zeta although its range starts later.
  EXPECT_EQ(d.doc.RangeObjects(kSortedBookmarkList), (std::vector<TField*>{second, first}));
  // Writing the text directly does not tell the document, hence the flag below. As "Zz" the
  // bookmark now sorts behind "Zeta", so the order turns round.
  second->text = u"Zz";
  d.doc.Flags().Set(TDocFlag::RangeObjectsStale);
  EXPECT_EQ(FindBookmark(d.doc, u"zz"), second);
  EXPECT_EQ(FindBookmark(d.doc, u"Alpha"), nullptr);
  EXPECT_EQ(d.doc.RangeObjects(kSortedBookmarkList), (std::vector<TField*>{first, second}));
}

TEST(FieldList, BrokenTokensAreReportedAndSkipped) {
  g_reported.clear();
  const THandleReporter previous = SetHandleReporter([](THandleKind kind, THandle) { g_reported.push_back(kind); });
  THandle dead = 0;
  {
    // The field dies at the end of this block, which leaves a handle value that no live object
    // answers to.
    TField gone(TFieldKind::Bookmark);
    dead = gone.Handle();
  }
  TField* mark = Bookmark(u"Kept");
  TField* endOnly = Bookmark(u"EndOnly");
  TField foreign(TFieldKind::Bookmark);  // live, but not an object of this document
  // Four tokens cannot be used: an end without a start, the start and end of the dead handle, and
  // the start of the foreign object. Mark's own pair lies among them and must still give 1..2.
  TFieldDoc d({TContentBuilder().End(endOnly->Handle()).Start(dead).Text(u"a").Start(mark->Handle())
                   .Start(foreign.Handle()).Text(u"b").End(mark->Handle()).End(dead).Mark()},
              {mark, endOnly});
  RefreshFieldList(d.doc);
  // Put back before the checks, so that a later test does not report into g_reported.
  SetHandleReporter(previous);
  EXPECT_GE(g_reported.size(), 4u);  // normalisation reports the unknown handles too
  EXPECT_TRUE(SameRange(mark->range, TTextRange{At(0, 1), At(0, 2)}));
  // The object without tokens stays the document's.
  EXPECT_EQ(d.doc.RangeObjects(), (std::vector<TField*>{mark, endOnly}));
  EXPECT_EQ(d.doc.RangeObjects(kBookmarkList), std::vector<TField*>{mark});
}

TEST(FieldList, IndexEntriesSortByTextWhenAskedAndPartialRefreshMovesPositions) {
  TField* zeta = CreateField(kFieldTypeIndexEntry).release();
  TField* alpha = CreateField(kFieldTypeIndexEntry).release();
  TField* alphaLater = CreateField(kFieldTypeIndexEntry).release();
  zeta->text = u"XE \"zeta\"";
  alpha->text = u"XE \"alpha\"";
  alphaLater->text = u"XE \"alpha\"";
  TFieldDoc d({TContentBuilder().Start(zeta->Handle()).End(zeta->Handle()).Text(u"a").Start(alpha->Handle())
                   .End(alpha->Handle()).Mark(),
               TContentBuilder().Start(alphaLater->Handle()).End(alphaLater->Handle()).Mark()},
              {zeta, alpha, alphaLater});
  // By default the entries come in document order: zeta at 0 and alpha at 1 of the first
  // paragraph, then alphaLater in the second.
  EXPECT_EQ(IndexEntries(d.doc), (std::vector<TField*>{zeta, alpha, alphaLater}));
  {
    testsupport::TScopedOptions options(DocumentOptions());
    options->sortIndexEntries = true;
    // The positions are unchanged, so marking the entry list alone is enough to have it sorted
    // anew under the changed option.
    d.doc.Flags().Set(TDocFlag::IndexEntriesStale);
    EXPECT_EQ(IndexEntries(d.doc), (std::vector<TField*>{alpha, alphaLater, zeta}));  // equal texts by place
  }

  // Text typed before the second paragraph's entry: only that paragraph is walked again.
  TContentBuilder().Text(u"xy").Start(alphaLater->Handle()).End(alphaLater->Handle()).Mark().Into(d.doc.Par(1));
  d.doc.Flags().Set(TDocFlag::RangeObjectsStale);
  RefreshFieldPositions(d.doc, 1, 1);
  EXPECT_FALSE(d.doc.Flags().Test(TDocFlag::RangeObjectsStale));
  EXPECT_TRUE(SamePos(alphaLater->range.start, At(1, 2)));
  // Alpha lies outside the refreshed paragraphs 1..1 and keeps its position, while alphaLater
  // moves from 0 to 2 behind "xy".
  EXPECT_TRUE(SamePos(alpha->range.start, At(0, 1)));
}

TEST(FieldList, SelectionListsFromRangesAndFromTheCaret) {
  TField* link = CreateField(kFieldTypeHyperlink).release();
  TField* toc = CreateField(kFieldTypeToc).release();
  TField* laterRef = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* earlierRef = CreateFieldOfKind(TFieldKind::NoteReference).release();
  TField* laterNote = CreateFieldOfKind(TFieldKind::NoteText).release();
  TField* earlierNote = CreateFieldOfKind(TFieldKind::NoteText).release();
  // Reference and text point at each other; this link leads from a selected reference to its note
  // and lets notes be ordered by where their references stand.
  laterRef->partner = laterNote;
  laterNote->partner = laterRef;
  earlierRef->partner = earlierNote;
  earlierNote->partner = earlierRef;
  // Main text: a TOC over "ab", a link "cd", two note marks; the note texts follow in the main
  // story here, the later reference's text first.
  TFieldDoc d({TContentBuilder().Start(toc->Handle()).Text(u"ab").End(toc->Handle()).Start(link->Handle())
                   .Text(u"cd").End(link->Handle()).Start(earlierRef->Handle()).Text(u"1").End(earlierRef->Handle())
                   .Start(laterRef->Handle()).Text(u"2").End(laterRef->Handle()).Mark(),
               TContentBuilder().Text(u"Heading").Mark(),
               TContentBuilder().Start(laterNote->Handle()).Text(u"n2").Mark().End(laterNote->Handle()),
               TContentBuilder().Start(earlierNote->Handle()).Text(u"n1").Mark().End(earlierNote->Handle())},
              {toc, link, earlierRef, laterRef, laterNote, earlierNote});
  // An outline level of 0 makes the paragraph a heading; the headings list holds paragraph
  // indices, not fields.
  SetParProp(d.doc.Par(1).Format(), ppOutlineLevel, 0);
  // The selection runs from the TOC into the heading and stops before the note paragraphs 2 and 3,
  // so the notes below are found through their references.
  d.doc.Selection().SetRange(0, 1, 1, 2);
  ClassifySelectionObjects(d.doc, kFieldTypeHyperlink);
  const TSelectionObjects& lists = d.doc.selectionObjects;
  EXPECT_TRUE(d.doc.Flags().Test(TDocFlag::SelectionListsValid));
  EXPECT_EQ(lists.hyperlinks, std::vector<TField*>{link});
  EXPECT_EQ(lists.ofType, std::vector<TField*>{link});
  EXPECT_EQ(lists.footnotes, (std::vector<TField*>{earlierNote, laterNote}));  // by their references
  EXPECT_EQ(lists.notes, lists.footnotes);
  EXPECT_EQ(lists.tablesOfContents, std::vector<TField*>{toc});
  EXPECT_EQ(lists.headings, std::vector<int32_t>{1});

  // The caret right behind the link finds it on the retry that counts a range's end as inside.
  d.doc.Selection().Clear();
  d.doc.caret = At(0, 4);
  d.doc.Flags().Clear(TDocFlag::SelectionListsValid);
  ClassifySelectionObjects(d.doc, kAnyFieldType);
  EXPECT_EQ(d.doc.selectionObjects.hyperlinks, std::vector<TField*>{link});
  EXPECT_TRUE(d.doc.selectionObjects.headings.empty());
  // Character 4 is the link's end and also the start of the earlier reference, so both lists have
  // an entry.
  EXPECT_EQ(d.doc.selectionObjects.footnotes, std::vector<TField*>{earlierNote});
  d.doc.caret = At(0, 5);
  d.doc.Flags().Clear(TDocFlag::SelectionListsValid);
  ClassifySelectionObjects(d.doc, kAnyFieldType);
  // At 5 the earlier reference ends and the later one starts. The one starting there wins, so the
  // end does not add a second note.
  EXPECT_EQ(d.doc.selectionObjects.footnotes, std::vector<TField*>{laterNote});
  EXPECT_TRUE(d.doc.selectionObjects.hyperlinks.empty());
}

TEST(FieldList, LockedRangesFollowTheLockedFragments) {
  TField* first = CreateFieldOfKind(TFieldKind::LockedFragment).release();
  TField* second = CreateFieldOfKind(TFieldKind::LockedFragment).release();
  TFieldDoc d({TContentBuilder().Start(first->Handle()).Text(u"ab").End(first->Handle()).Start(second->Handle())
                   .Text(u"cd").End(second->Handle()).Mark()},
              {first, second});
  RefreshFieldList(d.doc);
  ASSERT_EQ(d.doc.lockedRanges->GetCount(), 2);
  // The two fragments are 0..2 and 2..4. This list keeps them apart, one range per fragment, in
  // document order.
  EXPECT_TRUE(SameRange(d.doc.lockedRanges->GetRange(1), TTextRange{At(0, 2), At(0, 4)}));
  // The copy the view shows is normalised: touching ranges are one.
  ASSERT_EQ(d.doc.lockedRangesShown->GetCount(), 1);
  EXPECT_TRUE(SameRange(d.doc.lockedRangesShown->GetRange(0), TTextRange{At(0, 0), At(0, 4)}));
}
