/*
 * Replays a recorded change in either direction. Run walks the sub-operations, backwards for undo
 * and forwards for redo, then hands the matching selection and caret to the document's
 * post-actions and moves a linked operation in another document along. If a header or footer was
 * being edited, its noted field results are put back before the walk: undo starts from the state
 * after the change and so takes the later set, redo the earlier one.
 */
#include "document/ops/Operation.h"

#include <optional>
#include <string>

#include "base/MessageBox.h"
#include "document/model/Bookmarks.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/FieldUpdate.h"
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

// The edited header or footer container and the results of its automatically computed fields.
void TakeFieldResults(TDoc& doc, THandle& container, std::optional<TFieldResults>& results) {
  // With no container being edited both outputs stay untouched, and RestoreFieldResults later
  // takes the unset results as nothing to do.
  TField* edited = EditedContainer(doc);
  if (edited == nullptr) return;
  container = edited->Handle();
  results.emplace();
  const TTextRange range = FieldRange(doc, *edited);
  for (int32_t p = range.start.paragraph; p <= range.end.paragraph && p < doc.ParCount(); ++p) {
    TPar& par = doc.Par(p);
    par.Normalize();
    ForEachRangeMark(par, [&](bool isStart, THandle handle, int32_t) {
      if (!isStart) return;
      TField* field = FieldHandles().Lookup(handle);
      // The bound comes before the set lookup because test() on a standard bitset throws for a
      // position outside it.
      if (field == nullptr || field->Kind() != TFieldKind::Field || field->FieldType() >= 96 ||
          !UpdatableFieldTypes().test(field->FieldType()))
        return;
      results->push_back({handle, RangeText(doc, FieldRange(doc, *field))});
    });
  }
}

}  // namespace

TOperation::TOperation(TDoc& doc, uint8_t nameIndex)
    : nameIndex(nameIndex),
      selBefore(CloneCompoundFragment(doc.Selection())),
      selAfter(NewCompoundFragment()),
      caretBefore(doc.caret),
      m_doc(doc),
      m_id(g_nextOperationId++) {}

TOperation::~TOperation() {
  // The partner may since have been linked to another operation; the back pointer is cleared only
  // while it still names this one, so that newer link survives.
  if (partner && partner->partner == this) partner->partner = nullptr;
}

bool TOperation::IsViewOnly() const { return nameIndex == unLockSelection || nameIndex == unFastNavigation; }

void TOperation::Link(TOperation& a, TOperation& b) {
  a.partner = &b;
  b.partner = &a;
}

void TOperation::SaveFieldResultsBefore() { TakeFieldResults(m_doc, fieldBefore, resultsBefore); }

void TOperation::SaveFieldResultsAfter() { TakeFieldResults(m_doc, fieldAfter, resultsAfter); }

// Puts the noted texts into storedResult, then runs UpdateFields over the container under the
// restoring flag, with recording suspended so that this adds no undo step. Handles are looked up
// again, so a field that no longer exists is skipped.
void TOperation::RestoreFieldResults(const std::optional<TFieldResults>& results, THandle container) {
  TField* edited = FieldHandles().Lookup(container);
  if (!results || edited == nullptr) return;
  for (const TFieldResult& result : *results)
    if (TField* field = FieldHandles().Lookup(result.field)) field->storedResult = result.text;
  const TTextPos caret = m_doc.caret;
  {
    TFlagGuard restoring(m_doc.Flags(), TDocFlag::RestoringFieldResults);
    TRecordingScope suspended(m_doc.History(), nullptr);
    const TTextRange range = FieldRange(m_doc, *edited);
    UpdateFields(m_doc, nullptr, &range, UpdatableFieldTypes());
  }
  m_doc.caret = caret;
}

void TOperation::Undo() { Run(TDirection::Undo); }

void TOperation::Redo() { Run(TDirection::Redo); }

void TOperation::Run(TDirection direction) {
  const bool undo = direction == TDirection::Undo;
  if (undo) RestoreFieldResults(resultsAfter, fieldAfter);
  else RestoreFieldResults(resultsBefore, fieldBefore);
  {
    std::optional<TRunProgress> progress;
    if (!g_progressRunning && NeedsProgress())
      progress.emplace(FormatOneArgument(undo ? "Undoing %s ..." : "Redoing %s ...", UndoName(nameIndex)), Count());
    for (int32_t done = 0; done < Count(); ++done) {
      // With three sub-operations undo runs 2, 1, 0 and redo runs 0, 1, 2, so each one meets the
      // text as its neighbour left it.
      TSubOperation& sub = *m_subs[undo ? Count() - 1 - done : done];
      // Each sub-operation records the first page it invalidates; the earliest of them is kept.
      TPostActions& post = m_doc.CurrentPostActions();
      const int32_t markedBefore = post.firstPageToRepaginate;
      post.firstPageToRepaginate = kNoPage;
      if (undo) sub.Undo();
      else sub.Redo();
      // With page 7 marked before, a sub-operation that marks 9 or nothing brings back 7, while
      // one that marks 4 leaves 4.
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
  // Undo needs the partner at the cursor, the last done entry, and redo the one after it: with the
  // cursor at 2 they look at 2 and 3. If another entry stands there, the partner is left alone.
  const int32_t index = undo ? history.Cursor() : history.Cursor() + 1;
  if (index < 0 || index >= history.Count() || &history.At(index) != partner) return;
  TDoc* activate = undo ? activateAfterUndo : activateAfterRedo;
  // Stops the partner's own FollowLink from coming back to this document.
  other.Flags().Set(TDocFlag::FollowingLink);
  if (undo) history.Undo();
  else history.Redo();
  other.Flags().Clear(TDocFlag::FollowingLink);
  if (activate) DocShell().ActivateDocument(*activate);
}
