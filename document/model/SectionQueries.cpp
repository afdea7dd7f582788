/*
 * Answers which sections and pages a position, range or selection belongs to, and builds on that
 * the choices of what page settings apply to. Ranges are turned into runs of the document's
 * section list, and a fragment merges the runs of its ranges. Page numbers are indexes into the
 * document's page list and are refreshed from the laid-out lines before a page is looked up.
 * Formats of several sections are merged by marking differing values as unset.
 */
#include "document/model/SectionQueries.h"

#include <algorithm>

#include "base/FormatProps.h"
#include "base/TextTable.h"
#include "document/model/ColumnPatterns.h"
#include "document/model/CompoundFragment.h"
#include "document/model/Document.h"
#include "document/model/LayoutServices.h"
#include "document/model/Paragraph.h"
#include "document/model/PostActions.h"
#include "platform/Utf.h"

namespace {

// The index of the page that holds the paragraph's last line, or kNoPage when it has no lines,
// that line has no box, or the page is not in the list. A box of kind Page is itself the page;
// others point to theirs.
int32_t PageOfLastLine(const TDoc& doc, int32_t parIndex) {
  const std::vector<TLine*>& lines = doc.Par(parIndex).Lines();
  if (lines.empty() || lines.back()->Box == nullptr) return kNoPage;
  const TBox* box = lines.back()->Box;
  const TPage* page = box->kind == TBoxKind::Page ? static_cast<const TPage*>(box) : box->page;
  const auto it = std::find(doc.Pages().begin(), doc.Pages().end(), page);
  return it == doc.Pages().end() ? kNoPage : static_cast<int32_t>(it - doc.Pages().begin());
}

// Gives the number of sections when the section is not in the list, so callers must check or limit
// the result before indexing.
size_t IndexOfSection(const TDoc& doc, const TSection* section) {
  const auto& sections = doc.Sections();
  return static_cast<size_t>(std::find(sections.begin(), sections.end(), section) - sections.begin());
}

// The last paragraph a range touches: a range that ends at a paragraph's start leaves it alone.
int32_t LastTouchedPar(const TTextRange& range) {
  if (range.end.character == 0 && range.end.paragraph > range.start.paragraph) return range.end.paragraph - 1;
  return range.end.paragraph;
}

// Marks differing values as unset, and a mark stays through later merges. The remaining fields,
// such as the break type and the column gap, keep the first section's values.
void MergeSectionFormat(TSectionFormat& merged, const TSectionFormat& other) {
  if (merged.columnCount != kUnsetProp && !SameColumns(merged, other)) merged.columnCount = kUnsetProp;
  if (merged.equalWidth != other.equalWidth) merged.equalWidth = kUnsetByte;
  if (merged.lineBetween != other.lineBetween) merged.lineBetween = kUnsetByte;
}

// Ranges that are all empty count as no selection.
bool HasSelection(const TDoc& doc) {
  const TCompoundFragment& selection = doc.Selection();
  for (int32_t i = 0; i < selection.GetCount(); ++i)
    if (!IsRangeEmpty(selection.GetRange(i))) return true;
  return false;
}

}  // namespace

void UpdateSectionPageRanges(TDoc& doc, TSection* only) {
  // Must come first: the page lookups below read firstPar and lastPar. With a single section asked
  // for, the others keep the pages they had.
  doc.UpdateSectionRanges();
  for (TSection* section : doc.Sections()) {
    if (only != nullptr && section != only) continue;
    section->firstPage = doc.PageOfPar(section->firstPar);
    // A section whose last paragraph lies before its first has no last line to look up, so it ends
    // on the page it starts on.
    section->lastPage = section->lastPar >= section->firstPar ? PageOfLastLine(doc, section->lastPar) : section->firstPage;
  }
}

TSection& SectionOfPage(TDoc& doc, int32_t page) {
  UpdateSectionPageRanges(doc);
  const auto& sections = doc.Sections();
  const auto pageCount = static_cast<int32_t>(doc.Pages().size());
  if (pageCount == 0) return *sections.front();
  page = std::clamp(page, 0, pageCount - 1);
  TSection* found = sections.front();
  // The last section starting on or before the page wins: with first pages 0, 2 and 2, page 2
  // gives the third section and page 1 the first. Sections without a known page are passed over.
  for (TSection* section : sections)
    if (section->firstPage != kNoPage && section->firstPage <= page) found = section;
  return *found;
}

std::vector<TSection*> SectionsOfRange(TDoc& doc, const TTextRange& range) {
  const size_t first = IndexOfSection(doc, &doc.SectionOfPar(range.start.paragraph));
  const size_t last = IndexOfSection(doc, &doc.SectionOfPar(LastTouchedPar(range)));
  const auto& sections = doc.Sections();
  if (first >= sections.size() || last >= sections.size()) return {};
  // Takes the run from the earlier to the later section, both included, even if the range's ends
  // are the wrong way round.
  return std::vector<TSection*>(sections.begin() + static_cast<std::ptrdiff_t>(std::min(first, last)),
                                sections.begin() + static_cast<std::ptrdiff_t>(std::max(first, last)) + 1);
}

std::vector<TSection*> SectionsOfFragment(TDoc& doc, const TCompoundFragment& fragment) {
  std::vector<TSection*> found;
  for (int32_t i = 0; i < fragment.GetCount(); ++i)
    for (TSection* section : SectionsOfRange(doc, fragment.GetRange(i)))
      if (std::find(found.begin(), found.end(), section) == found.end()) found.push_back(section);
  // Ranges may touch the same section or come in another order, so the result is free of
  // duplicates and follows the document.
  std::sort(found.begin(), found.end(),
            [&doc](const TSection* a, const TSection* b) { return IndexOfSection(doc, a) < IndexOfSection(doc, b); });
  return found;
}

TTextRange ExpandToPageGroups(TDoc& doc, const TTextRange& range) {
  TTextRange expanded = range;
  // Widens the start to the whole page section, since page settings cannot change within it.
  SetParStartPos(expanded.start, doc.PageSectionOfPar(range.start.paragraph).firstPar);
  const auto& sections = doc.Sections();
  // A continuous break lets the next section begin on the same page, so the end moves on until a
  // section with another break, or the last one. If section 1 breaks continuously and section 2
  // with a new page, a range in section 1 ends with section 2.
  size_t last = IndexOfSection(doc, &doc.SectionOfPar(LastTouchedPar(range)));
  while (last + 1 < sections.size() && sections[last]->format.breakType == TSectionBreak::Continuous) ++last;
  const int32_t lastPar = std::min(sections[std::min(last, sections.size() - 1)]->lastPar, doc.ParCount() - 1);
  SetTextPos(expanded.end, lastPar, doc.Par(lastPar).CharCount());
  return expanded;
}

TSectionFormat GetSelectionSectionFormat(TDoc& doc) {
  if (!HasSelection(doc)) return doc.SectionOfPar(doc.caret.paragraph).format;
  const std::vector<TSection*> sections = SectionsOfFragment(doc, doc.Selection());
  TSectionFormat merged = sections.front()->format;
  for (size_t i = 1; i < sections.size(); ++i) MergeSectionFormat(merged, sections[i]->format);
  return merged;
}

TPageSettings GetCaretPageParams(TDoc& doc) { return doc.PageSectionOfPar(doc.caret.paragraph).pageSettings; }

TApplyTo FillApplyToList(TDoc& doc, std::vector<std::pair<std::u16string, TApplyTo>>* choices, uint32_t mask) {
  std::vector<TApplyTo> added;
  const bool severalSections = doc.Sections().size() > 1;
  if (HasSelection(doc)) {
    const TCompoundFragment& selection = doc.Selection();
    const size_t touched = SectionsOfFragment(doc, selection).size();
    // Text spanning several sections can still be listed as a choice, but is no longer returned as
    // the preselected one.
    if (touched > 1) mask &= ~(1u << static_cast<int>(TApplyTo::SelectedText));
    const TTextRange& last = selection.GetRange(selection.GetCount() - 1);
    const int32_t mainLast = doc.StoryLastPar(TStory::Main);
    const bool endsInMain = doc.StoryOfPar(last.end.paragraph) == TStory::Main;
    // Selecting exactly the whole main text makes the selected-text choice the same as the whole
    // document, so it is left out.
    const bool wholeMainText = selection.GetCount() == 1 && last.start.paragraph == 0 && last.start.character == 0 &&
                               last.end.paragraph == mainLast && last.end.character >= doc.Par(mainLast).CharCount();
    if (endsInMain && !wholeMainText) added.push_back(TApplyTo::SelectedText);
    if (severalSections) added.push_back(touched == 1 ? TApplyTo::ThisSection : TApplyTo::SelectedSections);
  } else {
    if (severalSections) added.push_back(TApplyTo::ThisSection);
    const bool atStart = doc.caret.paragraph == 0 && doc.caret.character == 0;
    if (!atStart && doc.StoryOfPar(doc.caret.paragraph) == TStory::Main) added.push_back(TApplyTo::ThisPointForward);
  }
  added.push_back(TApplyTo::WholeDocument);
  if (choices != nullptr)
    for (TApplyTo choice : added)
      choices->emplace_back(platform::Utf8ToUtf16(UiText(kTxtApplyToChoices + static_cast<int>(choice))), choice);
  // The order of adding is the order of preference: with choices ThisSection, ThisPointForward and
  // WholeDocument and only the second one's bit in the mask, ThisPointForward is returned. Without
  // a match it is the whole document, whatever the mask says.
  for (TApplyTo choice : added)
    if ((mask & (1u << static_cast<int>(choice))) != 0) return choice;
  return TApplyTo::WholeDocument;
}
