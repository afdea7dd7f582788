#pragma once
// Lookups of sections by page, range and selection, the section format and page settings the
// section dialogs start from, and the "Apply to" choices that suit the selection.

#include <array>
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

// Same count, equal-width flag and equal spacing, and with individual widths the same width and
// following spacing of every column.
bool SameColumns(const TSectionFormat& a, const TSectionFormat& b);
// The five column patterns of the columns dialog for a text width: one, two and three equal
// columns 720 twips apart, then a narrow and a wide column ("Left") and a wide and a narrow one
// ("Right"), the narrow a third of what the 720-twip spacing leaves.
constexpr size_t kColumnPatternCount = 5;
constexpr int32_t kColumnPatternLeft = 3;
constexpr int32_t kColumnPatternRight = 4;
constexpr int32_t kPatternSpacing = 720;
std::array<TSectionFormat, kColumnPatternCount> ColumnPatterns(int32_t textWidth);

// While the sections page runs a section dialog for one section, or the options editor edits
// the page settings of new documents, the dialog offers only that choice under "Apply to".
enum class TSectionDialogScope : uint8_t { Any, ThisSectionOnly, WholeDocumentOnly };
inline TSectionDialogScope SectionDialogScope = TSectionDialogScope::Any;

// What a section dialog applies its settings to.
enum class TApplyTo : uint8_t { WholeDocument = 0, ThisPointForward = 1, SelectedText = 2, ThisSection = 3, SelectedSections = 4 };
// The choices that suit the selection, appended to choices (when given) with their texts; returns
// the first added choice whose bit is set in mask (WholeDocument when none).
TApplyTo FillApplyToList(TDoc& doc, std::vector<std::pair<std::u16string, TApplyTo>>* choices, uint32_t mask);
