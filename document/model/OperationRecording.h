#pragma once
// What a document records while operations run: the operations being recorded, innermost last
// (null: recording suspended), and what the refresh after them must do. The document keeps it so
// that the model can mark its changes for the refresh; the undo history drives it.

#include <vector>

#include "document/model/PostActions.h"

class TOperation;

class TOperationRecording {
 public:
  // Makes op current; null suspends recording.
  void Push(TOperation* op);
  void Pop();
  TOperation* Current() const { return m_current; }
  bool IsIdle() const { return m_stack.empty(); }
  bool IsSuspended() const { return !m_stack.empty() && m_stack.back() == nullptr; }

  // What the refresh after an operation must do; the suspended record while recording is
  // suspended.
  TPostActions& CurrentPostActions() { return IsSuspended() ? m_suspendedPostActions : m_postActions; }
  TPostActions& PostActions() { return m_postActions; }

 private:
  std::vector<TOperation*> m_stack;
  TOperation* m_current = nullptr;
  TPostActions m_postActions;
  TPostActions m_suspendedPostActions;
};
