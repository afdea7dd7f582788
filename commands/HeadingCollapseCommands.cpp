/*
 * Folds and unfolds headings, either those at the selection or all in the document.
 * HeadingsToChange picks the headings whose state would really change, and both the enabled check
 * and the execution use it, so a command is enabled just when it has something to do. Execution
 * sets the paragraphs' collapsed property, marks the collapsed ranges stale, paginates again,
 * moves the caret out of hidden text and only then updates the display.
 */
#include "commands/HeadingCollapseCommands.h"

#include <algorithm>
#include <climits>
#include <vector>

#include "base/FormatProps.h"
#include "base/ShellServices.h"
#include "commands/EditCommands.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/DocStateFlags.h"
#include "document/model/DocView.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/SelectionFragments.h"

namespace {

bool TakesAll(int32_t id) { return id == kCmdCollapseAll || id == kCmdExpandAll; }
bool Collapses(int32_t id) { return id == kCmdCollapseHeading || id == kCmdCollapseAll; }

// The heading that rules the paragraph: itself, else the nearest heading above of a higher level.
int32_t HeadingOfPar(const TDoc& doc, int32_t par) {
  for (int32_t p = par; p >= 0; --p)
    if (OutlineLevelOf(doc, p) < kBodyTextLevel) return p;
  // Text before the first heading has none.
  return -1;
}

// The headings at the selection: those selected, and the one the caret (or start) lies under.
std::vector<int32_t> HeadingsAtSelection(const TDoc& doc) {
  std::vector<int32_t> headings;
  const TTextRange outer = doc.Selection().IsEmpty() ? TTextRange{doc.caret, doc.caret} : doc.Selection().GetOuterRange();
  if (const int32_t ruling = HeadingOfPar(doc, outer.start.paragraph); ruling >= 0) headings.push_back(ruling);
  // The start paragraph is skipped, as the ruling heading already covers it. A selection from 5 to
  // 9 with headings at 3 and 7 gives 3 and 7; for a bare caret the loop adds nothing.
  for (int32_t par = outer.start.paragraph + 1; par <= outer.end.paragraph && par < doc.ParCount(); ++par)
    if (OutlineLevelOf(doc, par) < kBodyTextLevel) headings.push_back(par);
  return headings;
}

// The headings the command flips, from the last to the first.
std::vector<int32_t> HeadingsToChange(const TDoc& doc, int32_t id) {
  const std::vector<int32_t> atSelection = TakesAll(id) ? std::vector<int32_t>{} : HeadingsAtSelection(doc);
  std::vector<int32_t> headings;
  for (int32_t par = doc.ParCount() - 1; par >= 0; --par) {
    // A heading already in the wanted state is left out, so a mixed selection flips only the rest.
    if (!IsCollapsibleHeading(doc, par) || IsCollapsedHeading(doc, par) == Collapses(id)) continue;
    if (!TakesAll(id) && std::find(atSelection.begin(), atSelection.end(), par) == atSelection.end()) continue;
    headings.push_back(par);
  }
  return headings;
}

}  // namespace

bool IsCollapseCommandEnabled(TDoc& doc, int32_t id) { return !HeadingsToChange(doc, id).empty(); }

void ExecuteCollapseCommand(TDoc& doc, int32_t id) {
  const std::vector<int32_t> headings = HeadingsToChange(doc, id);
  if (headings.empty()) return;
  int32_t firstPage = INT32_MAX;
  for (const int32_t par : headings) {
    TParFormat& format = doc.Par(par).Format();
    SetParProp(format, ppCollapsed, Collapses(id) ? 1 : 0);
    const int32_t page = doc.PageOfPar(par);
    // Pagination starts at the earliest page touched. Negative pages are ignored, and if no
    // heading has a page it starts at 0.
    if (page >= 0) firstPage = std::min(firstPage, page);
  }
  doc.Flags().Set(TDocFlag::CollapsedRangesStale);
  if (!doc.selectionState.copy->IsEmpty()) doc.Selection().Assign(*doc.selectionState.copy);
  {
    TFlagGuard noRulers(doc.Flags(), TDocFlag::UpdateRulersAfterScroll, false);
    doc.Layout().Paginate(doc, firstPage == INT32_MAX ? 0 : firstPage, INT32_MAX);
  }
  // A caret left inside a collapsed stretch goes to the heading that hides it.
  const std::pair<int32_t, int32_t> hidden = CollapsedRangeOfPar(doc, doc.caret.paragraph);
  if (hidden.first >= 0) {
    // The hidden range begins just after its heading: if it starts at paragraph 8, the caret goes
    // to the start of paragraph 7.
    doc.caret = TextPosAt(hidden.first - 1, 0);
    ClearSelection(doc, sfNoNotify);
  }
  SelectionChanged(doc);
  TTextPos located = doc.caret;
  doc.Layout().LocatePosition(doc, located);
  doc.View().RequestSpotlightCentering();
  doc.Layout().SetCaretPos(doc, located, 0);
  doc.Layout().Paint(doc, nullptr);
  if (TDocWindow* window = doc.Window()) window->UpdateCaret();
  ShellServices().InvalidateUserInterface();
}
