#pragma once
// The undo history of a document: the committed operations with a cursor on the last one done,
// the recording of the operations under way (kept by the document), and three markers that
// remember the cursor when the document was saved, safe-copied and backed up. The document counts
// as modified exactly when the cursor differs from the saved marker. Every document has one, made
// on first use by TDoc::History(); documents without a window never commit to it.

#include <cstdint>
#include <memory>
#include <vector>

#include "document/model/OperationRecording.h"
#include "document/ops/Operation.h"

class TDoc;

// A marker whose state is no longer in the history.
constexpr int32_t kUnknownMarker = INT32_MIN;

class TUndoHistory {
 public:
  explicit TUndoHistory(TDoc& doc);
  ~TUndoHistory();
  TUndoHistory(const TUndoHistory&) = delete;
  TUndoHistory& operator=(const TUndoHistory&) = delete;

  // ---- Recording.
  // A new operation with the document's selection and caret, pushed as the current one; the
  // caller owns it until it is committed.
  [[nodiscard]] std::unique_ptr<TOperation> BeginOperation(uint8_t nameIndex);
  // Makes op current in the document's recording; null suspends recording.
  void PushOperation(TOperation* op) { m_recording.Push(op); }
  void PopOperation() { m_recording.Pop(); }
  TOperation* CurrentOperation() const { return m_recording.Current(); }
  bool IsRecordingSuspended() const { return m_recording.IsSuspended(); }
  // Appends a performed sub-operation to the current operation; frees it when none is current.
  void AddSubOperation(std::unique_ptr<TSubOperation> sub);
  // Puts the operation into the history after the cursor (dropping the redo part), or frees it
  // when it recorded nothing.
  void CommitOperation(std::unique_ptr<TOperation> op);

  // What the refresh after an operation must do; the suspended record while recording is
  // suspended.
  TPostActions& CurrentPostActions() { return m_recording.CurrentPostActions(); }
  TPostActions& PostActions() { return m_recording.PostActions(); }

  // ---- Undo and redo. A step takes back a word of typing, a run of deletions or a chain of
  // operations together; refresh false leaves out the refresh and the modified flag.
  void Undo(bool refresh = true);
  void Redo();
  void UndoAll();
  void RedoAll();
  // Drops the operations up to the cursor / after the cursor.
  void ClearUndoHistory();
  void DiscardRedo();

  // ---- Markers.
  // Saving: the document is no longer modified; without "undo after save" the history goes.
  void NoteSaved();
  void NoteSafeCopy();
  void NoteBackup();
  int32_t savedMarker = -1;
  int32_t safeCopyMarker = kUnknownMarker;
  int32_t backupMarker = kUnknownMarker;

  // ---- Queries.
  int32_t Cursor() const { return m_cursor; }
  int32_t Count() const { return static_cast<int32_t>(m_ops.size()); }
  TOperation& At(int32_t i) const { return *m_ops.at(i); }
  bool CanUndo() const { return m_cursor >= 0; }
  bool CanRedo() const { return m_cursor + 1 < Count(); }
  // Id of the newest operation, redo part included; 0 for an empty history.
  uint32_t LastOperationId() const;
  // Id of the operation that Undo takes back; 0 when there is none.
  uint32_t UndoOperationId() const { return m_cursor >= 0 ? m_ops[m_cursor]->Id() : 0; }
  // Id of the operation after the cursor; 0 when there is none.
  uint32_t NextRedoOperationId() const;
  // Operations after the one with that id, counted from the newest; all when it is not found.
  int32_t CountOperationsSince(uint32_t id) const;

 private:
  enum class TStep { Undo, Redo };
  void Step(TStep step, bool refresh, bool all);
  bool GroupsWith(const TOperation& earlier, const TOperation& later, TStep step, int32_t undone, int32_t spaces) const;
  void FreeOperations(int32_t first, int32_t end);

  TDoc& m_doc;
  std::vector<std::unique_ptr<TOperation>> m_ops;
  int32_t m_cursor = -1;
  TOperationRecording& m_recording;
};

// Takes an operation off the recording stack when the scope ends, however it is left, so that
// nothing points at an operation once it is freed. Made with an operation it pushes it (null
// suspends recording); made without one it takes over the operation BeginOperation pushed.
class TRecordingScope {
 public:
  explicit TRecordingScope(TUndoHistory& history) : m_history(history) {}
  TRecordingScope(TUndoHistory& history, TOperation* op) : m_history(history) { m_history.PushOperation(op); }
  ~TRecordingScope() { m_history.PopOperation(); }
  TRecordingScope(const TRecordingScope&) = delete;
  TRecordingScope& operator=(const TRecordingScope&) = delete;

 private:
  TUndoHistory& m_history;
};

// The operations recorded after the one with id `before` (UndoOperationId before them, so that
// redo entries they dropped do not count) become one undo step named `name`
// (kOwnOperationNames: each keeps its own).
constexpr uint8_t kOwnOperationNames = 255;
void JoinOperationsSince(TDoc& doc, uint32_t before, uint8_t name);
