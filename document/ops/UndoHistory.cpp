#include "document/ops/UndoHistory.h"

#include <cstdlib>
#include <optional>

#include "base/ShellServices.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/DocumentOptions.h"
#include "document/model/ProofingHooks.h"
#include "document/model/TypingAnimation.h"
#include "document/ops/Refresh.h"

TUndoHistory::TUndoHistory(TDoc& doc) : m_doc(doc), m_recording(doc.Recording()) {}

TUndoHistory::~TUndoHistory() = default;

// The document holds its history without knowing its type; the model below the operations has no
// code of it, so the history is made here and freed through the function it was made with.
TUndoHistory& TDoc::History() {
  if (!m_history) m_history = {new TUndoHistory(*this), [](TUndoHistory* history) { delete history; }};
  return *m_history;
}

// Making the history on first use changes nothing a reader of the document sees.
const TUndoHistory& TDoc::History() const { return const_cast<TDoc&>(*this).History(); }

// ---- Recording

std::unique_ptr<TOperation> TUndoHistory::BeginOperation(uint8_t nameIndex) {
  // A change that does not move the caret leaves it where it is.
  if (m_recording.IsIdle()) SetTextPos(m_recording.PostActions().caret, m_doc.caret.paragraph, m_doc.caret.character);
  EndTypingAnimation(m_doc);
  auto op = std::make_unique<TOperation>(m_doc, nameIndex);
  op->SaveFieldResultsBefore();
  PushOperation(op.get());
  return op;
}

void TUndoHistory::AddSubOperation(std::unique_ptr<TSubOperation> sub) {
  if (TOperation* current = m_recording.Current()) current->Add(std::move(sub));
  // Otherwise the change stays and cannot be undone; what the sub-operation holds is freed.
}

void TUndoHistory::CommitOperation(std::unique_ptr<TOperation> op) {
  if (!op || op->Count() == 0) return;
  m_doc.SetModified(true);
  op->selAfter = CloneCompoundFragment(m_doc.Selection());
  op->caretAfter = m_doc.caret;
  TDocStateFlags& flags = m_doc.Flags();
  if (!flags.Test(TDocFlag::KeepView)) op->flags |= ofScrolled;
  // A marker in the redo part remembers a state that is about to be dropped.
  for (int32_t* marker : {&savedMarker, &safeCopyMarker, &backupMarker})
    if (*marker != kUnknownMarker && *marker > m_cursor) *marker = kUnknownMarker;
  ++m_cursor;
  FreeOperations(m_cursor, Count());
  m_ops.push_back(std::move(op));
  flags.Set(TDocFlag::ChangedSinceSafeCopy);
  flags.Clear(TDocFlag::TypingLanguageChosen);
  ShellServices().InvalidateUserInterface();
}

void TUndoHistory::FreeOperations(int32_t first, int32_t end) {
  if (first >= end) return;
  m_ops.erase(m_ops.begin() + first, m_ops.begin() + end);
}

// ---- Undo and redo

void TUndoHistory::Undo(bool refresh) { Step(TStep::Undo, refresh, false); }

void TUndoHistory::Redo() { Step(TStep::Redo, true, false); }

void TUndoHistory::UndoAll() { Step(TStep::Undo, true, true); }

void TUndoHistory::RedoAll() { Step(TStep::Redo, true, true); }

bool TUndoHistory::GroupsWith(const TOperation& earlier, const TOperation& later, TStep step, int32_t undone,
                              int32_t spaces) const {
  if (!DocumentOptions().groupUndo || earlier.group != later.group) return false;
  const bool earlierWord = earlier.flags & ofTypedWordChar;
  const bool earlierSpace = earlier.flags & ofTypedSpace;
  const bool laterWord = later.flags & ofTypedWordChar;
  const bool laterSpace = later.flags & ofTypedSpace;
  const bool lastSpaceAlone = undone == 1 && spaces == 1;
  bool typingRun = earlierWord && laterWord;
  if (step == TStep::Undo) {
    // A space typed last goes with its word; a word takes the space typed before it.
    typingRun = typingRun || (earlierWord && laterSpace && lastSpaceAlone) || (earlierSpace && laterWord && spaces == 0);
  } else {
    typingRun = typingRun || (earlierWord && laterSpace && spaces == 0) || (earlierSpace && laterWord && lastSpaceAlone);
  }
  return typingRun && earlier.caretAfter.paragraph == later.caretAfter.paragraph &&
         std::abs(earlier.caretAfter.character - later.caretAfter.character) <= 1;
}

void TUndoHistory::Step(TStep step, bool refresh, bool all) {
  const bool undo = step == TStep::Undo;
  TDocStateFlags& flags = m_doc.Flags();
  m_doc.BeginGuardedChange();
  if (undo) flags.Set(TDocFlag::Undoing);
  flags.Set(TDocFlag::UndoRedoRunning);
  int32_t undone = 0;
  int32_t spaces = 0;
  const TOperation* last = nullptr;
  while (undo ? m_cursor >= 0 : m_cursor + 1 < Count()) {
    TOperation& op = *m_ops[undo ? m_cursor : m_cursor + 1];
    flags.Clear(TDocFlag::KeepHeaderFooterEditing);
    if (undo) op.Undo();
    else op.Redo();
    last = &op;
    m_cursor += undo ? -1 : 1;
    ++undone;
    if (op.flags & ofTypedSpace) ++spaces;
    if (all) continue;
    const int32_t otherIndex = undo ? m_cursor : m_cursor + 1;
    if (otherIndex < 0 || otherIndex >= Count()) break;
    const TOperation& other = *m_ops[otherIndex];
    if (undo ? GroupsWith(other, op, step, undone, spaces) : GroupsWith(op, other, step, undone, spaces)) continue;
    if ((undo ? op.flags : other.flags) & ofChained) continue;
    break;
  }
  if (!all && undone == 1 && (last->flags & (ofTypedWordChar | ofTypedSpace))) flags.Set(TDocFlag::Typing);
  if (refresh) {
    // The view moves back only when the operation's own refresh moved it.
    std::optional<TFlagGuard> keepView;
    if (last && !(last->flags & ofScrolled)) keepView.emplace(flags, TDocFlag::KeepView);
    RefreshAfterOperation(m_doc);
  }
  flags.Clear(TDocFlag::Undoing);
  flags.Clear(TDocFlag::UndoRedoRunning);
  flags.Clear(TDocFlag::Typing);
  if (refresh) {
    m_doc.SetModified(m_cursor != savedMarker);
    if (all || !flags.Test(TDocFlag::FollowingLink)) DocShell().UpdateUserInterfaceNow();
  }
  flags.Set(TDocFlag::ChangedSinceSafeCopy, m_cursor != safeCopyMarker);
  flags.Clear(TDocFlag::TypingLanguageChosen);
  Proofing().RestartSpellcheck(m_doc);
  m_doc.EndGuardedChange();
}

void TUndoHistory::ClearUndoHistory() {
  for (int32_t* marker : {&savedMarker, &safeCopyMarker, &backupMarker}) {
    if (*marker == kUnknownMarker) continue;
    if (*marker > m_cursor) *marker -= m_cursor + 1;  // still the same operation
    // The state at the cursor is the state of the empty history that remains.
    else if (*marker == m_cursor) *marker = -1;
    else *marker = kUnknownMarker;
  }
  FreeOperations(0, m_cursor + 1);
  m_cursor = -1;
  ShellServices().InvalidateUserInterface();
}

void TUndoHistory::DiscardRedo() {
  for (int32_t* marker : {&savedMarker, &safeCopyMarker, &backupMarker})
    if (*marker != kUnknownMarker && *marker > m_cursor) *marker = kUnknownMarker;
  FreeOperations(m_cursor + 1, Count());
  ShellServices().InvalidateUserInterface();
}

// ---- Markers

void TUndoHistory::NoteSaved() {
  m_doc.SetModified(false);
  if (!DocumentOptions().undoAfterSave) ClearUndoHistory();
  savedMarker = m_cursor;
}

void TUndoHistory::NoteSafeCopy() {
  safeCopyMarker = m_cursor;
  m_doc.Flags().Clear(TDocFlag::ChangedSinceSafeCopy);
}

void TUndoHistory::NoteBackup() { backupMarker = m_cursor; }

// ---- Queries

uint32_t TUndoHistory::LastOperationId() const { return m_ops.empty() ? 0 : m_ops.back()->Id(); }

uint32_t TUndoHistory::NextRedoOperationId() const { return CanRedo() ? m_ops[m_cursor + 1]->Id() : 0; }

int32_t TUndoHistory::CountOperationsSince(uint32_t id) const {
  int32_t count = 0;
  for (auto it = m_ops.rbegin(); it != m_ops.rend(); ++it, ++count)
    if ((*it)->Id() == id) return count;
  return count;
}

void JoinOperationsSince(TDoc& doc, uint32_t before, uint8_t name) {
  TUndoHistory& history = doc.History();
  const int32_t added = history.UndoOperationId() == before ? 0 : history.CountOperationsSince(before);
  if (added <= 0) return;
  const int32_t newest = history.Count() - 1;
  for (int32_t i = newest - added + 2; i <= newest; ++i) history.At(i).flags |= ofChained;
  if (name == kOwnOperationNames) return;
  for (int32_t i = newest - added + 1; i <= newest; ++i) history.At(i).nameIndex = name;
}
