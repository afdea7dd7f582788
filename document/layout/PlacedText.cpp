/*
 * Finds how far the main text has got on the pages and whether it is all placed. Both answers step
 * over paragraphs hidden under collapsed headings: forwards from the last placed line, backwards
 * from the end of the story.
 */
#include "document/layout/PlacedText.h"

#include "base/HandleTable.h"
#include "document/layout/BoxTree.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/Paragraph.h"

namespace {

bool LineEndsPar(const TLine& line) { return line.Par && line.FirstChar + line.CharCount >= line.Par->CharCount(); }

}  // namespace

TLastPlaced FindLastPlacedMainLine(TDoc& doc) {
  TLastPlaced last;
  const std::vector<TPage*>& pages = doc.Pages();
  for (auto it = pages.rbegin(); it != pages.rend() && !last.line; ++it) {
    last.line = GetLastBoxLine(**it, kMainTextOnly);
    last.page = *it;
  }
  // The loop sets page even where it finds no line, so a fresh result is returned instead of last.
  if (!last.line) return {};
  last.par = last.line->Par->GetIndex();
  last.endsPar = LineEndsPar(*last.line);
  if (last.endsPar && last.par + 1 < doc.StoryParCount(TStory::Main)) {
    const auto [first, hiddenLast] = CollapsedRangeOfPar(doc, last.par + 1);
    // If the line ends paragraph 4 and paragraphs 5 to 9 are hidden, par becomes 9 while line
    // still belongs to 4.
    if (first >= 0) last.par = hiddenLast;
  }
  return last;
}

bool EndsWithSectionBreak(const TDoc& doc, int32_t par) { return doc.Par(par).GetSectionBreak() != kNoHandle; }

bool MainTextPlacedCompletely(TDoc& doc) {
  if (doc.StoryLastPar(TStory::Main) < 0) return true;
  // Text hidden up to the end leaves its heading as the last paragraph to place.
  const int32_t lastPar = VisibleParAtOrBefore(doc, doc.StoryLastPar(TStory::Main));
  const std::vector<TLine*>& lines = doc.Par(lastPar).Lines();
  return !lines.empty() && lines.back()->Box && LineEndsPar(*lines.back());
}

bool IsEmptyRange(const TTextRange& range) {
  return range.start.paragraph == range.end.paragraph && range.start.character == range.end.character;
}
