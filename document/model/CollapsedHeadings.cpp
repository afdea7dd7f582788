/*
 * Derives the hidden stretches from the headings' collapsed marks and answers which paragraphs are
 * hidden and what stands in for them. Code here that changes a mark also sets
 * CollapsedRangesStale, and the next query rebuilds the list through UpdateCollapsedRanges. The
 * list sits in the document's navigation data as disjoint pairs in ascending order, which the
 * lookups rely on. Notes have no pair of their own; they are hidden when the main-text paragraph
 * with their reference is. Toggling and fragment expansion lay out and repaint, while
 * ExpandCollapsedAroundPar leaves that to its caller.
 */
#include "document/model/CollapsedHeadings.h"

#include <algorithm>
#include <climits>

#include "base/FormatProps.h"
#include "document/model/CompoundFragment.h"
#include "document/model/ControlBoardHooks.h"
#include "document/model/DocNavigation.h"
#include "document/model/DocShell.h"
#include "document/model/Document.h"
#include "document/model/Field.h"
#include "document/model/FieldList.h"
#include "document/model/FindHighlights.h"
#include "document/model/NavigationOptions.h"
#include "document/model/Paragraph.h"
#include "platform/TickClock.h"

namespace {

bool InTable(const TDoc& doc, int32_t par) {
  const int32_t value = GetParProp(doc.Par(par).Format(), ppInTable);
  return value != kUnsetProp && value != 0;
}

TCollapsedRanges& Ranges(TDoc& doc) { return doc.Navigation().collapsed; }

void MarkStale(TDoc& doc) { doc.Flags().Set(TDocFlag::CollapsedRangesStale); }

// The main-text paragraph that holds the reference of the note holding the paragraph; -1 when none.
int32_t NoteReferencePar(TDoc& doc, int32_t par) {
  if (!doc.IsNotePar(par)) return -1;
  TTextPos pos;
  SetTextPos(pos, par, 0);
  TField* text = FieldAt(doc, pos, TFieldKind::NoteText);
  if (text == nullptr || text->partner == nullptr) return -1;
  return FieldRange(doc, *text->partner).start.paragraph;
}

// The position is located on a copy after pagination, since the new layout can move it to another
// page; a negative page counts as page 0.
void RelayoutFrom(TDoc& doc, int32_t page, const TTextPos& caret) {
  TFlagGuard noRulers(doc.Flags(), TDocFlag::UpdateRulersAfterScroll, false);
  doc.Layout().Paginate(doc, std::max(0, page), INT32_MAX);
  TTextPos located = caret;
  doc.Layout().LocatePosition(doc, located);
  doc.Layout().SetCaretPos(doc, located, 0);
  doc.Layout().Paint(doc, nullptr);
}

}  // namespace

int32_t OutlineLevelOf(const TDoc& doc, int32_t par) {
  const int32_t level = GetParProp(doc.Par(par).Format(), ppOutlineLevel);
  return level == kUnsetProp || level < 0 || level > kBodyTextLevel ? kBodyTextLevel : level;
}

bool IsCollapsedHeading(const TDoc& doc, int32_t par) {
  const int32_t mark = GetParProp(doc.Par(par).Format(), ppCollapsed);
  return mark != kUnsetProp && mark != 0;
}

bool IsCollapsibleHeading(const TDoc& doc, int32_t par) {
  if (NavigationOptions().collapseHeadings == TCollapsing::Off) return false;
  if (par < 0 || par >= doc.StoryLastPar(TStory::Main) || InTable(doc, par)) return false;
  const int32_t level = OutlineLevelOf(doc, par);
  // The early return above keeps par + 1 within the main text. Body text never passes: no level
  // exceeds 9, and the table case asks for a level below it.
  return OutlineLevelOf(doc, par + 1) > level || (level < kBodyTextLevel && InTable(doc, par + 1));
}

int32_t UpdateCollapsedRanges(TDoc& doc) {
  TCollapsedRanges& ranges = Ranges(doc);
  if (ranges.built && !doc.Flags().Test(TDocFlag::CollapsedRangesStale))
    return static_cast<int32_t>(ranges.pairs.size());
  // Both marks are settled before the find refresh below, so a query made from inside it would get
  // the finished list instead of starting another rebuild.
  doc.Flags().Clear(TDocFlag::CollapsedRangesStale);
  ranges.built = true;
  ranges.pairs.clear();
  const int32_t last = doc.StoryLastPar(TStory::Main);
  int32_t h = doc.StoryFirstPar(TStory::Main);
  while (h <= last) {
    const int32_t level = OutlineLevelOf(doc, h);
    if (!IsCollapsedHeading(doc, h) || level >= kBodyTextLevel || InTable(doc, h)) {
      ++h;
      continue;
    }
    int32_t end = h;  // the last hidden paragraph
    // With levels 0 (collapsed), 9, 1, 0 from paragraph 0, paragraphs 1 and 2 are deeper than 0
    // and paragraph 3 stops the scan, giving the pair (1, 2). Collapsed headings inside the
    // stretch get no pair of their own, as h resumes after it.
    while (end < last) {
      const int32_t next = end + 1;
      if (InTable(doc, next)) {
        // A table goes whole.
        end = next;
        while (end < last && InTable(doc, end + 1)) ++end;
        continue;
      }
      if (OutlineLevelOf(doc, next) <= level) break;
      end = next;
    }
    if (end > h) ranges.pairs.emplace_back(h + 1, end);
    h = end + 1;
  }
  if (ControlBoard().FindPageExists()) {
    RefreshFindHighlights(doc);
    if (DocShell().ActiveDocument() == &doc) ControlBoardChangeStamp = platform::TickCount();
  }
  return static_cast<int32_t>(ranges.pairs.size());
}

std::pair<int32_t, int32_t> CollapsedRangeOfPar(TDoc& doc, int32_t par) {
  if (doc.Window() == nullptr || UpdateCollapsedRanges(doc) == 0) return {-1, -1};
  const auto& pairs = Ranges(doc).pairs;
  // The pairs ascend, so once one ends before the paragraph no earlier pair can hold it.
  for (auto it = pairs.rbegin(); it != pairs.rend(); ++it) {
    if (it->second < par) break;
    if (it->first <= par) return *it;
  }
  return {-1, -1};
}

void ToggleCollapsed(TDoc& doc, const TTextPos& pos) {
  TParFormat& format = doc.Par(pos.paragraph).Format();
  SetParProp(format, ppCollapsed, IsCollapsedHeading(doc, pos.paragraph) ? 0 : 1);
  MarkStale(doc);
  doc.Layout().SelectionChanged(doc);
  RelayoutFrom(doc, pos.page, pos);
}

bool ExpandCollapsedInFragment(TDoc& doc, const TCompoundFragment& fragments) {
  if (UpdateCollapsedRanges(doc) == 0 || fragments.GetCount() == 0) return false;
  bool expanded = false;
  for (int32_t r = fragments.GetCount() - 1; r >= 0; --r) {
    const TTextRange& range = fragments.GetRange(r);
    for (int32_t i = range.end.paragraph; i >= range.start.paragraph; --i)
      if (ExpandCollapsedAroundPar(doc, i) >= 0) expanded = true;
  }
  // One layout from page 0 serves all headings opened, because the loop doesn't track the earliest
  // page they changed.
  if (expanded) {
    doc.Layout().SelectionChanged(doc);
    RelayoutFrom(doc, 0, doc.caret);
  }
  return expanded;
}

int32_t ExpandCollapsedAroundPar(TDoc& doc, int32_t par) {
  int32_t first = -1;
  // Each pass opens the outermost heading; the rebuild then shows a nested collapsed one as a pair
  // of its own. With collapsed headings 3 (level 0) and 5 (level 1) over paragraph 7, the passes
  // open 3, then 5, and the result is 3. Every pass clears one mark, so the loop ends.
  for (;;) {
    std::pair<int32_t, int32_t> hidden = CollapsedRangeOfPar(doc, par);
    if (hidden.first < 0) {
      const int32_t reference = NoteReferencePar(doc, par);
      if (reference < 0) break;
      hidden = CollapsedRangeOfPar(doc, reference);
      if (hidden.first < 0) break;
    }
    const int32_t heading = hidden.first - 1;
    first = first < 0 ? heading : std::min(first, heading);
    SetParProp(doc.Par(heading).Format(), ppCollapsed, 0);
    MarkStale(doc);
  }
  return first;
}

bool IsNoteOfCollapsedText(TDoc& doc, int32_t par) {
  if (UpdateCollapsedRanges(doc) == 0 || !doc.IsNotePar(par)) return false;
  const int32_t reference = NoteReferencePar(doc, par);
  return reference >= 0 && CollapsedRangeOfPar(doc, reference).first >= 0;
}

bool IsParHidden(TDoc& doc, int32_t par) {
  return CollapsedRangeOfPar(doc, par).first >= 0 || IsNoteOfCollapsedText(doc, par);
}

int32_t VisibleParAtOrBefore(TDoc& doc, int32_t par) {
  const std::pair<int32_t, int32_t> hidden = CollapsedRangeOfPar(doc, par);
  if (hidden.first >= 0) return hidden.first - 1;
  while (par > 0 && IsNoteOfCollapsedText(doc, par)) --par;
  return par;
}

TTextPos ClampToVisible(TDoc& doc, const TTextPos& pos) {
  const int32_t visible = VisibleParAtOrBefore(doc, pos.paragraph);
  if (visible == pos.paragraph) return pos;
  TTextPos clamped = pos;
  SetTextPos(clamped, visible, std::max(0, doc.Par(visible).CharCount() - 1));
  return clamped;
}
