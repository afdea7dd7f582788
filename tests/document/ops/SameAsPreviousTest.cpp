/*
 * Checks the toggle that gives a section its own copy of an inherited header, or drops that copy
 * so the section shows the previous one again. The copy is made by writing the header out and
 * loading it back, which an in-memory reader and writer does here. The fixture builds the document
 * and installs that pair; a test then chooses the header and page being edited, runs the toggle
 * and compares text dumps before it, after it and around undo and redo.
 */
#include "document/ops/SameAsPrevious.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "document/model/DocNavigation.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/ParContent.h"
#include "document/model/Section.h"
#include "document/ops/Operation.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/SectionOperations.h"
#include "document/ops/TextOperations.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ParagraphDoc.h"
#include "tests/support/UndoRedoCheck.h"

namespace {

// Stands in for a writer and reader pair: the written range's paragraphs come back with their
// text, character formats and bookmarks (as bookmarks of their own), without other range marks.
class TCopyingDocumentFiles : public TDocumentFiles {
 public:
  // Clears the last write, then copies whole paragraphs from the first to the last of the range
  // inclusive; the range's character positions are not looked at.
  TDocFileResult WriteToFile(TDoc& doc, const TDocSavingOptions& options) override {
    written.clear();
    bookmarks.clear();
    for (int32_t p = options.range->start.paragraph; p <= options.range->end.paragraph; ++p) {
      const TMemory& content = doc.Par(p).Content();
      TContentWalker walker(content.Data(), content.Length());
      TContentItem item;
      TContentBuilder copy;
      while (walker.Next(item)) {
        if (!item.isToken) {
          std::u16string text;
          // Content holds a UTF-16 unit as two bytes, low byte first, and item.size counts bytes:
          // 0x48 0x00 becomes 0x0048, the letter H, and the next unit starts 2 further on.
          for (int32_t at = item.offset; at < item.offset + item.size; at += 2)
            text += static_cast<char16_t>(content.Data()[at] | content.Data()[at + 1] << 8);
          copy.Text(text);
        } else if (item.token.tag != ttFieldStart && item.token.tag != ttFieldEnd) {
          copy.Token(item.token.tag, item.token.value);
        } else if (const TField* bookmark = BookmarkOf(item.token.value)) {
          // The start and end tokens of one bookmark get the same new handle, because CopyOf
          // returns the same field for both. Marks of other ranges match no branch and drop out,
          // so the header paragraph loses its container marks and comes back as "Head" and its
          // paragraph mark.
          copy.Token(item.token.tag, static_cast<int32_t>(CopyOf(*bookmark).Handle()));
        }
      }
      written.push_back({copy});
    }
    options.target->AppendText(u"copy");
    return {};
  }
  TDocFileResult Load(TDoc& doc, TDocOpeningOptions& options) override {
    namesToAvoid = options.bookmarkNamesToAvoid;  // the loader renames what clashes with them
    FillParagraphs(doc, written);
    // The document takes ownership. The map entries stay behind holding null until the next write
    // clears them, so a copied bookmark can be loaded once per write.
    for (auto& [original, copy] : bookmarks) doc.AddRangeObject(copy.release());
    options.mainTextParEnds = static_cast<int32_t>(written.size());
    return {};
  }
  std::vector<TParDescription> written;
  std::vector<std::u16string> namesToAvoid;

 private:
  // Gives null for a handle with no field behind it and for fields that are not bookmarks, which
  // makes the writer drop the mark.
  static const TField* BookmarkOf(int32_t handle) {
    const TField* field = FieldHandles().Lookup(static_cast<THandle>(handle));
    return field != nullptr && field->Kind() == TFieldKind::Bookmark ? field : nullptr;
  }
  // Makes the copy at the first token that names the bookmark and finds it again at the second,
  // keyed by the original's address. The copy keeps the original's name.
  TField& CopyOf(const TField& bookmark) {
    std::unique_ptr<TField>& copy = bookmarks[&bookmark];
    if (!copy) copy = CreateBookmark(bookmark.text);
    return *copy;
  }
  std::map<const TField*, std::unique_ptr<TField>> bookmarks;
};

// Three sections on pages 0, 1 and 2; the first has its own header "Head", the others show it.
class SameAsPreviousTest : public testing::Test {
 protected:
  void SetUp() override {
    InstallTextOperationMethods();
    InstallSectionOperationMethods();
    previousFiles = SetDocumentFiles(&files);
    for (int i = 0; i < 2; ++i) {
      breaks.push_back(new TSection(doc));
      breaks.back()->SetDefaults();
    }
    header = new TField(TFieldKind::HeaderFooter);
    FillParagraphs(doc,
                   {{TContentBuilder().Text(u"one").Token(ttSectionBreak, static_cast<int32_t>(breaks[0]->Handle()))},
                    {TContentBuilder().Text(u"two").Token(ttSectionBreak, static_cast<int32_t>(breaks[1]->Handle()))},
                    {TContentBuilder().Text(u"three").Mark()},
                    {TContentBuilder().Start(header->Handle()).Text(u"Head").Mark().End(header->Handle()),
                     TStory::HeadersFooters}},
                   {header});
    // Each call puts its section first in the list, so the later break goes in before the earlier
    // one: the result is breaks[0], breaks[1], then the document's own last section.
    doc.AddSectionFront(breaks[1]);
    doc.AddSectionFront(breaks[0]);
    doc.UpdateSectionRanges();
    breaks[0]->headers[hlHeader] = header;
    for (int32_t par = 0; par < 3; ++par) shown.layout.PlaceOnPage(doc, par, par);
  }
  // The files object dies with the fixture, so the installed pointer must not outlive it.
  void TearDown() override { SetDocumentFiles(previousFiles); }

  TSection& Section(int i) { return *doc.Sections()[static_cast<size_t>(i)]; }
  // Several sections can show one container, so the page tells which section the toggle acts on:
  // header with page 2 means section 2.
  void EditOnPage(TField& container, int32_t page) {
    doc.Navigation().headerFooter.container = container.Handle();
    doc.Navigation().headerFooter.page = page;
  }

  TShownDocument shown;
  TDoc& doc = *shown.doc;
  TCopyingDocumentFiles files;
  TDocumentFiles* previousFiles = nullptr;
  std::vector<TSection*> breaks;
  TField* header = nullptr;
};

std::string Marked(TField* container) { return std::to_string(static_cast<int32_t>(container->Handle())); }

}  // namespace

TEST_F(SameAsPreviousTest, UnlinkingCopiesTheInheritedHeaderAndRelinkingDeletesTheCopy) {
  EditOnPage(*header, 2);
  ASSERT_TRUE(IsSameAsPrevious(doc));
  const std::string original = DumpDocument(doc);

  const std::string unlinked = PerformCheckingUndoRedo(doc, TOperationKind::ToggleSameAsPrevious, {}, 2);
  TField* own = Section(2).headers[hlHeader];
  ASSERT_NE(own, nullptr);
  ASSERT_NE(own, header);
  // Token 24 is a section break with its section's handle; 28 and 29 open and close a container.
  // The copy stands ahead of the original in the header story, under a handle of its own.
  EXPECT_EQ(unlinked, "0|one<24:" + std::to_string(static_cast<int32_t>(breaks[0]->Handle())) +
                          ">\n0|two<24:" + std::to_string(static_cast<int32_t>(breaks[1]->Handle())) +
                          ">\n0|three<mark>\n3|<28:" + Marked(own) + ">Head<mark><29:" + Marked(own) +
                          ">\n3|<28:" + Marked(header) + ">Head<mark><29:" + Marked(header) + ">\n");
  EXPECT_EQ(Section(1).headers[hlHeader], nullptr);  // the middle section still shows the first one's
  EXPECT_EQ(EditedContainer(doc), own);
  EXPECT_FALSE(IsSameAsPrevious(doc));
  EXPECT_EQ(doc.History().At(doc.History().Count() - 1).nameIndex, unSameAsPrevious);

  EXPECT_EQ(PerformCheckingUndoRedo(doc, TOperationKind::ToggleSameAsPrevious, {}, 2), original);
  EXPECT_EQ(Section(2).headers[hlHeader], nullptr);
  EXPECT_EQ(EditedContainer(doc), header);
  EXPECT_TRUE(IsSameAsPrevious(doc));

  doc.History().Undo();
  // Undo brings back the very same field object, so a pointer taken before relinking still holds.
  EXPECT_EQ(Section(2).headers[hlHeader], own);
  doc.History().Undo();
  EXPECT_EQ(Section(2).headers[hlHeader], nullptr);
}

// The bookmarks of the document by name, in the order of their names.
std::vector<std::u16string> BookmarkNames(TDoc& doc) {
  RefreshFieldList(doc);
  std::vector<std::u16string> names;
  for (const TField* bookmark : doc.RangeObjects(kSortedBookmarkList)) names.push_back(bookmark->text);
  return names;
}

// The copy is loaded with the document's bookmark names to avoid; the loader's renaming is
// tested with the loader.
TEST_F(SameAsPreviousTest, ACopiedBookmarkIsLoadedAvoidingTheDocumentsNames) {
  TField* mark = CreateBookmark(u"Mark").release();
  TContentBuilder()
      .Start(header->Handle())
      .Start(mark->Handle())
      .Text(u"Head")
      .End(mark->Handle())
      .Mark()
      .End(header->Handle())
      .Into(doc.Par(3));
  doc.AddRangeObject(mark);
  // The paragraph was rewritten directly, past the operations, so the range objects have to be
  // marked stale by hand.
  doc.Flags().Set(TDocFlag::RangeObjectsStale);
  EditOnPage(*header, 2);
  const std::string original = DumpDocument(doc);
  const std::vector<std::u16string> before{u"Mark"};
  const std::vector<std::u16string> after{u"Mark", u"Mark"};

  ASSERT_TRUE(PerformOperation(doc, TOperationKind::ToggleSameAsPrevious));
  const std::string unlinked = DumpDocument(doc);
  EXPECT_EQ(files.namesToAvoid, before);
  EXPECT_EQ(BookmarkNames(doc), after);
  // The bookmark must go and come back with the copied text: undo, redo, then undo once more,
  // where the second round stops.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    doc.History().Undo();
    EXPECT_EQ(DumpDocument(doc), original);
    EXPECT_EQ(BookmarkNames(doc), before);
    if (round == 1) break;
    doc.History().Redo();
    EXPECT_EQ(DumpDocument(doc), unlinked);
    EXPECT_EQ(BookmarkNames(doc), after);
  }
}

TEST_F(SameAsPreviousTest, TheCaretGoesToTheStartOfTheEditedContainer) {
  EditOnPage(*header, 1);
  for (const bool unlinking : {true, false}) {
    SCOPED_TRACE(unlinking ? "unlinking" : "relinking");
    doc.Selection().SetRange(0, 0, 0, 2);
    TUndoHistory& history = doc.History();
    // The operation is opened by hand because the post actions are read while it is still current,
    // before it is popped and committed.
    std::unique_ptr<TOperation> op = history.BeginOperation(unSameAsPrevious);
    ASSERT_TRUE(ToggleSameAsPrevious(doc));
    EXPECT_TRUE(SamePos(doc.CurrentPostActions().caret, PosAt(3, 0)));  // a copy comes first in its story
    EXPECT_TRUE(doc.CurrentPostActions().selection->IsEmpty());
    history.PopOperation();
    history.CommitOperation(std::move(op));
  }
}

TEST_F(SameAsPreviousTest, RefusedWhereThereIsNothingToLinkOrCopy) {
  const std::string original = DumpDocument(doc);
  struct TCase {
    const char* what;
    int32_t page;
    bool edited;
    bool filesInstalled;
  };
  // Page 0 shows the first section, which has none before it to link to; the last case puts back
  // the files installed before the fixture's.
  for (const TCase& c : {TCase{"nothing edited", 2, false, true}, TCase{"the first section's own header", 0, true, true},
                         TCase{"no writer to copy with", 2, true, false}}) {
    SCOPED_TRACE(c.what);
    doc.Navigation().headerFooter.container = kNoHandle;
    if (c.edited) EditOnPage(*header, c.page);
    SetDocumentFiles(c.filesInstalled ? &files : previousFiles);
    EXPECT_FALSE(PerformOperation(doc, TOperationKind::ToggleSameAsPrevious));
    EXPECT_EQ(DumpDocument(doc), original);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Section(i).headers[hlHeader], i == 0 ? header : nullptr);
  }
}
