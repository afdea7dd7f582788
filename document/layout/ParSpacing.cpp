/*
 * Works out the space above and below one paragraph where it is placed in a box. ComputeParSpacing
 * takes both values through SpaceBefore and SpaceAfter, which apply the style, list and table
 * rules to the attributes, and then reduces the space before by what the paragraph above has
 * already left. That amount is read from the other paragraph's effectiveSpaceAfter, so it has to
 * be up to date before the paragraph below is measured.
 */
#include "document/layout/ParSpacing.h"

#include <algorithm>

#include "base/FormatProps.h"
#include "document/layout/LineQueries.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/Line.h"
#include "document/model/ListQueries.h"
#include "document/model/Paragraph.h"
#include "document/model/TableStructure.h"

namespace {

bool InTable(const TDoc& doc, int32_t par) { return GetParProp(doc.Par(par).Format(), ppInTable) != 0; }

int32_t StyleOf(const TDoc& doc, int32_t par) { return GetParProp(doc.Par(par).Format(), ppStyle); }

bool IsFirstOfStoryOrCell(const TDoc& doc, int32_t par) {
  if (par == doc.StoryFirstPar(doc.StoryOfPar(par))) return true;
  return InTable(doc, par) && CellRange(doc, par).start.paragraph == par;
}

bool IsLastOfStory(const TDoc& doc, int32_t par) { return par == doc.StoryLastPar(doc.StoryOfPar(par)); }

bool IsLastOfCell(const TDoc& doc, int32_t par) { return InTable(doc, par) && CellRange(doc, par).end.paragraph == par; }

int32_t AutoOr(int32_t value, int32_t autoValue) { return value == kAutoSpaceValue ? autoValue : value; }

int32_t SpaceBefore(TDoc& doc, int32_t par, const TSpacingPlace& place) {
  const TParFormat& format = doc.Par(par).Format();
  const int32_t value = GetParProp(format, ppSpaceBefore);
  if (value == 0) return 0;
  if (!place.inCell && place.afterTable) return AutoOr(value, kAutoParSpace);
  const bool first = IsFirstOfStoryOrCell(doc, par);
  // Steps over text hidden under a collapsed heading, so the style is compared with the paragraph
  // seen above.
  const int32_t previous = par > 0 ? VisibleParAtOrBefore(doc, par - 1) : -1;
  if (GetParProp(format, ppNoSpaceBetweenSameStyle) != 0 && !first && previous >= 0 &&
      StyleOf(doc, previous) == StyleOf(doc, par))
    return 0;
  if (value != kAutoSpaceValue) return value;
  // Auto gives nothing in a box without lines or between two items of one list.
  if (!place.boxLastLine || InSameList(doc, par - 1, par)) return 0;
  return kAutoParSpace;
}

int32_t SpaceAfter(TDoc& doc, int32_t par, const TSpacingPlace& place) {
  const TParFormat& format = doc.Par(par).Format();
  const int32_t value = GetParProp(format, ppSpaceAfter);
  if (value == 0) return 0;
  const bool lastOfStory = IsLastOfStory(doc, par);
  // Directly before a table the space stands whatever the styles, and Auto gives 280. The test for
  // the story's last paragraph comes first because par + 1 lies outside the story there.
  if (!place.inCell && !lastOfStory && InTable(doc, par + 1)) return AutoOr(value, kAutoParSpace);
  const bool last = lastOfStory || IsLastOfCell(doc, par);
  if (GetParProp(format, ppNoSpaceBetweenSameStyle) != 0 && !last && StyleOf(doc, par + 1) == StyleOf(doc, par))
    return 0;
  if (value != kAutoSpaceValue) return value;
  if (last || InSameList(doc, par, par + 1)) return 0;
  return kAutoParSpace;
}

}  // namespace

TParSpacing ComputeParSpacing(TDoc& doc, int32_t par, const TSpacingPlace& place) {
  TParSpacing spacing{SpaceBefore(doc, par, place), SpaceAfter(doc, par, place)};
  const TParFormat& format = doc.Par(par).Format();
  // If the paragraph above left 200 and this one asks for 240, only 40 is added, which makes the
  // gap 240.
  if (!doc.View().IsDraft()) {
    // Spaces between paragraphs do not add up: the larger one stands.
    if (place.boxLastLine) spacing.before = std::max(0, spacing.before - place.boxLastLine->Par->effectiveSpaceAfter);
    const bool mainText = doc.StoryOfPar(par) == TStory::Main;
    // The first main-text paragraph, one with a page break before it and one that follows a page
    // or column break keep their space at the top of a column.
    if (place.atColumnTop && !place.inCell && mainText && par > 0 && GetParProp(format, ppPageBreakBefore) == 0) {
      TPar& previous = doc.Par(par - 1);
      const bool afterBreak = !previous.Lines().empty() && LineEndsWithPageOrColumnBreak(*previous.Lines().back());
      if (!afterBreak) spacing.before = 0;
    }
  } else if (!IsFirstOfStoryOrCell(doc, par) && par > 0) {
    const int32_t previous = VisibleParAtOrBefore(doc, par - 1);
    if (previous >= 0) spacing.before = std::max(0, spacing.before - doc.Par(previous).effectiveSpaceAfter);
  }
  return spacing;
}
