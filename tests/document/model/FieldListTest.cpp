#include "document/model/FieldList.h"

#include <gtest/gtest.h>

#include "base/HandleTable.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/Paragraph.h"
#include "tests/support/ContentBuilder.h"

namespace {

// A windowless document whose main text holds the given paragraphs and the range objects.
class TFieldDoc {
 public:
  TFieldDoc(std::initializer_list<TContentBuilder> pars, std::initializer_list<TField*> fields) {
    int32_t i = 0;
    for (const TContentBuilder& content : pars) {
      if (i > 0) doc.InsertPar(i, NewPar(doc));
      content.Into(doc.Par(i++));
    }
    for (TField* field : fields) doc.AddRangeObject(field);
    doc.Flags().Set(TDocFlag::RangeObjectsStale);
  }
  TDoc doc;
};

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

std::vector<THandleKind> g_reported;

}  // namespace

TEST(FieldList, RefreshFindsRangesNestingAndLists) {
  TField* outer = Bookmark(u"Outer");
  TField* inner = CreateField(kFieldTypePage).release();
  TField* hidden = Bookmark(u"_hidden", ffHidden);
  TField* entry = CreateField(kFieldTypeIndexEntry).release();
  TField* locked = CreateFieldOfKind(TFieldKind::LockedFragment).release();
  TFieldDoc d({TContentBuilder().Text(u"ab").Start(outer->Handle()).Text(u"cd").Start(inner->Handle()).Text(u"e")
                   .End(inner->Handle()).Start(entry->Handle()).End(entry->Handle()).Mark(),
               TContentBuilder().Start(hidden->Handle()).Start(locked->Handle()).Text(u"fg").End(locked->Handle())
                   .End(outer->Handle()).End(hidden->Handle()).Mark()},
              {hidden, entry, locked, inner, outer});
  RefreshFieldList(d.doc);
  EXPECT_FALSE(d.doc.Flags().Test(TDocFlag::RangeObjectsStale));
  EXPECT_EQ(d.doc.RangeObjects(), (std::vector<TField*>{outer, inner, entry, hidden, locked}));
  EXPECT_TRUE(SameRange(outer->range, TTextRange{At(0, 2), At(1, 2)}));
  EXPECT_TRUE(SameRange(inner->range, TTextRange{At(0, 4), At(0, 5)}));
  EXPECT_EQ(inner->enclosingAtStart, outer);
  EXPECT_EQ(inner->enclosingAtEnd, outer);
  EXPECT_EQ(outer->enclosingAtStart, nullptr);
  EXPECT_EQ(outer->enclosingAtEnd, hidden);
  EXPECT_EQ(d.doc.RangeObjects(kBookmarkList), std::vector<TField*>{outer});  // hidden ones are in no name list
  EXPECT_EQ(d.doc.RangeObjects(kSortedBookmarkList), std::vector<TField*>{outer});
  EXPECT_EQ(d.doc.RangeObjects(kLockedFragmentList), std::vector<TField*>{locked});
  EXPECT_EQ(IndexEntries(d.doc), std::vector<TField*>{entry});
  EXPECT_EQ(FindBookmark(d.doc, u"outer"), outer);
  EXPECT_EQ(FindBookmark(d.doc, u"_hidden"), nullptr);
  EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 4), kFieldTypePage), inner);
  EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 5), kFieldTypePage), nullptr);
  EXPECT_EQ(FieldAt(d.doc, At(1, 0), TFieldKind::LockedFragment), locked);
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
  EXPECT_EQ(FindInnermostField(d.doc, At(0, 3), &found, nullptr, kAnyFieldType, 1), first);
  EXPECT_TRUE(SameRange(found, first->range));
  EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 8), kFieldTypeHyperlink), link);
  EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 9), kFieldTypeHyperlink), nullptr);
  {
    TFlagGuard endInside(d.doc.Flags(), TDocFlag::EndInsideRange);
    EXPECT_EQ(FieldOfTypeAt(d.doc, At(0, 9), kFieldTypeHyperlink), link);
  }
  TFieldTypeSet excluded;
  excluded.set(kFieldTypeHyperlink);
  EXPECT_EQ(FindInnermostField(d.doc, At(0, 8), nullptr, &excluded), nullptr);
  EXPECT_EQ(d.doc.RangeObjects(kSortedBookmarkList), (std::vector<TField*>{second, first}));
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
    TField gone(TFieldKind::Bookmark);
    dead = gone.Handle();
  }
  TField* mark = Bookmark(u"Kept");
  TField* endOnly = Bookmark(u"EndOnly");
  TField foreign(TFieldKind::Bookmark);  // live, but not an object of this document
  TFieldDoc d({TContentBuilder().End(endOnly->Handle()).Start(dead).Text(u"a").Start(mark->Handle())
                   .Start(foreign.Handle()).Text(u"b").End(mark->Handle()).End(dead).Mark()},
              {mark, endOnly});
  RefreshFieldList(d.doc);
  SetHandleReporter(previous);
  EXPECT_GE(g_reported.size(), 4u);  // normalisation reports the unknown handles too
  EXPECT_TRUE(SameRange(mark->range, TTextRange{At(0, 1), At(0, 2)}));
  // The object without tokens stays the document's.
  EXPECT_EQ(d.doc.RangeObjects(), (std::vector<TField*>{mark, endOnly}));
  EXPECT_EQ(d.doc.RangeObjects(kBookmarkList), std::vector<TField*>{mark});
}
