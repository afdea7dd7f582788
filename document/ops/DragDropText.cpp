/*
 * Carries text to its new place as RTF held in memory: the ranges are written first, then a move
 * deletes the source, then the buffers are pasted one behind the other. The order matters, because
 * the source ranges address the text as it stood before the deletion. The document's caret hands
 * the drop position from step to step, and each successful paste moves it on. The final selection
 * goes into the current operation's post actions.
 */
#include "document/ops/DragDropText.h"

#include <memory>
#include <vector>

#include "base/Memory.h"
#include "document/model/CompoundFragment.h"
#include "document/model/DocStateFlags.h"
#include "document/model/Document.h"
#include "document/model/DocumentFiles.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/ops/CellOperations.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/Paste.h"
#include "document/ops/RangeObjectEditing.h"
#include "document/ops/TextDeletion.h"

namespace {

// The drop marker: a bookmark no user can name, from the drop position to its paragraph's end,
// so that the drop position follows the text a move deletes before it.
constexpr char16_t kDropMarkerName[] = u"\x01";

// Compares addresses without following the pointer, so it can be asked about a field that a
// deletion may have destroyed.
bool IsInDocument(const TDoc& doc, const TField* field) {
  for (const TField* object : doc.RangeObjects())
    if (object == field) return true;
  return false;
}

// The ranges as RTF, one buffer per range in document order; empty when a range cannot be written.
std::vector<std::unique_ptr<TMemory>> WriteRanges(TDoc& doc, const TCompoundFragment& source, uint32_t flags) {
  std::vector<std::unique_ptr<TMemory>> buffers;
  for (int32_t i = 0; i < source.GetCount(); ++i) {
    auto buffer = std::make_unique<TMemory>();
    TDocSavingOptions options;
    options.flags = sfCopy | ((flags & ddTextOnlyRanges) ? uint32_t{sfTextOnlyRanges} : 0u);
    options.range = source.GetRange(i);
    options.format = TDocFormat::Rtf;
    options.target = buffer.get();
    // One range that fails or comes out empty gives up the whole list, so the caller never pastes
    // a partial set.
    if (!DocumentFiles().WriteToFile(doc, options).Ok() || buffer->Length() == 0) return {};
    buffers.push_back(std::move(buffer));
  }
  return buffers;
}

// Deletes the moved text, with the drag's flags (its smart-space bits close the gap it leaves);
// the caret ends at the drop position.
void DeleteSource(TDoc& doc, const TCompoundFragment& source, bool sourceIsSelection, const TTextPos& drop,
                  uint32_t flags) {
  TPar& dropPar = doc.Par(drop.paragraph);
  std::unique_ptr<TField> owned = CreateBookmark(kDropMarkerName);
  owned->flags |= ffHidden;
  TField* marker = owned.get();
  // Ownership moves into the document here; the raw pointer is kept to find the marker again. With
  // 10 characters in the paragraph and a drop at 4, the marker spans 4 to 9.
  InsertFieldAt(doc, std::move(owned), drop, TextPosAt(drop.paragraph, dropPar.CharCount() - 1));
  const TTableSelection table = sourceIsSelection ? GetTableSelectionType(doc) : TTableSelection::Partial;
  if (table != TTableSelection::Partial) {
    // The table selection type is cast straight to the deletion mode, so the values of the two
    // enums must stay matched.
    DeleteCells(doc, static_cast<TDeleteCellsMode>(table));
  } else {
    const TFlagGuard deleting(doc.Flags(), TDocFlag::Deleting);
    DeleteRange(doc, &source, TTextPos{}, flags, TTextPos{});
  }
  RefreshFieldList(doc);
  // If the deletion took the marker along, the caret stays where the deletion left it.
  if (!IsInDocument(doc, marker)) return;
  doc.caret = FieldRange(doc, *marker).start;
  RemoveField(doc, *marker);
}

}  // namespace

bool DragDropText(TDoc& doc, const TCompoundFragment* list, const TTextPos& sourceStart, uint32_t flags,
                  const TTextPos& drop, const TTextPos& sourceEnd) {
  TFragmentPtr source = NewCompoundFragment();
  if (list != nullptr && !list->IsEmpty()) source->Assign(*list);
  else source->SetRange(sourceStart.paragraph, sourceStart.character, sourceEnd.paragraph, sourceEnd.character);
  source->Normalize();
  const bool move = flags & ddMove;
  // The test includes both edges, so a move dropped right at the start or end of a range is
  // refused too. A copy may land inside its own source.
  for (int32_t i = 0; i < source->GetCount(); ++i)
    if (move && PosInRangeInclusive(drop, source->GetRange(i))) return false;
  if (drop.paragraph < 0 || drop.paragraph >= doc.ParCount()) return false;

  // Written before anything is deleted: a failure here returns with the text untouched.
  const std::vector<std::unique_ptr<TMemory>> buffers = WriteRanges(doc, *source, flags);
  if (buffers.empty()) return false;
  // Asked while the source is still in place, since a move's deletion would leave the range
  // pointing at other text.
  const bool wholeWords = source->GetCount() == 1 && IsWholeWordRange(doc, source->GetRange(0));
  if (move) {
    // The source is a separate fragment, so the selection is recognised by the address of the list
    // passed in.
    const bool sourceIsSelection = list != nullptr && list == &doc.Selection();
    DeleteSource(doc, *source, sourceIsSelection, drop, flags);
  } else {
    doc.caret = drop;
  }
  doc.Selection().Clear();
  const bool select = flags & ddSelectDropped;
  TTextRange dropped;  // from the first pasted range's start to the last one's end
  bool pasted = false;
  for (const std::unique_ptr<TMemory>& buffer : buffers) {
    TPasteData data;
    data.kind = TPasteKind::RtfBuffer;
    data.flags = wholeWords ? pdAtCaretOnly : pdAtCaretOnly | pdNotWholeWords;
    if (select) data.flags |= pdSelectPasted;
    data.command = kCmdPaste;
    data.payload = buffer.get();
    if (!Paste(doc, data)) continue;
    const TPostActions& post = doc.CurrentPostActions();
    if (select && !post.selection->IsEmpty()) {
      const TTextRange range = post.selection->GetOuterRange();
      // The start is taken from the first paste that selected something, while the end advances
      // with each later one.
      if (IsRangeEmpty(dropped)) dropped.start = range.start;
      dropped.end = range.end;
    }
    pasted = true;
    doc.caret = post.caret;  // the next range goes behind this one
  }
  if (!IsRangeEmpty(dropped))
    doc.CurrentPostActions().selection->SetRange(dropped.start.paragraph, dropped.start.character, dropped.end.paragraph,
                                                 dropped.end.character);
  return pasted;
}

void InstallDragDropOperationMethods() {
  SetOperationMethods(TOperationKind::DragDropText, {.method = [](TDoc& doc, const TOperationArgs& args) {
    const auto& a = std::get<TDragDropArgs>(args);
    return DragDropText(doc, a.fragments, a.sourceStart, a.flags, a.dropPos, a.sourceEnd);
  }});
}
