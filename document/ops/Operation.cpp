#include "document/ops/Operation.h"

#include <optional>
#include <string>

#include "base/MessageBox.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/PostActions.h"
#include "document/ops/UndoHistory.h"
#include "document/ops/UndoNames.h"

namespace {

uint32_t g_nextOperationId = 1;
bool g_progressRunning = false;  // progress displays never nest

// The progress of the outermost long undo or redo; runs inside it show none.
class TRunProgress {
 public:
  TRunProgress(const std::string& message, int32_t range) : m_display(message, range) { g_progressRunning = true; }
  ~TRunProgress() { g_progressRunning = false; }
  TRunProgress(const TRunProgress&) = delete;
  TRunProgress& operator=(const TRunProgress&) = delete;

  void Step(int32_t position) { m_display.Step(position); }

 private:
  TProgressDisplay m_display;
};

}  // namespace

TOperation::TOperation(TDoc& doc, uint8_t nameIndex)
    : nameIndex(nameIndex),
      selBefore(CloneCompoundFragment(doc.Selection())),
      selAfter(NewCompoundFragment()),
      caretBefore(doc.caret),
      m_doc(doc),
      m_id(g_nextOperationId++) {}

TOperation::~TOperation() {
  if (partner && partner->partner == this) partner->partner = nullptr;
}

bool TOperation::IsViewOnly() const { return nameIndex == unLockSelection || nameIndex == unFastNavigation; }

void TOperation::Link(TOperation& a, TOperation& b) {
  a.partner = &b;
  b.partner = &a;
}

void TOperation::Undo() { Run(TDirection::Undo); }

void TOperation::Redo() { Run(TDirection::Redo); }

void TOperation::Run(TDirection direction) {
  const bool undo = direction == TDirection::Undo;
  {
    std::optional<TRunProgress> progress;
    if (!g_progressRunning && NeedsProgress())
      progress.emplace(FormatOneArgument(undo ? "Undoing %s ..." : "Redoing %s ...", UndoName(nameIndex)), Count());
    for (int32_t done = 0; done < Count(); ++done) {
      TSubOperation& sub = *m_subs[undo ? Count() - 1 - done : done];
      // Each sub-operation records the first page it invalidates; the earliest of them is kept.
      TPostActions& post = m_doc.CurrentPostActions();
      const int32_t markedBefore = post.firstPageToRepaginate;
      post.firstPageToRepaginate = kNoPage;
      if (undo) sub.Undo();
      else sub.Redo();
      if (markedBefore != kNoPage && (post.firstPageToRepaginate == kNoPage || markedBefore < post.firstPageToRepaginate))
        post.firstPageToRepaginate = markedBefore;
      if (progress) progress->Step(done + 1);
    }
  }
  TPostActions& post = m_doc.CurrentPostActions();
  post.selection->Assign(undo ? *selBefore : *selAfter);
  post.caret = undo ? caretBefore : caretAfter;
  FollowLink(direction);
}

void TOperation::FollowLink(TDirection direction) {
  if (!partner || m_doc.Flags().Test(TDocFlag::FollowingLink)) return;
  TDoc& other = partner->Doc();
  TUndoHistory& history = other.History();
  const bool undo = direction == TDirection::Undo;
  const int32_t index = undo ? history.Cursor() : history.Cursor() + 1;
  if (index < 0 || index >= history.Count() || &history.At(index) != partner) return;
  TDoc* activate = undo ? activateAfterUndo : activateAfterRedo;
  other.Flags().Set(TDocFlag::FollowingLink);
  if (undo) history.Undo();
  else history.Redo();
  other.Flags().Clear(TDocFlag::FollowingLink);
  if (activate) DocShell().ActivateDocument(*activate);
}
