/*
 * Places the caret by paragraph and character, or extends the selection to a position. Each path
 * first brings the position into visible, existing text, then has the layout locate it, and only
 * then sets the caret. Extending depends on the anchor in the selection state, which stays fixed
 * while a selection exists.
 */
#include "document/model/CaretPlacement.h"

#include <algorithm>

#include "base/ShellServices.h"
#include "document/model/CaretState.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/EditPositionRing.h"
#include "document/model/InstanceSearch.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"
#include "document/model/TableStructure.h"

void MoveCaretTo(TDoc& doc, int32_t par, int32_t character, int32_t lineHint, uint32_t flags) {
  par = std::clamp(par, 0, doc.ParCount() - 1);
  // A merged continuation cell is left for the start of the next paragraph, until another kind of
  // paragraph or the last one is reached.
  while (par + 1 < doc.ParCount() && IsMergedContinuationCell(doc, par)) {
    ++par;
    character = 0;
  }
  TTextPos pos = TextPosAt(par, std::clamp(character, 0, doc.Par(par).CharCount()));
  pos.line = lineHint;
  doc.Layout().LocatePosition(doc, pos);
  doc.Layout().SetCaretPos(doc, pos, flags);
}

void MoveCaretToSelectionStart(TDoc& doc) {
  const TTextPos start = doc.Selection().GetRange(0).start;
  // The anchor moves along with the caret, so a later extension starts from here. The selection
  // must hold at least one range.
  doc.selectionState.anchor = start;
  MoveCaretTo(doc, start.paragraph, start.character, 0, 0);
}

void PlaceCaretAt(TDoc& doc, const TTextPos& position, TPlaceMode mode) {
  TTextPos pos = position;
  while (pos.paragraph + 1 < doc.ParCount() && IsParHidden(doc, pos.paragraph)) SetTextPos(pos, pos.paragraph + 1, 0);
  doc.Layout().LocatePosition(doc, pos);
  if (mode != TPlaceMode::Extend) {
    doc.Layout().SetCaretPos(doc, pos, mode == TPlaceMode::Place ? cfOnlyWhenNeeded | cfClearSelection : cfOnlyWhenNeeded);
  } else {
    const bool hadSelection = HasSelection(doc);
    // Only a fresh extension takes the caret as anchor; resetting it during an existing selection
    // would lose the fixed end.
    if (!hadSelection) doc.selectionState.anchor = doc.caret;
    const TTextPos anchor = doc.selectionState.anchor;
    // A selection that reaches the start of a later paragraph ends at the previous one's end.
    TTextPos end = pos;
    if (pos.character == 0 && pos.paragraph > anchor.paragraph) SetTextPos(end, pos.paragraph - 1, doc.Par(pos.paragraph - 1).CharCount());
    SelectRange(doc, anchor, end, 0);
    // With the anchor at the end of paragraph 4 and the target at 5, character 0, the end is
    // pulled back onto the anchor and nothing is selected, so the caret returns to the anchor.
    if (HasSelection(doc)) {
      doc.Layout().SetCaretPos(doc, pos, cfOnlyWhenNeeded);
    } else {
      TTextPos back = anchor;
      doc.Layout().LocatePosition(doc, back);
      doc.Layout().SetCaretPos(doc, back, 0);
    }
    if (hadSelection != HasSelection(doc)) ShellServices().InvalidateUserInterface();
  }
  StartInstanceSearch(doc);
  RememberEditPos(doc, doc.caret);
}
