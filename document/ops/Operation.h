#pragma once
// TOperation: one undoable change as the user sees it (one entry of the Undo command): the
// sub-operations it recorded, in order, the selection and caret before and after it, its undo
// name, the marks that group typing, and an optional link to an operation in another document.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/HandleTable.h"

#include "document/model/CompoundFragment.h"
#include "document/model/TextRange.h"
#include "document/ops/SubOperation.h"

class TDoc;

// Bits of TOperation::flags.
enum TOperationFlag : uint8_t {
  ofTypedWordChar = 0x01,  // typed (or deleted) a word character
  ofTypedSpace = 0x02,     // typed (or deleted) a space
  ofChained = 0x04,        // undone and redone together with the operation before it
  ofScrolled = 0x08,       // the refresh after it scrolled the caret into view
};

enum class TTypingGroup : uint8_t { Typing = 0, Deletion = 1 };

// The result text of an automatically computed field (page numbers, dates, properties,
// references) of the header or footer being edited.
struct TFieldResult {
  THandle field = kNoHandle;
  std::u16string text;
};
using TFieldResults = std::vector<TFieldResult>;

class TOperation {
 public:
  // Takes the next id; the selection and caret before are the document's.
  TOperation(TDoc& doc, uint8_t nameIndex);
  ~TOperation();  // the partner forgets this operation
  TOperation(const TOperation&) = delete;
  TOperation& operator=(const TOperation&) = delete;

  TDoc& Doc() const { return m_doc; }
  uint32_t Id() const { return m_id; }
  int32_t Count() const { return static_cast<int32_t>(m_subs.size()); }
  void Add(std::unique_ptr<TSubOperation> sub) { m_subs.push_back(std::move(sub)); }
  // Frees the sub-operations (after an Undo that takes the change back for good).
  void ClearSubOperations() { m_subs.clear(); }
  // More than 49 sub-operations: undo and redo show their progress.
  bool NeedsProgress() const { return Count() > 49; }
  // Locking the selection and fast navigation change nothing a save would keep.
  bool IsViewOnly() const;

  // Runs the sub-operations backwards / forwards; the post-actions get the selection and caret
  // from before / after; a linked partner that is the last done (next to redo) operation of its
  // document follows.
  void Undo();
  void Redo();

  // Makes two operations of two documents each other's partner.
  static void Link(TOperation& a, TOperation& b);

  // While a header or footer is edited: notes it with the results of its automatically
  // computed fields, as the operation begins / as its recording ends. Page-dependent results
  // change with later paginations, and the positions the sub-operations recorded are valid
  // only with the results they saw, so undo and redo put these back first.
  void SaveFieldResultsBefore();
  void SaveFieldResultsAfter();

  uint8_t flags = 0;
  TTypingGroup group = TTypingGroup::Typing;
  uint8_t nameIndex = 0;
  TFragmentPtr selBefore;
  TFragmentPtr selAfter;
  TTextPos caretBefore;
  TTextPos caretAfter;
  TOperation* partner = nullptr;  // not owned
  TDoc* activateAfterUndo = nullptr;
  TDoc* activateAfterRedo = nullptr;
  std::optional<TFieldResults> resultsBefore;
  std::optional<TFieldResults> resultsAfter;
  THandle fieldBefore = kNoHandle;  // the header or footer container edited at those moments
  THandle fieldAfter = kNoHandle;

 private:
  enum class TDirection { Undo, Redo };
  void Run(TDirection direction);
  void FollowLink(TDirection direction);
  void RestoreFieldResults(const std::optional<TFieldResults>& results, THandle container);

  TDoc& m_doc;
  uint32_t m_id;
  std::vector<std::unique_ptr<TSubOperation>> m_subs;
};
