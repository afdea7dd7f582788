/*
 * Runs operations on locked ranges, field codes, bookmarks and tables of contents through the
 * dispatcher, and checks the document before, after, undone and redone. Most tests build
 * paragraphs in which start and end marks carry a field's handle, perform an operation, then look
 * at the list of range objects. Whole-document dumps are compared as text, so a stray difference
 * anywhere in the dump fails the test. The field list is refreshed before objects and their ranges
 * are read back from it.
 */
#include "document/ops/RangeObjectOperations.h"

#include <gtest/gtest.h>

#include "document/model/CompoundFragment.h"
#include "document/model/FieldList.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/TextInsertion.h"
#include "document/ops/TextOperations.h"
#include "platform/UserPrompt.h"
#include "base/MessageBox.h"
#include "document/ops/UndoHistory.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"

namespace {

// A shown document (so that operations commit) with the methods of these kinds installed.
struct TObjectsDoc {
  // The methods must be in place before PerformOperation can carry out these kinds.
  TObjectsDoc() { InstallRangeObjectOperationMethods(); }
  TDoc& doc() { return *shown.doc; }
  // Performs the kind; undo restores the text and redo repeats the change.
  void PerformUndoRedo(TOperationKind kind, const TOperationArgs& args) {
    const std::string before = DumpDocument(doc());
    // A failing ASSERT leaves only this helper; the calling test carries on with its own checks.
    ASSERT_TRUE(PerformOperation(doc(), kind, args));
    const std::string after = DumpDocument(doc());
    doc().History().Undo();
    EXPECT_EQ(DumpDocument(doc()), before);
    doc().History().Redo();
    EXPECT_EQ(DumpDocument(doc()), after);
  }
  TShownDocument shown;
};

// Marks in the text refer to a field by its handle, so the builder needs the number and not the
// pointer.
int32_t H(const TField* field) { return static_cast<int32_t>(field->Handle()); }

}  // namespace

TEST(RangeObjectOperations, LockingMakesOneFragmentPerNewRangeAndUnlocks) {
  TObjectsDoc d;
  FillParagraphs(d.doc(), {{TContentBuilder().Text(u"locked text").Mark()}, {TContentBuilder().Text(u"more").Mark()}});
  d.doc().Selection().SetRange(0, 0, 0, 6);
  // A second, separate range covers all four characters of "more"; each range must end up as a
  // fragment of its own.
  d.doc().Selection().InsertRange(1, RangeOf(1, 0, 1, 4));
  d.PerformUndoRedo(TOperationKind::LockSelection, TLockSelectionArgs{});
  RefreshFieldList(d.doc());
  const std::vector<TField*> locked = d.doc().RangeObjects(kLockedFragmentList);
  ASSERT_EQ(locked.size(), 2u);
  EXPECT_TRUE(SameRange(locked[1]->range, RangeOf(1, 0, 1, 4)));
  EXPECT_EQ(d.doc().lockedRanges->GetCount(), 2);
  // Locking what is locked already changes nothing.
  EXPECT_FALSE(PerformOperation(d.doc(), TOperationKind::LockSelection, TLockSelectionArgs{}));
  // Naming a fragment in the arguments turns the same operation kind into unlocking; only
  // locked[0] goes, which leaves one fragment and one locked range.
  const std::vector<TField*> unlock{locked[0]};
  d.PerformUndoRedo(TOperationKind::LockSelection, TLockSelectionArgs{.lockedFragments = &unlock});
  RefreshFieldList(d.doc());
  EXPECT_EQ(d.doc().RangeObjects(kLockedFragmentList).size(), 1u);
  EXPECT_EQ(d.doc().lockedRanges->GetCount(), 1);
}

TEST(RangeObjectOperations, FieldCodesAndBookmarkRenames) {
  TObjectsDoc d;
  // The raw pointers are kept so that later checks can compare identity: undo must bring back the
  // same objects, not equal copies.
  TField* page = CreateField(kFieldTypePage).release();
  page->text = u"PAGE";
  TField* first = CreateBookmark(u"First").release();
  TField* second = CreateBookmark(u"Second").release();
  FillParagraphs(d.doc(), {{TContentBuilder().Start(H(first)).Text(u"a").End(H(first)).Start(H(page)).Text(u"1")
                                .End(H(page)).Start(H(second)).Text(u"b").End(H(second)).Mark()}},
                 {first, page, second});
  // Performed directly instead of through the helper, because the text is checked on the field
  // object itself after each step.
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::SetFieldCode, TFieldCodeArgs{.field = page, .text = u"PAGE \\* roman"}));
  EXPECT_EQ(page->text, u"PAGE \\* roman");
  d.doc().History().Undo();
  EXPECT_EQ(page->text, u"PAGE");
  // Renaming a bookmark to another's name removes the other one.
  d.PerformUndoRedo(TOperationKind::SetFieldCode, TFieldCodeArgs{.field = first, .text = u"Second"});
  // The lookup ignores case: the bookmark is now called "Second" and is found as "second".
  EXPECT_EQ(FindBookmark(d.doc(), u"second"), first);
  EXPECT_EQ(d.doc().RangeObjects(kBookmarkList).size(), 1u);
  d.doc().History().Undo();
  EXPECT_EQ(FindBookmark(d.doc(), u"First"), first);
  EXPECT_EQ(FindBookmark(d.doc(), u"Second"), second);
}

TEST(RangeObjectOperations, TableOfContentsGoesWithItsEntriesAndOffersItsBookmarks) {
  TObjectsDoc d;
  TField* toc = CreateField(kFieldTypeToc).release();
  TField* link = CreateField(kFieldTypeHyperlink).release();
  TField* pageRef = CreateField(kFieldTypePageRef).release();
  TField* outside = CreateField(kFieldTypeHyperlink).release();
  TField* target = CreateBookmark(u"_Toc1").release();
  // The link names _Toc1, the bookmark around the heading; this ties the bookmark to the table,
  // while the other hyperlink in that paragraph stays out of it.
  link->text = u"HYPERLINK \\l \"_Toc1\"";
  FillParagraphs(d.doc(), {{TContentBuilder().Start(H(toc)).Start(H(link)).Text(u"Entry").Start(H(pageRef)).Text(u"1")
                                .End(H(pageRef)).End(H(link)).Mark().End(H(toc))},
                           {TContentBuilder().Start(H(target)).Text(u"Heading").End(H(target)).Start(H(outside))
                                .Text(u"x").End(H(outside)).Mark()}},
                 {toc, link, pageRef, target, outside});
  EXPECT_EQ(BookmarksTiedToToc(d.doc(), *toc), std::vector<TField*>{target});
  // The operation gets no arguments, so the caret says which table is meant. Marks take up no
  // position, so 0:2 lies within "Entry".
  d.doc().caret = PosAt(0, 2);
  // Answers kept from earlier are cleared, as the test counts on the question being put.
  OptionalMessageAnswers().fill(0);
  InstallTextOperationMethods();  // the removal of the bookmarks
  const std::string before = DumpDocument(d.doc());
  platform::TScriptedPrompts prompts;
  prompts.PushChoice("No");
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::RemoveTableOfContents));
  ASSERT_EQ(prompts.Asked().size(), 1u);
  EXPECT_NE(prompts.Asked()[0].text.find("removing a Table of Contents"), std::string::npos);
  RefreshFieldList(d.doc());
  // After "No" the table and the two fields nested in it are gone, while the heading's bookmark
  // and the unrelated link remain.
  EXPECT_EQ(d.doc().RangeObjects(), (std::vector<TField*>{target, outside}));
  d.doc().History().Undo();
  EXPECT_EQ(DumpDocument(d.doc()), before);
  // Yes: the bookmark goes too, and one undo brings all back.
  prompts.PushChoice("Yes");
  ASSERT_TRUE(PerformOperation(d.doc(), TOperationKind::RemoveTableOfContents));
  RefreshFieldList(d.doc());
  EXPECT_EQ(d.doc().RangeObjects(), std::vector<TField*>{outside});
  d.doc().History().Undo();
  EXPECT_EQ(DumpDocument(d.doc()), before);
  EXPECT_EQ(FindBookmark(d.doc(), u"_Toc1"), target);
}

TEST(RangeObjectOperations, BookmarksAndIndexEntriesSurviveAnInsertion) {
  TObjectsDoc d;
  TField* bookmark = CreateBookmark(u"Kept").release();
  TField* entry = CreateField(kFieldTypeIndexEntry).release();
  // Marks do not count as characters: the bookmark's start and both marks of the empty index entry
  // all sit at position 1, between "a" and "b".
  FillParagraphs(d.doc(), {{TContentBuilder().Text(u"a").Start(H(bookmark)).Start(H(entry)).End(H(entry)).Text(u"bc")
                                .End(H(bookmark)).Mark()}},
                 {bookmark, entry});
  // A small insertion method takes the place of the installed one, so that detaching and
  // reattaching run inside a real operation with undo and redo.
  TOperationMethods insert{.method = [&](TDoc& doc, const TOperationArgs&) {
    TTextRange at = RangeOf(0, 1, 0, 1);
    std::vector<TDetachedMark> detached;
    {
      // The flag is needed only while the marks are detached; the guard's block ends before the
      // text is inserted.
      TFlagGuard keepMarks(doc.Flags(), TDocFlag::KeepBookmarksInInsertion);
      detached = DetachFieldsForEdit(doc, at, TDetachMode::Insertion);
    }
    EXPECT_EQ(detached.size(), 3u);
    const TTextPos end = InsertPlainText(doc, u"XY", at.start, 0);
    // Both target positions are the end of the new text, so the marks land behind "XY". In "aXYbc"
    // that is position 3: the bookmark again covers "bc", 3 to 5, and the entry is empty at 3.
    ReattachFields(doc, detached, end, end);
    return true;
  }};
  const TOperationMethods installed = SetOperationMethods(TOperationKind::InsertTextAtCaret, insert);
  d.PerformUndoRedo(TOperationKind::InsertTextAtCaret, {});
  // The table of methods outlives this test, so the earlier entry is put back.
  SetOperationMethods(TOperationKind::InsertTextAtCaret, installed);
  EXPECT_TRUE(SameRange(FieldRange(d.doc(), *bookmark), RangeOf(0, 3, 0, 5)));
  EXPECT_TRUE(SameRange(FieldRange(d.doc(), *entry), RangeOf(0, 3, 0, 3)));
  // Detaching and reattaching must balance, or the document would still count itself as being in
  // the middle of an edit.
  EXPECT_EQ(d.doc().detachNesting, 0);
}
