/*
 * Keeps m_current equal to the stack's top, null when empty; an extra Pop is harmless.
 */
#include "document/model/OperationRecording.h"

void TOperationRecording::Push(TOperation* op) {
  m_stack.push_back(op);
  m_current = op;
}

void TOperationRecording::Pop() {
  if (!m_stack.empty()) m_stack.pop_back();
  m_current = m_stack.empty() ? nullptr : m_stack.back();
}
