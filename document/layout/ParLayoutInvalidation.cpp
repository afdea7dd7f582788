/*
 * Re-breaks one edited paragraph and, if its lines come out as many and as high as before, puts
 * them into the old lines' boxes so that only this paragraph is repainted. MayKeepPlacement first
 * turns away paragraphs for which equal heights would not be enough. The re-pagination is recorded
 * before the old lines go and withdrawn only once the new ones are placed. After an error, the
 * same rebuilding without formatting drops all lines before the pages are cleared.
 */
#include "document/layout/ParLayoutInvalidation.h"

#include <algorithm>
#include <string>
#include <vector>

#include "base/ContentToken.h"
#include "document/layout/BoxGeometry.h"
#include "document/layout/BoxTree.h"
#include "document/layout/ParLines.h"
#include "document/layout/PlacedText.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"

namespace {

constexpr uint32_t kNoFastPathLineFlags = lfSectionBreak | lfJoinsNextRow | lfOnPreviousRow;

bool HoldsBreakOrNoteMark(const TPar& par) {
  std::u16string text;
  par.BuildText(text);
  return text.find_first_of(std::u16string{char16_t(scColumnBreak), char16_t(scPageBreak), char16_t(scNoteNumber)}) !=
         std::u16string::npos;
}

// The post actions must ask for nothing yet, since success overwrites the repaint range with this
// paragraph's. One shared right limit lets all lines be re-broken at a single width.
bool MayKeepPlacement(TDoc& doc, TPar& par) {
  const std::vector<TLine*>& lines = par.Lines();
  if (lines.empty() || !lines.front()->Box || par.HasFlag(pfWrapsAround)) return false;
  const TPostActions& post = doc.CurrentPostActions();
  if (post.firstPageToRepaginate != kNoPage || !IsEmptyRange(post.repaintRange)) return false;
  const int32_t limit = lines.front()->RightLimit;
  for (const TLine* line : lines)
    if (!line->Box || line->RightLimit != limit || (line->Flags & kNoFastPathLineFlags)) return false;
  return !HoldsBreakOrNoteMark(par);
}

struct TKeptPlace {
  TPaginatedLineInfo info;
  size_t slot;  // the line's place in its box's list
};

}  // namespace

bool RelayoutParInPlace(TDoc& doc, int32_t parIndex) {
  TPar& par = doc.Par(parIndex);
  if (!MayKeepPlacement(doc, par)) return false;
  TPostActions& post = doc.CurrentPostActions();
  const int32_t pageBefore = post.firstPageToRepaginate;
  MarkRepaginateFrom(doc, parIndex);

  std::vector<TKeptPlace> places;
  bool fitPicture = false;
  for (TLine* line : par.Lines()) {
    const std::vector<TLine*>& boxLines = line->Box->lines;
    // The slot counts the paragraph's other old lines too, so it has to be read before
    // RebuildParLines releases them.
    const auto slot = static_cast<size_t>(std::find(boxLines.begin(), boxLines.end(), line) - boxLines.begin());
    places.push_back({TPaginatedLineInfo(*line), slot});
    fitPicture = fitPicture || line->HasFlag(lfFitPicture);
  }
  const int32_t width = GetBoxLineWidth(*par.Lines().front()->Box, parIndex);
  RebuildParLines(par, TFormatNow::Yes, width);

  const std::vector<TLine*>& lines = par.Lines();
  // Heights of 240 and 240 that become 240 and 300 fail here; a line with lfFitPicture, old or
  // new, fails whatever its height.
  bool same = !fitPicture && lines.size() == places.size();
  for (size_t i = 0; same && i < lines.size(); ++i)
    same = lines[i]->Height == places[i].info.Height && !lines[i]->HasFlag(lfFitPicture);
  if (!same) return true;  // the new lines wait unplaced for the re-pagination just recorded

  // Slots ascending per box put every line back where the old one stood.
  std::vector<size_t> order(lines.size());
  for (size_t i = 0; i < order.size(); ++i) order[i] = i;
  // With slots 1 and 2 in a box left holding a and b, inserting at 1 and then 2 gives a, first,
  // second, b; the reverse order would put b between them.
  std::sort(order.begin(), order.end(), [&places](size_t a, size_t b) { return places[a].slot < places[b].slot; });
  for (const size_t i : order) {
    TLine& line = *lines[i];
    RestoreLinePlacement(places[i].info, line);
    std::vector<TLine*>& boxLines = line.Box->lines;
    const size_t slot = std::min(places[i].slot, boxLines.size());
    boxLines.insert(boxLines.begin() + static_cast<std::ptrdiff_t>(slot), &line);
  }
  post.firstPageToRepaginate = pageBefore;
  post.repaintRange = GetParRange(doc, parIndex);
  if (GetParProp(par.Format(), ppInTable) > 0)
    if (TCellBox* cell = FindCellBox(lines.front()->Box)) cell->cellRange = CellRange(doc, parIndex);
  return true;
}

void DiscardLayout(TDoc& doc) {
  for (int32_t i = doc.ParCount() - 1; i >= 0; --i) {
    // Each paragraph has its own try, so one that fails does not keep the others' lines from being
    // dropped.
    try {
      RebuildParLines(doc.Par(i), TFormatNow::No, 0);
    } catch (...) {  // the document must still be offered for saving
    }
  }
  try {
    doc.Layout().ClearPages(doc);
  } catch (...) {
  }
}
