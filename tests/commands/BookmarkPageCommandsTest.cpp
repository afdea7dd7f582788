// The Bookmarks and Index pages' commands on shown documents, with the page's choice given by
// the test: renaming over another bookmark's name, links that follow a renamed bookmark, the
// current row after deleting, and editing and deleting index entries.

#include "commands/BookmarkPageCommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "commands/BoardListChoice.h"
#include "commands/EditCommands.h"
#include "commands/IndexEntryDialog.h"
#include "commands/IndexPageCommands.h"
#include "commands/NameValidators.h"
#include "commands/ReferenceCommands.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocNavigation.h"
#include "document/model/Field.h"
#include "document/model/FieldCodes.h"
#include "document/model/FieldList.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"
#include "platform/UserPrompt.h"
#include "tests/commands/CommandFixture.h"
#include "tests/support/TextDocument.h"

namespace {

// The page as the commands see it: rows by handle, the selected ones and the highlighted one.
class TFakePage : public TBoardListSource {
 public:
  // Hands out a copy of what the test last stored, so the page does not follow later changes in
  // the document, just as a real list may lag behind.
  TBoardListChoice Choice() const override { return choice; }
  TBoardListChoice choice;
};

// Puts one fake page behind both the bookmark and the index list, so a single Choose call serves
// the commands of either. A test builds its document with Doc, describes the page with Choose,
// queues the answers to the prompts and then runs the command.
class BoardPageCommandsTest : public CommandTest {
 protected:
  void SetUp() override {
    CommandTest::SetUp();
    InstallEditCommands();
    SetBoardListSource(TBoardList::Bookmarks, &page);
    SetBoardListSource(TBoardList::IndexEntries, &page);
  }
  // The list sources are raw pointers to a member of this fixture, so they are taken back before
  // it is destroyed. The index entry dialog is likewise set outside the fixture and would
  // otherwise stay for the next test.
  void TearDown() override {
    SetBoardListSource(TBoardList::Bookmarks, nullptr);
    SetBoardListSource(TBoardList::IndexEntries, nullptr);
    SetIndexEntryDialog({});
    CommandTest::TearDown();
  }
  // Replaces the shown document, makes it the active one and builds its field list. The reference
  // stays valid until the next call or the end of the test, because `shown` owns the document.
  TDoc& Doc(const std::vector<TParDescription>& pars, std::initializer_list<TField*> fields) {
    shown = std::make_unique<TTextDoc>(pars, fields);
    hooks.active = &shown->doc();
    RefreshFieldList(shown->doc());
    return shown->doc();
  }
  // The page lists the fields in this order; `selected` rows are chosen, `highlighted` is current.
  void Choose(TDoc& doc, const std::vector<TField*>& rows, const std::vector<int>& selected, int highlighted) {
    page.choice = {};
    page.choice.doc = &doc;
    // Rows are kept as handles and not as pointers, so a row can name a bookmark that has since
    // been removed.
    for (const TField* field : rows) page.choice.rows.push_back(field->Handle());
    // There has to be one flag for each row. Indexes count from zero: {2, 3, 4} with five rows
    // sets the last three flags.
    page.choice.selected.assign(rows.size(), false);
    for (int row : selected) page.choice.selected[static_cast<size_t>(row)] = true;
    page.choice.highlighted = highlighted;
  }
  // Refreshes the field list first, so that the names reflect the command or undo that has just
  // run.
  static std::vector<std::u16string> Names(TDoc& doc) {
    RefreshFieldList(doc);
    std::vector<std::u16string> names;
    for (const TField* bookmark : doc.RangeObjects(kBookmarkList)) names.push_back(bookmark->text);
    return names;
  }

  TFakePage page;
  platform::TScriptedPrompts prompts;
  std::unique_ptr<TTextDoc> shown;
};

// Makes a link with a bookmark and no address. release() gives up ownership, so the caller has to
// place the result in a document.
TField* Link(std::u16string_view bookmark) {
  TField* link = CreateField(kFieldTypeHyperlink).release();
  link->text = BuildHyperlinkField({.address = {}, .bookmark = std::u16string(bookmark), .screenTip = {}});
  return link;
}

TEST_F(BoardPageCommandsTest, RenamingOverAnotherBookmarksNameDeletesItInTheSameUndoStepOnYes) {
  TField* first = CreateBookmark(u"First").release();
  TField* second = CreateBookmark(u"Second").release();
  TDoc& doc = Doc({{::Text(u"").Start(first->Handle()).Text(u"one").End(first->Handle()).Text(u" ")
                        .Start(second->Handle()).Text(u"two").End(second->Handle()).Mark()}},
                  {first, second});
  Choose(doc, {first, second}, {0}, 0);
  ASSERT_TRUE(CommandManager().IsEnabled(kCmdRenameBookmark));
  // The new name differs from the other bookmark's only in case, so the question that follows
  // shows that names are compared without regard to case. The message quotes the existing
  // spelling, Second.
  prompts.Push(platform::TPromptAnswer{0, false, "second"});
  prompts.PushChoice("Yes");
  // Taken before the command, so that the count below covers only what the command adds: deleting
  // one bookmark and renaming the other must come to 1.
  const uint32_t before = doc.History().UndoOperationId();
  ExecuteCommand(kCmdRenameBookmark);

  ASSERT_EQ(prompts.Asked().size(), 2u);
  EXPECT_EQ(prompts.Asked()[0].caption, "Rename bookmark");
  EXPECT_EQ(prompts.Asked()[1].text,
            "Bookmark \"Second\" already exists.\nWould you like to delete the existing bookmark \"Second\" first?");
  EXPECT_EQ(Names(doc), std::vector<std::u16string>{u"second"}) << "one bookmark of the name is left";
  EXPECT_EQ(doc.History().CountOperationsSince(before), 1);
  EXPECT_EQ(doc.History().At(doc.History().Count() - 1).nameIndex, unFormatBookmarks);
  // The renamed bookmark keeps its handle and becomes the current row.
  EXPECT_EQ(doc.Navigation().boardLists.bookmarks.current, first->Handle());
  EXPECT_TRUE(doc.Navigation().boardLists.bookmarks.TopMarked());

  ExecuteCommand(kCmdUndo);
  EXPECT_EQ(Names(doc), (std::vector<std::u16string>{u"First", u"Second"})) << "one step brings both back";
}

TEST_F(BoardPageCommandsTest, RenamingTheTargetOfThreeLinksUpdatesThemInOneStepOnYes) {
  TField* target = CreateBookmark(u"Target").release();
  // Three spellings of one name: all of them have to follow the rename, which shows that links are
  // matched without regard to case. The link to Other must stay as it is.
  TField* links[] = {Link(u"target"), Link(u"Target"), Link(u"TARGET")};
  TField* elsewhere = Link(u"Other");
  TContentBuilder text = ::Text(u"").Start(target->Handle()).Text(u"here").End(target->Handle());
  for (TField* link : links) text.Text(u" ").Start(link->Handle()).Text(u"go").End(link->Handle());
  text.Text(u" ").Start(elsewhere->Handle()).Text(u"away").End(elsewhere->Handle());
  TDoc& doc = Doc({{text.Mark()}}, {target, links[0], links[1], links[2], elsewhere});
  Choose(doc, {target}, {0}, 0);
  prompts.Push(platform::TPromptAnswer{0, false, "Goal"});
  prompts.PushChoice("Yes");   // update the links
  prompts.PushChoice("No");    // select the link to the missing bookmark
  ExecuteCommand(kCmdRenameBookmark);
  // The name and the link question are certain; the answer queued after them is for a question
  // whose text is not checked here.
  ASSERT_GE(prompts.Asked().size(), 2u);
  EXPECT_NE(prompts.Asked()[1].text.find("The bookmark that you just renamed was the target"), std::string::npos);
  for (const TField* link : links) EXPECT_EQ(ParseHyperlinkField(link->text).bookmark, u"Goal");
  EXPECT_EQ(ParseHyperlinkField(elsewhere->text).bookmark, u"Other");
  // The newest history entry is the link update and not the rename, so the undo below takes back
  // the links and leaves the bookmark named Goal.
  EXPECT_EQ(doc.History().At(doc.History().Count() - 1).nameIndex, unFormatHyperlinks);

  ExecuteCommand(kCmdUndo);
  for (const TField* link : links) EXPECT_NE(ParseHyperlinkField(link->text).bookmark, u"Goal") << "one step for all three";
  EXPECT_EQ(Names(doc), std::vector<std::u16string>{u"Goal"}) << "the rename is a step of its own";
}

TEST_F(BoardPageCommandsTest, RenameChecksTheNameButLetsTheBookmarkKeepItsOwn) {
  TField* mark = CreateBookmark(u"Mark").release();
  TDoc& doc = Doc({{::Text(u"").Start(mark->Handle()).Text(u"x").End(mark->Handle()).Mark()}}, {mark});
  struct TCase {
    std::u16string name;
    bool accepted;
  };
  // Refused are a name that begins with a digit, one with a hyphen, and _picturebullets. A letter
  // outside ASCII is accepted, and so is "mark", which differs from the bookmark's present name
  // only in case.
  for (const TCase& c : {TCase{u"2nd", false}, TCase{u"A-B", false}, TCase{u"_picturebullets", false},
                         TCase{u"\u00C4_1", true}, TCase{u"mark", true}}) {
    // A new prompt object for each case keeps its questions apart from those of the cases before.
    platform::TScriptedPrompts local;
    EXPECT_EQ(ValidateBookmarkName(doc, c.name, mark), c.accepted) << platform::Utf16ToUtf8(c.name);
    // A refused name must have brought up a prompt and an accepted one must not, so "nothing
    // asked" has to equal "accepted".
    EXPECT_EQ(local.Asked().empty(), c.accepted) << "no question about the bookmark's own name";
  }
}

TEST_F(BoardPageCommandsTest, DeletingTheSelectedRowsIsOneStepAndLeavesTheNeighbourCurrent) {
  std::vector<TField*> marks;
  TContentBuilder text = ::Text(u"");
  for (const char16_t* name : {u"A", u"B", u"C", u"D", u"E"}) {
    marks.push_back(CreateBookmark(name).release());
    text.Start(marks.back()->Handle()).Text(u"w ").End(marks.back()->Handle());
  }
  TDoc& doc = Doc({{text.Mark()}}, {marks[0], marks[1], marks[2], marks[3], marks[4]});
  // C, D and E are selected and E is highlighted. No unselected row follows E, so the nearest one
  // before the selection, B, has to become current.
  Choose(doc, marks, {2, 3, 4}, 4);
  const THandle second = marks[1]->Handle();
  const uint32_t before = doc.History().UndoOperationId();
  ExecuteCommand(kCmdDeleteBookmark);
  EXPECT_EQ(Names(doc), (std::vector<std::u16string>{u"A", u"B"}));
  // Each of the three bookmarks is removed by an operation of its own, yet the single Undo below
  // has to bring all of them back.
  EXPECT_EQ(doc.History().CountOperationsSince(before), 3) << "three operations...";
  EXPECT_EQ(doc.Navigation().boardLists.bookmarks.current, second);
  ExecuteCommand(kCmdUndo);
  EXPECT_EQ(Names(doc).size(), 5u) << "...undone as one step";
}

TEST(BoardListChoice, TheRowKeptAfterADeletionIsTheNextUnselectedElseThePreviousOne) {
  struct TCase {
    std::vector<bool> selected;
    int highlighted;
    THandle kept;
  };
  const TCase cases[] = {
      {{false, false, true, true, true}, 4, 2},   // the last three: the second row
      {{false, true, false, true, false}, 1, 3},  // the next unselected
      {{true, true}, 0, kNoHandle},               // nothing is left
  };
  for (const TCase& c : cases) {
    TBoardListChoice choice;
    // A handle is the row index plus one. In the second case the highlight is on index 1 and the
    // next unselected row is index 2, hence handle 3. The resize cuts the rows to the number of
    // flags, which must agree.
    choice.rows = {1, 2, 3, 4, 5};
    choice.rows.resize(c.selected.size());
    choice.selected = c.selected;
    choice.highlighted = c.highlighted;
    EXPECT_EQ(CurrentAfterDeletion(choice), c.kept);
  }
}

TEST_F(BoardPageCommandsTest, ABookmarkRemovedSinceThePageListedItIsNotFoundByItsHandle) {
  TField* kept = CreateBookmark(u"Kept").release();
  TField* gone = CreateBookmark(u"Gone").release();
  TDoc& doc = Doc({{::Text(u"").Start(kept->Handle()).Text(u"x").End(kept->Handle()).Start(gone->Handle()).Text(u"y")
                        .End(gone->Handle()).Mark()}},
                  {kept, gone});
  Choose(doc, {kept, gone}, {1}, 1);
  // Removes the bookmark without touching the page's choice, which goes on listing its handle as
  // the selected row.
  ASSERT_TRUE(PerformOperation(doc, TOperationKind::RemoveBookmark, TBookmarkArgs{u"Gone"}));
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdRenameBookmark));
  EXPECT_FALSE(CommandManager().IsEnabled(kCmdGoToChosenBookmark));
  // Running the command although it is disabled must do nothing visible, not even ask for a name.
  ExecuteCommand(kCmdRenameBookmark);
  EXPECT_TRUE(prompts.Asked().empty());
}

TEST_F(BoardPageCommandsTest, IndexEntriesAreEditedAndDeletedFromThePage) {
  TField* entries[3];
  TContentBuilder text = ::Text(u"");
  for (int i = 0; i < 3; ++i) {
    entries[i] = CreateField(kFieldTypeIndexEntry).release();
    // Gives the entries the texts e1, e2 and e3, since u'1' + i steps through the digits.
    entries[i]->text = u"XE \"e" + std::u16string(1, static_cast<char16_t>(u'1' + i)) + u"\"";
    text.Text(u"w ").Start(entries[i]->Handle()).End(entries[i]->Handle());
  }
  TDoc& doc = Doc({{text.Mark()}}, {entries[0], entries[1], entries[2]});
  // Stands in for the dialog: it writes the new code through the reference and reports the entry
  // as marked, after which the command is expected to store that code in the chosen field. The
  // mode must be Modify because the entry already exists.
  SetIndexEntryDialog([](TDoc&, std::u16string& code, TIndexEntryMode mode) {
    EXPECT_EQ(mode, TIndexEntryMode::Modify);
    code = u"XE \"changed\" \\b";
    return kIndexEntryMarked;
  });
  Choose(doc, {entries[0], entries[1], entries[2]}, {1}, 1);
  ASSERT_TRUE(CommandManager().IsEnabled(kCmdEditIndexEntry));
  ExecuteCommand(kCmdEditIndexEntry);
  EXPECT_EQ(entries[1]->text, u"XE \"changed\" \\b");
  EXPECT_EQ(doc.Navigation().boardLists.indexEntries.current, entries[1]->Handle());

  // The choice is set again for the second command. Rows 1 and 2 go and nothing follows them, so
  // row 0 has to become current.
  Choose(doc, {entries[0], entries[1], entries[2]}, {1, 2}, 2);
  const THandle first = entries[0]->Handle();
  ExecuteCommand(kCmdDeleteIndexEntry);
  // The list is rebuilt before it is counted, so that the two deleted entries are no longer in it.
  RefreshFieldList(doc);
  EXPECT_EQ(doc.RangeObjects(kIndexEntryList).size(), 1u);
  EXPECT_EQ(doc.Navigation().boardLists.indexEntries.current, first);
  EXPECT_EQ(doc.History().At(doc.History().Count() - 1).nameIndex, unIndex);
}

}  // namespace
