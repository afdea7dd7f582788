/*
 * Moves a block of paragraphs to another place, another story or both. Undo sets the repagination
 * start and the stale flags and adjusts the story counts, while MoveBlock shifts the paragraphs.
 * Each run rewrites m_info to describe the way back, so repeated calls alternate between the two
 * places.
 */
#include "document/ops/MoveParsOperation.h"

#include <algorithm>
#include <utility>

#include "document/model/Document.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/ops/RangeObjectEditing.h"

void TMoveParsOperation::Undo() {
  const int32_t first = std::min(m_info.from, m_info.to);
  MarkRepaginateFrom(m_doc, first);
  // A block already at its target is not shifted, but its story may still change below.
  if (m_info.from + m_info.count != m_info.to && m_info.from != m_info.to) {
    if (m_info.keepRangeObjects) {
      TFlagGuard notesOnly(m_doc.Flags(), TDocFlag::MoveKeepsNotesOnly);
      TTextRange at;
      SetCollapsedRange(at, first, 0);
      const std::vector<TDetachedMark> detached = DetachFieldsForEdit(m_doc, at, TDetachMode::Move);
      MoveBlock();
      ReattachFields(m_doc, detached, at.start);
    } else {
      MoveBlock();
    }
    m_doc.RenumberParIndexes(first);
  }
  if (m_info.changeStory) {
    m_doc.AdjustStoryCount(m_info.fromStory, -m_info.count);
    m_doc.AdjustStoryCount(m_info.toStory, m_info.count);
    std::swap(m_info.fromStory, m_info.toStory);
  }
  TDocStateFlags& flags = m_doc.Flags();
  for (TDocFlag flag : {TDocFlag::ListNumbersStale, TDocFlag::DocumentMapStale, TDocFlag::CollapsedRangesStale,
                        TDocFlag::SectionRangesStale, TDocFlag::RangeObjectsStale})
    flags.Set(flag);
}

void TMoveParsOperation::MoveBlock() {
  const int32_t count = m_info.count;
  // Slots and removal count against the same story, so the story counts stay as they were.
  m_doc.OpenParSlots(m_info.to, count, m_info.fromStory);
  // From 5, count 3, to 2: the slots opened at 2 push the block to 8, and m_info then reads from
  // 2, to 8.
  if (m_info.to < m_info.from) {
    const int32_t block = m_info.from + count;  // the block after the slots opened before it
    for (int32_t i = 0; i < count; ++i) m_doc.SetPar(m_info.to + i, m_doc.ReleasePar(block + i));
    m_doc.DeletePars(block, count, m_info.fromStory);
    m_info.from = m_info.to;
    m_info.to = block;
  } else {
    // From 2, count 3, to 8 fills 8 to 10; deleting 2 to 4 leaves the block at 5.
    for (int32_t i = 0; i < count; ++i) m_doc.SetPar(m_info.to + i, m_doc.ReleasePar(m_info.from + i));
    m_doc.DeletePars(m_info.from, count, m_info.fromStory);
    const int32_t from = m_info.from;
    m_info.from = m_info.to - count;
    m_info.to = from;
  }
}
