/*
 * Checks how a document's history records, groups, undoes and redoes operations, and how its
 * markers for saved, backup and safe-copy states settle the modified flag. Tests either type or
 * call PerformOperation, which commit what they change, or assemble an operation by hand: begin
 * it, perform the changes, pop it, then commit it. The cursor is the index of the operation Undo
 * takes back, -1 when there is none, and the markers use the same indices. A recording shell
 * replaces the global one where progress or document activation matters.
 */
#include "document/ops/UndoHistory.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "document/model/TypingAnimation.h"
#include "document/model/DocShell.h"
#include "document/ops/InsDelOperation.h"
#include "document/ops/Refresh.h"
#include "document/ops/UndoNames.h"
#include "tests/support/DocumentDump.h"
#include "tests/support/FakeDocView.h"
#include "tests/support/ScopedOptions.h"
#include "tests/support/TypingMethods.h"

namespace {

// Adds one paragraph mark outside the history, so a new document has somewhere to type, reads as
// empty text and counts as unmodified.
struct TTypingDocument : TShownDocument {
  TTypingMethods methods;
  TTypingDocument() { AddParagraphMark(*doc); }
  testsupport::TScopedOptions<TDocumentOptions> options{DocumentOptions()};
};

// Takes the place of the current shell hooks for its lifetime and logs calls as text, so tests can
// compare wording and arguments at once.
class TRecordingShell : public TNullDocShellHooks {
 public:
  TRecordingShell() { m_previous = SetDocShellHooks(this); }
  ~TRecordingShell() override { SetDocShellHooks(m_previous); }
  void StartProgress(const std::string& message, int32_t range) override {
    log.Add("progress " + message + " " + std::to_string(range));
  }
  void EndProgress() override { log.Add("end progress"); }
  void ActivateDocument(TDoc& doc) override { log.Add("activate " + std::to_string(doc.Number())); }
  TCallLog log;

 private:
  TDocShellHooks* m_previous;
};

}  // namespace

TEST(UndoHistory, CommittingNothingChangesNothing) {
  TTypingDocument shown;
  TUndoHistory& history = shown.doc->History();
  // An operation without steps is dropped at commit: it gets no history entry and leaves the last
  // id at 0 and the modified flag off.
  history.CommitOperation(std::make_unique<TOperation>(*shown.doc, 0));
  EXPECT_EQ(history.Count(), 0);
  EXPECT_EQ(history.LastOperationId(), 0u);
  EXPECT_FALSE(shown.doc->IsModified());
  EXPECT_FALSE(PerformOperation(*shown.doc, TOperationKind::DeleteRange));  // an empty range: no change
  EXPECT_EQ(history.Count(), 0);
  EXPECT_FALSE(shown.doc->IsModified());
}

TEST(UndoHistory, TypingUndoesAWordAtATime) {
  struct TCase {
    const char16_t* typed;
    bool grouped;
    // The text expected after each Undo in turn; its length is the number of steps the typing
    // should fall into.
    std::vector<std::string> afterEachUndo;
  };
  const std::vector<TCase> cases = {
      {u"ab cd", true, {"ab", ""}},        // the second word goes with the space before it
      {u"ab cd ", true, {"ab ", ""}},      // a final space goes with its word
      {u"ab", false, {"a", ""}},           // without grouping each character alone
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    TTypingDocument shown;
    shown.options->groupUndo = c.grouped;
    TypeText(*shown.doc, c.typed);
    for (const std::string& expected : c.afterEachUndo) {
      shown.doc->History().Undo();
      EXPECT_EQ(PlainText(*shown.doc), expected);
    }
    EXPECT_FALSE(shown.doc->IsModified());
    shown.doc->History().RedoAll();
    EXPECT_EQ(PlainText(*shown.doc), std::string(c.typed, c.typed + std::char_traits<char16_t>::length(c.typed)));
    EXPECT_TRUE(shown.doc->IsModified());
  }
}

TEST(UndoHistory, BackspaceRunsGroupAmongThemselves) {
  TTypingDocument shown;
  TDoc& doc = *shown.doc;
  TypeText(doc, u"abcd");
  Backspace(doc);
  Backspace(doc);
  EXPECT_EQ(PlainText(doc), "ab");
  doc.History().Undo();
  EXPECT_EQ(PlainText(doc), "abcd");  // both deletions, none of the typing
  doc.History().Undo();
  EXPECT_EQ(PlainText(doc), "");
  doc.History().Redo();
  EXPECT_EQ(PlainText(doc), "abcd");
  doc.History().Redo();
  EXPECT_EQ(PlainText(doc), "ab");
}

TEST(UndoHistory, SavedStateDecidesTheModifiedFlag) {
  for (bool undoAfterSave : {true, false}) {
    SCOPED_TRACE(undoAfterSave);
    TTypingDocument shown;
    TDoc& doc = *shown.doc;
    TUndoHistory& history = doc.History();
    shown.options->undoAfterSave = undoAfterSave;
    TypeText(doc, u"a ");
    history.NoteSaved();
    EXPECT_FALSE(doc.IsModified());
    // Each typed character is an operation of its own, so "a " counts 2 even though Undo takes it
    // back in one step. With undoAfterSave off, NoteSaved empties the history.
    EXPECT_EQ(history.Count(), undoAfterSave ? 2 : 0);
    if (!undoAfterSave) continue;
    history.Undo();
    EXPECT_TRUE(doc.IsModified());
    history.Redo();
    EXPECT_FALSE(doc.IsModified());
  }
  // A commit after undoing past the saved state: modified whatever is undone or redone.
  TTypingDocument shown;
  TDoc& doc = *shown.doc;
  TUndoHistory& history = doc.History();
  TypeText(doc, u"a");
  history.NoteSaved();
  history.Undo();
  // The a was saved as operation 0 and then undone; b now takes index 0. Keeping the marker at 0
  // would make b look saved, so it becomes unknown, and no undo or redo can reach the saved text
  // again.
  TypeChar(doc, u'b');
  EXPECT_EQ(history.savedMarker, kUnknownMarker);
  for (int i = 0; i < 2; ++i) {
    history.Undo();
    EXPECT_TRUE(doc.IsModified());
    history.Redo();
    EXPECT_TRUE(doc.IsModified());
  }
}

TEST(UndoHistory, ClearingKeepsTheSavedStateOfTheCursor) {
  TTypingDocument shown;
  TDoc& doc = *shown.doc;
  TUndoHistory& history = doc.History();
  TypeText(doc, u"ab cd");
  history.NoteSaved();   // at the cursor
  history.NoteBackup();  // at the cursor too
  history.Undo();
  history.NoteSafeCopy();  // below the cursor after the redo below
  history.Redo();
  // Five characters give operations 0 to 4. The saved and backup markers are at 4, the safe copy's
  // at 1, after "ab". Clearing drops all five, so markers at the cursor become -1, while the state
  // after "ab" can no longer be reached and its marker turns unknown.
  history.ClearUndoHistory();
  EXPECT_EQ(history.Cursor(), -1);
  EXPECT_EQ(history.Count(), 0);
  EXPECT_EQ(history.savedMarker, -1);  // the empty history is the saved state
  EXPECT_EQ(history.backupMarker, -1);
  EXPECT_EQ(history.safeCopyMarker, kUnknownMarker);
  TypeChar(doc, u'x');
  history.Undo();
  EXPECT_FALSE(doc.IsModified());
}

TEST(UndoHistory, ClearingMovesRedoMarkersWithTheirOperations) {
  TTypingDocument shown;
  TDoc& doc = *shown.doc;
  TUndoHistory& history = doc.History();
  TypeText(doc, u"ab cd ef");
  history.Undo();  // " ef"
  history.NoteSaved();  // "ab cd"
  history.Undo();  // " cd"
  ASSERT_EQ(PlainText(doc), "ab");
  // Eight characters gave operations 0 to 7. The cursor is at 1, after "ab", and the saved marker
  // at 4, after "ab cd". Clearing removes 0 and 1 and keeps the six to redo, so the marker moves
  // down by two, from 4 to 2.
  history.ClearUndoHistory();
  EXPECT_EQ(history.Count(), 6);
  EXPECT_EQ(history.savedMarker, 2);  // the same operation, " cd"
  history.Redo();
  EXPECT_EQ(PlainText(doc), "ab cd");
  EXPECT_FALSE(doc.IsModified());
  history.Redo();
  EXPECT_TRUE(doc.IsModified());
}

TEST(UndoHistory, ChainedOperationsUndoInOneStep) {
  TTypingDocument shown;
  TDoc& doc = *shown.doc;
  // With grouping off, the joining seen below comes from ChainLastOperation, which ties "de" to
  // "bc" and leaves "a" apart.
  shown.options->groupUndo = false;
  TypeChar(doc, u'a');
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"bc"});
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"de"});
  ChainLastOperation(doc);
  EXPECT_EQ(PlainText(doc), "abcde");
  doc.History().Undo();
  EXPECT_EQ(PlainText(doc), "a");
  doc.History().Redo();
  EXPECT_EQ(PlainText(doc), "abcde");
  EXPECT_EQ(doc.History().CountOperationsSince(doc.History().At(0).Id()), 2);
  // An id the history does not hold gives the count of all three operations.
  EXPECT_EQ(doc.History().CountOperationsSince(12345678), 3);
}

// Joining counts from the operation Undo would take back: redo entries that the new operations
// dropped are no reason to join the user's earlier edits into the step.
TEST(UndoHistory, JoiningAfterAnUndoTakesOnlyTheNewOperations) {
  TTypingDocument shown;
  TDoc& doc = *shown.doc;
  shown.options->groupUndo = false;
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"ab"});
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"cd"});
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"ef"});
  doc.History().Undo();
  // This is the id of "cd", as "ef" is waiting to be redone. Inserting "gh" discards "ef"; joining
  // from "cd" then puts "gh" and "ij" into one step and leaves "ab" and "cd" separate.
  const uint32_t before = doc.History().UndoOperationId();
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"gh"});
  PerformOperation(doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"ij"});
  JoinOperationsSince(doc, before, kOwnOperationNames);
  EXPECT_EQ(PlainText(doc), "abcdghij");
  doc.History().Undo();
  EXPECT_EQ(PlainText(doc), "abcd");
  doc.History().Undo();
  EXPECT_EQ(PlainText(doc), "ab");
}

TEST(UndoHistory, LinkedOperationsInTwoDocumentsUndoTogether) {
  TRecordingShell shell;
  TTypingDocument source;
  TTypingDocument target;
  TypeText(*source.doc, u"moved");
  TTextPos start;
  TTextPos end;
  SetTextPos(end, 0, 5);
  PerformOperation(*source.doc, TOperationKind::DeleteRange, TDeleteRangeArgs{.start = start, .end = end});
  PerformOperation(*target.doc, TOperationKind::InsertTextAtCaret, TInsertTextArgs{.text = u"moved"});
  TOperation& deletion = source.doc->History().At(source.doc->History().Cursor());
  TOperation& insertion = target.doc->History().At(target.doc->History().Cursor());
  TOperation::Link(deletion, insertion);
  insertion.nameIndex = unDragDrop;
  // Undo is started in the target and Redo in the source, so the document to activate is set on
  // the operation each starts from: the insertion for Undo, the deletion for Redo.
  insertion.activateAfterUndo = source.doc.get();
  deletion.activateAfterRedo = target.doc.get();

  target.doc->History().Undo();
  EXPECT_EQ(PlainText(*target.doc), "");
  EXPECT_EQ(PlainText(*source.doc), "moved");
  EXPECT_TRUE(shell.log.Has("activate " + std::to_string(source.doc->Number())));
  shell.log.Clear();
  source.doc->History().Redo();
  EXPECT_EQ(PlainText(*source.doc), "");
  EXPECT_EQ(PlainText(*target.doc), "moved");
  EXPECT_TRUE(shell.log.Has("activate " + std::to_string(target.doc->Number())));
  // The source's deletion dropped from the history: the target's operation forgets it.
  source.doc->History().Undo();
  // Destroys the deletion, so its reference must not be used from here on; the insertion survives
  // in the target's history with its partner cleared.
  source.doc->History().DiscardRedo();
  EXPECT_EQ(insertion.partner, nullptr);
}

TEST(UndoHistory, LargeOperationsShowProgress) {
  TRecordingShell shell;
  // The two counts sit either side of 50, the size at which the message with range 50 is expected.
  for (int count : {49, 50}) {
    TTypingDocument shown;
    TDoc& doc = *shown.doc;
    doc.BeginGuardedChange();
    // Makes the operation current, so each Perform below adds a step to it. It is popped before
    // the refresh and before the commit, which takes ownership.
    std::unique_ptr<TOperation> op = doc.History().BeginOperation(unTextInput);
    TMemory text;
    text.AppendText(u"x");
    for (int i = 0; i < count; ++i)
      Perform(TInsDelOperation::Insertion(doc, TStory::Main, 0, 0, text, TTextObjects::None));
    doc.History().PopOperation();
    RefreshAfterOperation(doc);
    doc.History().CommitOperation(std::move(op));
    doc.EndGuardedChange();
    shell.log.Clear();
    doc.History().Undo();
    EXPECT_EQ(PlainText(doc), "");
    EXPECT_EQ(shell.log.Has("progress Undoing text input ... 50"), count == 50) << count;
    doc.History().Redo();
    EXPECT_EQ(shell.log.Has("progress Redoing text input ... 50"), count == 50) << count;
  }
}

TEST(UndoHistory, AnUndoThatFailsStillEndsItsProgress) {
  struct TFailingStep : TSubOperation {
    using TSubOperation::TSubOperation;
    void Undo() override { throw std::runtime_error("step failed"); }
  };
  TRecordingShell shell;
  TTypingDocument shown;
  TOperation op(*shown.doc, 15);
  for (int i = 0; i < 50; ++i) op.Add(std::make_unique<TFailingStep>(*shown.doc));
  for (int attempt = 0; attempt < 2; ++attempt) {
    shell.log.Clear();
    // The exception reaches the caller, yet the progress must be closed on the way out. Comparing
    // the whole log on a second attempt shows that nothing was left over from the first.
    EXPECT_THROW(op.Undo(), std::runtime_error);
    // Each attempt shows its own progress and takes it away again.
    EXPECT_EQ(shell.log.calls, (std::vector<std::string>{"progress Undoing text input ... 50", "end progress"}));
  }
}

TEST(UndoHistory, SuspendedRecordingKeepsChangesOutOfTheHistory) {
  TTypingDocument shown;
  TDoc& doc = *shown.doc;
  TUndoHistory& history = doc.History();
  std::unique_ptr<TOperation> op = history.BeginOperation(unTextInput);
  // A null on top of the open operation suspends recording. Each push needs its own pop: the first
  // below removes the null, the second the operation.
  history.PushOperation(nullptr);
  EXPECT_TRUE(history.IsRecordingSuspended());
  EXPECT_NE(&doc.CurrentPostActions(), &doc.PostActions());
  TMemory text;
  text.AppendText(u"kept");
  // Changes the text but adds nothing to op, so the commit below drops it and "kept" cannot be
  // undone.
  Perform(TInsDelOperation::Insertion(doc, TStory::Main, 0, 0, text, TTextObjects::None));
  history.PopOperation();
  EXPECT_EQ(&doc.CurrentPostActions(), &doc.PostActions());
  history.PopOperation();
  EXPECT_EQ(op->Count(), 0);
  history.CommitOperation(std::move(op));
  EXPECT_EQ(history.Count(), 0);
  EXPECT_EQ(PlainText(doc), "kept");
  EXPECT_EQ(history.NextRedoOperationId(), 0u);
}

TEST(UndoHistory, BeginningAnOperationEndsTheTypingAnimation) {
  TTypingDocument shown;
  TTypingAnimation& animation = shown.doc->typingAnimation;
  animation.state = TTypingAnimation::kFirstFrame + 4;  // a typed character still zooming
  std::unique_ptr<TOperation> op = shown.doc->History().BeginOperation(0);
  shown.doc->History().PopOperation();
  EXPECT_EQ(animation.state, TTypingAnimation::kIdle);
  // An animation armed for the character about to be typed is left alone.
  animation.state = TTypingAnimation::kArmed;
  // This assignment destroys the earlier operation, which is why it was popped first.
  op = shown.doc->History().BeginOperation(0);
  shown.doc->History().PopOperation();
  EXPECT_EQ(animation.state, TTypingAnimation::kArmed);
  animation.state = TTypingAnimation::kIdle;
}
