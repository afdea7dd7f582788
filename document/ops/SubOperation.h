#pragma once
// TSubOperation: the smallest undoable step of a change. It holds one piece of document state
// outside the document and exchanges it with the document on every run: made with the new state
// and performed once, it then holds the old state, and each further run toggles between the two.

#include <memory>

class TDoc;

class TSubOperation {
 public:
  explicit TSubOperation(TDoc& doc) : m_doc(doc) {}
  virtual ~TSubOperation();
  TSubOperation(const TSubOperation&) = delete;
  TSubOperation& operator=(const TSubOperation&) = delete;

  TDoc& Doc() const { return m_doc; }
  // Exchanges the stored state with the document.
  virtual void Undo() {}
  // The first run and every redo; the same exchange unless a member says otherwise.
  virtual void Redo() { Undo(); }

 protected:
  TDoc& m_doc;
};

// Runs the sub-operation's Redo once and hands it to the operation being recorded (it is freed
// when recording is suspended).
void Perform(std::unique_ptr<TSubOperation> sub);
