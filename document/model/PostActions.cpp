/*
 * Holds the work an operation leaves for the refresh, and moves its first page to re-paginate back
 * as paragraphs change. MarkRepaginateFrom goes from the paragraph to the one whose layout it
 * depends on, takes that one's page, and records it only when it is earlier than the page already
 * there, so marks may come in any order.
 */
#include "document/model/PostActions.h"

#include "document/model/Document.h"
#include "document/model/LayoutBox.h"
#include "document/model/Paragraph.h"

TPostActions::TPostActions() : selection(NewCompoundFragment()) { Reset(); }

void TPostActions::Reset() {
  firstPageToRepaginate = kNoPage;
  scrollX = kNoScrollX;
  ClearTextRange(repaintRange);
  selection->Clear();
}

namespace {

bool InTable(const TPar& par) { return GetParProp(par.Format(), ppInTable) > 0; }
bool EndsRow(const TPar& par) { return par.GetEndObject(ttRowEnd) != kNoHandle; }

// The paragraph whose page decides where re-pagination starts for a change of parIndex.
int32_t RepaginationPar(const TDoc& doc, int32_t parIndex) {
  const TStory story = doc.StoryOfPar(parIndex);
  const int32_t storyFirst = doc.StoryFirstPar(story);
  int32_t i = parIndex;
  while (i > storyFirst && GetParProp(doc.Par(i - 1).Format(), ppKeepWithNext) != 0) --i;
  if (!InTable(doc.Par(i))) return i;
  // Stops at the row's first paragraph, because the one before it ends another row or lies outside
  // the table.
  int32_t rowFirst = i;
  while (rowFirst > storyFirst && InTable(doc.Par(rowFirst - 1)) && !EndsRow(doc.Par(rowFirst - 1))) --rowFirst;
  if (rowFirst > storyFirst && InTable(doc.Par(rowFirst - 1))) return rowFirst - 1;  // the previous row's last
  return doc.Par(i).Lines().empty() ? rowFirst : i;
}

}  // namespace

void MarkRepaginateFrom(TDoc& doc, int32_t parIndex) {
  TDocStateFlags& flags = doc.Flags();
  if (flags.Test(TDocFlag::NoRepaginateMarks)) return;
  if (parIndex < 0 || parIndex >= doc.ParCount()) return;
  const bool headerFooter = doc.StoryOfPar(parIndex) == TStory::HeadersFooters;
  // Header and footer paragraphs are laid out with the pages that show their container.
  int32_t candidate = doc.PageOfPar(headerFooter ? parIndex : RepaginationPar(doc, parIndex));
  if (candidate == kNoPage) return;
  if (candidate > 0) --candidate;
  TPostActions& post = doc.CurrentPostActions();
  // kNoPage is the lowest integer and would pass for an earlier page, so it needs its own test. A
  // paragraph on page 4 gives 3 here; if page 2 has pending notes, the loop goes on to 2.
  if (post.firstPageToRepaginate == kNoPage || post.firstPageToRepaginate > candidate) {
    const std::vector<TPage*>& pages = doc.Pages();
    while (candidate > 0 && pages[candidate - 1]->HasPendingNotes()) --candidate;
    post.firstPageToRepaginate = candidate;
  }
  ClearTextRange(post.repaintRange);
  if (!doc.Recording().Current()) return;
  flags.Set(TDocFlag::PageFieldsStale);
  if (headerFooter) flags.Set(TDocFlag::HeaderFooterFieldsStale);
}
