#pragma once
// Lookups of sections by page, range and selection, the section format and page settings the
// section dialogs start from, and the "Apply to" choices that suit the selection.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "document/model/Section.h"
#include "document/model/TextRange.h"

class TCompoundFragment;
class TDoc;

// Refreshes the first and last page of one section (null: of all) from the laid-out lines.
void UpdateSectionPageRanges(TDoc& doc, TSection* section = nullptr);
// The section of page p: the first when there are no pages; past the last page, the last page's.
TSection& SectionOfPage(TDoc& doc, int32_t page);
// The sections a range, or every range of a fragment list, touches, each once, in text order.
std::vector<TSection*> SectionsOfRange(TDoc& doc, const TTextRange& range);
std::vector<TSection*> SectionsOfFragment(TDoc& doc, const TCompoundFragment& fragment);
// The range widened to whole groups of sections joined by continuous breaks.
TTextRange ExpandToPageGroups(TDoc& doc, const TTextRange& range);
// The caret section's format; with a selection, the format of the sections it touches, where
// the columns (count kUnsetProp), the equal-width flag and the line between (kUnsetByte) are
// unset when they differ.
TSectionFormat GetSelectionSectionFormat(TDoc& doc);
// The page settings of the caret's page section.
TPageSettings GetCaretPageParams(TDoc& doc);

// What a section dialog applies its settings to.
enum class TApplyTo : uint8_t { WholeDocument = 0, ThisPointForward = 1, SelectedText = 2, ThisSection = 3, SelectedSections = 4 };
constexpr uint32_t ApplyToBit(TApplyTo choice) { return 1u << static_cast<int>(choice); }
// Page settings hold for whole pages: they go to sections, never from a point or to some text.
constexpr uint32_t kPageSettingsScopes =
    ApplyToBit(TApplyTo::WholeDocument) | ApplyToBit(TApplyTo::ThisSection) | ApplyToBit(TApplyTo::SelectedSections);
// The choices that suit the selection, appended to choices (when given) with their texts; returns
// the first added choice whose bit is set in mask (WholeDocument when none).
TApplyTo FillApplyToList(TDoc& doc, std::vector<std::pair<std::u16string, TApplyTo>>* choices, uint32_t mask);
