/*
 * Fills a box with the text of a range, paragraph by paragraph, until the range is empty, the box
 * is full or a break stops it. Run hands ordinary paragraphs and cell contents to FillText and
 * other tables to TTableFiller. Uncertain work is tentative: Push takes a page snapshot, after
 * which Restore undoes the layout and Discard accepts it. Paragraphs kept with the next form a
 * chain under one such snapshot, so they can leave the column together. The outcome gathers as
 * flags in m_result, which Restore also sets back.
 */
#include "document/layout/BoxFiller.h"

#include <algorithm>
#include <vector>

#include "base/FormatProps.h"
#include "document/layout/BoxFilling.h"
#include "document/layout/BoxTree.h"
#include "document/layout/LinePlacement.h"
#include "document/layout/PageSnapshots.h"
#include "document/layout/TableFilling.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/ParagraphQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/ParTextPool.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableRow.h"
#include "document/model/TableStructure.h"

namespace {

bool InTable(const TDoc& doc, int32_t par) { return GetParProp(doc.Par(par).Format(), ppInTable) != 0; }

}  // namespace

TBoxFiller::TBoxFiller(TBox& box, TTextRange& range)
    : m_box(box), m_range(range), m_doc(*box.doc), m_page(box.kind == TBoxKind::Page ? static_cast<TPage&>(box) : *box.page) {}

TBoxFiller::~TBoxFiller() {
  // Whatever is still pushed stays laid out.
  while (!m_stack.empty()) {
    DropSnapshot(m_page, m_stack.back().snapshot);
    m_stack.pop_back();
  }
}

// The entry keeps the result flags and the range start beside the page snapshot, so that Restore
// can return all three to the same moment.
void TBoxFiller::Push(TTentativeTag tag) {
  PushSnapshot(m_page);
  m_stack.push_back({m_page.snapshots.back().get(), tag, m_result, m_range.start});
}

// Searches from the top, so the newest entry with the tag is found.
int32_t TBoxFiller::Find(TTentativeTag tag) const {
  for (size_t i = m_stack.size(); i-- > 0;)
    if (m_stack[i].tag == tag) return static_cast<int32_t>(i);
  return -1;
}

// Undoes everything since the newest entry with this tag, entries pushed after it included. Does
// nothing when there is no such entry.
void TBoxFiller::Restore(TTentativeTag tag) {
  const int32_t at = Find(tag);
  if (at < 0) return;
  // Shapes anchored meanwhile stay so that the next pass wraps around them.
  const bool keepShapes = m_relayout && !m_page.HasFlag(bfKeepShapesOnRestore);
  // keepShapes is false when the flag was already set, so clearing it below never removes a
  // setting made elsewhere.
  if (keepShapes) m_page.flags |= bfKeepShapesOnRestore;
  // Copied now because the loop pops the entry they come from.
  const uint8_t flags = m_stack[static_cast<size_t>(at)].flags;
  const TTextPos start = m_stack[static_cast<size_t>(at)].start;
  // Unwinds from the top. Page snapshots newer than the entry's own are dropped first, so that its
  // own is the last one when RestoreSnapshot runs.
  while (static_cast<int32_t>(m_stack.size()) > at) {
    TPageSnapshot* snapshot = m_stack.back().snapshot;
    while (!m_page.snapshots.empty() && m_page.snapshots.back().get() != snapshot) DropTopSnapshot(m_page);
    RestoreSnapshot(m_page);
    DropSnapshot(m_page, snapshot);
    m_stack.pop_back();
  }
  if (keepShapes) m_page.flags &= ~uint32_t{bfKeepShapesOnRestore};
  m_result = flags;
  m_range.start = start;
}

// Accepts the layout made since the entry: the page, m_result and the range stay as they are, and
// newer entries remain on the stack.
void TBoxFiller::Discard(TTentativeTag tag) {
  const int32_t at = Find(tag);
  if (at < 0) return;
  DropSnapshot(m_page, m_stack[static_cast<size_t>(at)].snapshot);
  m_stack.erase(m_stack.begin() + at);
}

bool TBoxFiller::KeepsWithNext(int32_t par) const {
  const TPar& p = m_doc.Par(par);
  if (!InTable(m_doc, par)) {
    return GetParProp(p.Format(), ppKeepWithNext) != 0 && !HasPageOrColumnBreak(p, TCountSectionBreak::Yes);
  }
  // In a table the answer holds for the whole row: a header row keeps with the next, and so does a
  // row in which any paragraph has the property.
  if (m_doc.View().IsDraft()) return m_tableStartedHere;
  const TTableRow* row = RowProps(m_doc, par);
  if (row && row->format.headerRow) return true;
  const TTextRange rowRange = RowRange(m_doc, par);
  for (int32_t i = rowRange.start.paragraph; i <= rowRange.end.paragraph; ++i)
    if (GetParProp(m_doc.Par(i).Format(), ppKeepWithNext) != 0) return true;
  return false;
}

void TBoxFiller::StartKeepChain() {
  // One chain at a time, and only from the start of a paragraph, since the rest of a split
  // paragraph cannot move as a whole.
  if (Find(TTentativeTag::KeepChain) >= 0 || m_range.start.character != 0) return;
  if (m_box.story >= static_cast<uint8_t>(TStory::HeadersFooters)) return;
  const int32_t first = m_range.start.paragraph;
  if (!KeepsWithNext(first)) return;
  m_chainAtColumnTop = IsAtColumnTop(m_box);
  int32_t last = first;
  if (InTable(m_doc, last)) last = RowRange(m_doc, last).end.paragraph;
  // Rows are taken whole. If paragraphs 4 and 5 keep with the next and 6 does not, m_chainLast is
  // 5 and paragraph 6 is the one they must stay with.
  while (last < m_range.end.paragraph && KeepsWithNext(last + 1)) {
    ++last;
    if (InTable(m_doc, last)) last = RowRange(m_doc, last).end.paragraph;
  }
  m_chainLast = last;
  Push(TTentativeTag::KeepChain);
}

void TBoxFiller::EndKeepChainAfter() {
  if (Find(TTentativeTag::KeepChain) < 0) return;
  const TTextPos& s = m_range.start;
  // The chain has held once some of the paragraph after it is placed: with m_chainLast 5, when the
  // start has moved past the first character position of paragraph 6.
  if (IsRangeEmpty(m_range) || s.paragraph > m_chainLast + 1 || (s.paragraph == m_chainLast + 1 && s.character > 0))
    Discard(TTentativeTag::KeepChain);
}

void TBoxFiller::GiveUpKeepChain() {
  if (Find(TTentativeTag::KeepChain) < 0) return;
  if (m_chainAtColumnTop) {
    // A chain that does not fit from the column top is split where the column ends.
    Discard(TTentativeTag::KeepChain);
    return;
  }
  Restore(TTentativeTag::KeepChain);
  // FillText sets frBoxFull when it places text and some is left, so the flag surviving the
  // restore tells that text before the chain still stands.
  if (!(m_result & frBoxFull)) m_result |= frNothingPlaced;
}

TBox& TBoxFiller::TextBox() {
  // Consecutive paragraphs share one text box. No entry is pushed then, so a later Restore for
  // TextBox finds nothing to undo.
  if (!m_box.children.empty() && m_box.children.back()->HasFlag(bfTextBox)) return *m_box.children.back();
  // Pushed before the box is appended, so that restoring takes the box away again.
  Push(TTentativeTag::TextBox);
  TBox& text = *AppendNewBox(m_box, TBoxKind::Plain);
  text.flags = bfTextBox;
  text.story = m_box.story;
  // The new box is already the last child, so the one before it gives the top; the first child
  // starts at the inset.
  const int32_t top = m_box.children.size() > 1 ? m_box.children[m_box.children.size() - 2]->rect.bottom : m_box.insets.top;
  text.rect = {0, top, m_box.Width(), top};
  text.insets.left = m_box.insets.left;
  text.insets.right = m_box.insets.right;
  return text;
}

// Hidden paragraphs under a collapsed heading are skipped; a section break among them still
// ends the layout.
void TBoxFiller::SkipCollapsedText(int32_t heading) {
  if (m_box.story != 0 || !IsCollapsedHeading(m_doc, heading) || heading + 1 >= m_doc.ParCount()) return;
  const auto [first, last] = CollapsedRangeOfPar(m_doc, heading + 1);
  if (first < 0 || last < first) return;
  if (&m_doc.SectionOfPar(first) != &m_doc.SectionOfPar(last) || m_doc.Par(last).GetSectionBreak() != kNoHandle)
    m_result |= frSectionBreak;
  // The range ends inside the hidden text, so nothing is left to lay out and the fill is complete.
  if (m_range.end.paragraph <= last) {
    m_range.start = m_range.end;
    m_result = static_cast<uint8_t>((m_result & ~frBoxFull) | frComplete);
  } else {
    m_range.start = {last + 1, 0};
  }
  Discard(TTentativeTag::KeepChain);
}

// Lays out one paragraph, or the rest of one, and returns whether Run should go on.
bool TBoxFiller::FillText() {
  const int32_t par = m_range.start.paragraph;
  if (!InTable(m_doc, par)) StartKeepChain();
  TBox& text = TextBox();
  TTextRange sub = m_range;
  // Limits the pass to this paragraph when the range reaches into later ones.
  if (m_range.end.paragraph != par) {
    sub.end = m_range.start;
    SetPosToParEnd(m_doc, sub.end, par);
  }
  PinParText(m_doc.Par(par));
  const uint8_t d = FillBoxLines(text, sub);
  UnpinParText();
  m_result |= d & kFillBreakBits;
  if (d & frNothingPlaced) {
    if (d & frRelayout) m_relayout = true;
    Restore(TTentativeTag::TextBox);
    // At the column top or before a page break, moving the chain away is no use, so what is placed
    // of it stays.
    if (m_chainAtColumnTop || (d & frPageBreak)) Discard(TTentativeTag::KeepChain);
    else Restore(TTentativeTag::KeepChain);
    // Restore has put back older flags, so the break bits are added again.
    m_result |= d & kFillBreakBits;
    if (m_relayout) m_result &= ~frBoxFull;
    if (!(m_result & frBoxFull)) m_result |= frNothingPlaced;
    return false;
  }
  Discard(TTentativeTag::TextBox);
  m_range.start = sub.start;
  // A finished paragraph moves the start to the next one; the line below pulls it back when that
  // lies past the range, which leaves the range empty.
  if (m_range.start.paragraph == par && m_range.start.character >= m_doc.Par(par).CharCount()) m_range.start = {par + 1, 0};
  if (m_range.start.paragraph > m_range.end.paragraph) m_range.start = m_range.end;
  EndKeepChainAfter();
  if (d & frBoxFull) {
    m_result |= frBoxFull;
    GiveUpKeepChain();
    return false;
  }
  if (IsRangeEmpty(m_range)) {
    m_result = static_cast<uint8_t>((m_result & ~frBoxFull) | frComplete);
  } else {
    // Provisional while text is left: it stands if filling stops here and is cleared once the
    // range is complete.
    m_result |= frBoxFull;
    if (m_range.start.paragraph == par + 1 && m_range.start.character == 0) SkipCollapsedText(par);
  }
  if (m_result & kFillBreakBits) {
    Discard(TTentativeTag::KeepChain);
    return false;
  }
  return true;
}

uint8_t TBoxFiller::Run() {
  while (!IsRangeEmpty(m_range)) {
    const int32_t par = m_range.start.paragraph;
    // Cell paragraphs also count as in a table, but inside a cell box they are laid out as text.
    const bool text = !InTable(m_doc, par) || m_box.kind == TBoxKind::Cell;
    if (text ? !FillText() : !TTableFiller(*this).Fill()) break;
  }
  // Kept apart from m_result until now, since Restore would have overwritten it.
  if (m_relayout) m_result |= frRelayout;
  if (m_result == 0) m_result = frNothingPlaced;
  // A chain still open at the end stays where it was placed.
  Discard(TTentativeTag::KeepChain);
  return m_result;
}
