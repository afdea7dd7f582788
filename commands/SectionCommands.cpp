/*
 * Enables, checks and runs the commands for sections and their breaks, the format brush,
 * formatting comparison, similar formatting and page numbers. A section is reached in two ways:
 * through the break that ends the caret's paragraph, or as the section that TableCommandHooks
 * reports as highlighted. The dialogs sit in static slots filled by the two setters. Execution
 * calls those slots without testing them, so a command has to be found enabled before it is
 * executed.
 */
#include "commands/SectionCommands.h"

#include <algorithm>
#include <vector>

#include "base/ShellServices.h"
#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/FormatPaletteCommands.h"
#include "commands/TableCommandHooks.h"
#include "document/model/DocWindow.h"
#include "document/model/Document.h"
#include "document/model/HeaderFooterEditing.h"
#include "document/model/Paragraph.h"
#include "document/model/Section.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SimilarFormatting.h"
#include "base/ProgramOptions.h"
#include "document/ops/HeaderFooterMode.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/SectionDeletion.h"
#include "platform/HookSlot.h"

namespace {

constexpr int kSoundFormatBrush = 10080;
constexpr int kSoundDeleteSection = 2300;

bool IsBreakKindId(int32_t id) { return id >= kCommandBreakContinuous && id <= kCommandBreakOddPage; }
bool IsSectionsPageId(int32_t id) {
  return (id >= kCommandGoToSection && id <= kCommandDeleteSection) || id == kCommandGoToSectionStart;
}

// The section whose break ends the caret's paragraph; null when it holds none.
TSection* CaretSectionBreak(TDoc& doc) {
  // The caret's paragraph is checked first because it is used as an index right after.
  if (doc.caret.paragraph < 0 || doc.caret.paragraph >= doc.ParCount()) return nullptr;
  return SectionHandles().Lookup(doc.Par(doc.caret.paragraph).GetSectionBreak());
}

// The section's neighbour (-1 before, 1 after); null at either end.
TSection* NeighbourSection(TDoc& doc, const TSection& section, int step) {
  // The section list is brought up to date before it is searched, so that neighbours reflect the
  // latest edits.
  doc.UpdateSectionRanges();
  const std::vector<TSection*>& sections = doc.Sections();
  const auto found = std::find(sections.begin(), sections.end(), &section);
  if (found == sections.end()) return nullptr;
  // Signed, so that stepping back from the first section gives -1 and is caught below. With three
  // sections, stepping on from position 2 gives 3, which equals the size and is refused too.
  const auto index = (found - sections.begin()) + step;
  if (index < 0 || index >= static_cast<std::ptrdiff_t>(sections.size())) return nullptr;
  return sections[static_cast<size_t>(index)];
}

bool IsSectionsPageEnabled(TDoc& doc, int32_t id) {
  doc.UpdateSectionRanges();
  const bool merging = id == kCommandMergeWithPreviousSection || id == kCommandMergeWithNextSection ||
                       id == kCommandDeleteSection;
  // Tested before the highlight, so a document with one section gets this reason even when no
  // section is highlighted.
  if (merging && doc.Sections().size() < 2) return RefuseCommand(TWhyDisabled::OneSection);
  TSection* highlighted = TableCommandHooks().HighlightedSection(doc);
  if (!highlighted) return RefuseCommand(TWhyDisabled::NoSectionHighlighted);
  if (id == kCommandMergeWithPreviousSection && !NeighbourSection(doc, *highlighted, -1))
    return RefuseCommand(TWhyDisabled::FirstSectionHighlighted);
  if (id == kCommandMergeWithNextSection && !NeighbourSection(doc, *highlighted, 1))
    return RefuseCommand(TWhyDisabled::LastSectionHighlighted);
  return true;
}

// The break between first and second goes; first takes second's formatting.
void MergeSections(TDoc& doc, TSection* first, TSection* second) {
  // NeighbourSection gives null at either end of the document, and a merge there does nothing.
  if (!first || !second) return;
  PerformOperation(doc, TOperationKind::RemoveSectionBreak,
                   TRemoveSectionBreakArgs{.section = first, .formatFrom = second});
}

void GoToSection(TDoc& doc, const TSection& section, bool toStart) {
  // Both paragraph bounds belong to the section. For paragraphs 4 to 9 and a caret in 6, a plain
  // go-to leaves the caret and just scrolls to it, while going to the start moves it to paragraph
  // 4.
  const bool inside = doc.caret.paragraph >= section.firstPar && doc.caret.paragraph <= section.lastPar;
  if (toStart || !inside) {
    doc.caret = TextPosAt(section.firstPar, 0);
    SelectRange(doc, doc.caret, doc.caret, sfReplace);
  }
  doc.Layout().ScrollToCaret(doc, TScrollMode::Default);
  if (doc.Window()) doc.Window()->Activate();
}

void SelectSection(TDoc& doc, const TSection& section) {
  const TTextPos start = TextPosAt(section.firstPar, 0);
  // The end lies after the last character of the last paragraph; the lower bound of 0 keeps the
  // offset from turning negative.
  const TTextPos end = TextPosAt(section.lastPar, std::max(doc.Par(section.lastPar).CharCount(), 0));
  SelectRange(doc, start, end, sfReplace);
  // Set after the selection is made, so that the caret ends at the section's start.
  doc.caret = start;
}

void RunSectionsPage(TDoc& doc, int32_t id) {
  // Looked up again rather than taken from the enabling check, since the highlight may be gone by
  // now.
  TSection* highlighted = TableCommandHooks().HighlightedSection(doc);
  if (!highlighted) return;
  switch (id) {
    case kCommandGoToSection: return GoToSection(doc, *highlighted, false);
    case kCommandGoToSectionStart: return GoToSection(doc, *highlighted, true);
    case kCommandSelectSection: return SelectSection(doc, *highlighted);
    // In this merge and the next one the later section supplies the formatting: here the
    // highlighted section, below its successor.
    case kCommandMergeWithPreviousSection: return MergeSections(doc, NeighbourSection(doc, *highlighted, -1), highlighted);
    case kCommandMergeWithNextSection: return MergeSections(doc, highlighted, NeighbourSection(doc, *highlighted, 1));
    case kCommandDeleteSection:
      // The sound is played only when DeleteSection reports success.
      if (DeleteSection(doc, *highlighted)) ShellServices().FireEvent(kSoundDeleteSection);
      return;
    default: return;
  }
}

void ApplyFormatBrushToSelection(TDoc& doc) {
  PerformOperation(doc, TOperationKind::ApplyFormatBrush);
  // The selection is collapsed after the brush has been applied, and stays when the program flag
  // asks for it.
  if ((ProgramStateFlags & kStateKeepSelectionAfterBrush) == 0) SelectRange(doc, doc.caret, doc.caret, sfReplace);
  ShellServices().FireEvent(kSoundFormatBrush);
}

// Two ranges are compared at once; one range is taken as the first of two.
void CompareFormatting(TDoc& doc) {
  TFormattingComparison& comparison = doc.formattingComparison;
  const TCompoundFragment& selection = doc.Selection();
  // Without a selection the count is 0, which matches neither branch below and ends as no valid
  // comparison.
  const int32_t count = HasSelection(doc) ? selection.GetCount() : 0;
  const bool startsAnew = comparison.state == TComparisonState::None || comparison.state == TComparisonState::BothTaken;
  comparison.ranges.clear();
  if (startsAnew && count == 2) {
    comparison.ranges = {selection.GetRange(0), selection.GetRange(1)};
    comparison.state = TComparisonState::BothTaken;
  } else if (startsAnew && count == 1) {
    comparison.ranges = {selection.GetRange(0)};
    comparison.state = TComparisonState::FirstTaken;
    // The range is stored before this line because selection refers to the document's live
    // selection, which collapses to the range's start here.
    SelectRange(doc, selection.GetRange(0).start, selection.GetRange(0).start, sfReplace);
  } else {
    comparison.state = TComparisonState::NoValidComparison;
  }
  // Runs on each path, so the display also follows when the comparison has become invalid.
  TableCommandHooks().FormattingComparisonChanged(doc);
}

bool IsFindSimilarId(int32_t id) { return id >= kCommandFindSimilarFont && id <= kCommandFindSimilarFormatting; }



TSectionDialogs& SectionDialogs() {
  static TSectionDialogs dialogs;
  return dialogs;
}
CORVANTA_REGISTER_HOOK_SLOT(SectionDialogs);

// A slot apart from SectionDialogs, so that either can be set without replacing the other.
TRequiredHookFor<TPageNumbersDialog>& PageNumbersDialog() {
  static TRequiredHookFor<TPageNumbersDialog> dialog{"TPageNumbersDialog"};
  return dialog;
}
CORVANTA_REGISTER_HOOK_SLOT(PageNumbersDialog);

// The choice kept between calls becomes page numbers in every section's headers or footers.
void InsertPageNumbersByDialog(TDoc& doc) {
  // A reference into the program's options: what the dialog writes is still there the next time.
  // The three bytes are position, alignment and whether the first page gets a number, nonzero
  // meaning yes.
  std::array<uint8_t, 3>& choice = GeneralOptions().insertPageNumbers;
  if (!PageNumbersDialog()(choice)) return;
  (void)InsertPageNumbers(doc, TPageNumberChoice{.position = static_cast<TPageNumberPosition>(choice[0]),
                                                 .alignment = static_cast<TPageNumberAlignment>(choice[1]),
                                                 .onFirstPage = choice[2] != 0});
}

}  // namespace

void SetPageNumbersDialog(TPageNumbersDialog dialog) { PageNumbersDialog() = std::move(dialog); }
void SetSectionDialogs(TSectionDialogs dialogs) { SectionDialogs() = std::move(dialogs); }

bool IsSectionCommand(int32_t id) {
  return id == kCommandApplyDocumentTemplate || id == kCommandApplyFormatBrush || id == kCommandColumns ||
         (id >= kCommandChangeSectionBreak && id <= kCommandSectionProperties) || IsBreakKindId(id) ||
         IsSectionsPageId(id) || id == kCommandInsertSectionBreak || id == kCommandPageNumberFormat ||
         id == kCommandInsertPageNumbers || IsFormatPaletteCommand(id) ||
         IsFindSimilarId(id) || id == kCommandCompareFormatting;
}

// Accepts a null document. Palette commands are settled first because they need none, then absent
// dialogs are reported, and after the null test the rules may use the document.
bool IsSectionCommandEnabled(TDoc* doc, int32_t id) {
  if (IsFormatPaletteCommand(id)) return IsFormatPaletteCommandEnabled(id);
  // These dialogs come when they are installed.
  if ((id == kCommandApplyDocumentTemplate && !SectionDialogs().applyTemplate) || (id == kCommandColumns && !SectionDialogs().columns) ||
      (id == kCommandPageNumberFormat && !SectionDialogs().pageNumberFormat) ||
      (id == kCommandInsertPageNumbers && !PageNumbersDialog()))
    return RefuseCommand(TWhyDisabled::NotBuilt);
  if (!doc) return RefuseCommand(TWhyDisabled::None);
  if (id == kCommandInsertSectionBreak) {
    if (IsEditingHeaderFooter(*doc)) return RefuseCommand(TWhyDisabled::HeaderFooterEdited);
    return !ObjectsSelected();
  }
  if (IsBreakKindId(id) || (id >= kCommandChangeSectionBreak && id <= kCommandSectionProperties)) {
    if (ObjectsSelected()) return false;
    // The right side runs only when there is no break, so RefuseCommand is not given a reason for
    // an enabled command.
    return CaretSectionBreak(*doc) != nullptr || RefuseCommand(TWhyDisabled::NoSectionBreak);
  }
  if (IsSectionsPageId(id)) return IsSectionsPageEnabled(*doc, id);
  if (IsFindSimilarId(id)) return !ObjectsSelected() && (!SelectionOnlyRowEnds(*doc) || RefuseCommand(TWhyDisabled::OnlyRowEnds));
  // Left for commands with no further condition, such as the format brush and the comparison: a
  // document is enough.
  return true;
}

void ExecuteSectionCommand(TDoc* doc, int32_t id) {
  if (IsFormatPaletteCommand(id)) return ExecuteFormatPaletteCommand(id);
  if (!doc) return;
  if (IsSectionsPageId(id)) return RunSectionsPage(*doc, id);
  if (IsBreakKindId(id)) {
    // The break ids are consecutive, so the distance from kCommandBreakContinuous is the break
    // kind: that id gives 0, the next one 1.
    PerformOperation(*doc, TOperationKind::ChangeSectionBreak,
                     TSectionBreakArgs{.par = doc->caret.paragraph, .breakKind = static_cast<uint8_t>(id - kCommandBreakContinuous)});
    // Looked up after the operation, so the board shows the section as it is now.
    if (TSection* section = CaretSectionBreak(*doc)) TableCommandHooks().ShowSectionOnControlBoard(*doc, *section, false);
    return;
  }
  switch (id) {
    case kCommandApplyFormatBrush: return ApplyFormatBrushToSelection(*doc);
    case kCommandChangeSectionBreak:
    case kCommandInsertSectionBreak: return EditCommandHooks().ActivateToolbarCommand(id);
    case kCommandMergeNextSection:
    case kCommandMergePreviousSection: {
      TSection* caretSection = CaretSectionBreak(*doc);
      TSection* next = caretSection ? NeighbourSection(*doc, *caretSection, 1) : nullptr;
      if (id == kCommandMergeNextSection) return MergeSections(*doc, next, caretSection);
      return MergeSections(*doc, caretSection, next);
    }
    case kCommandSectionProperties:
      if (TSection* section = CaretSectionBreak(*doc)) TableCommandHooks().ShowSectionOnControlBoard(*doc, *section, true);
      return;
    case kCommandCompareFormatting: return CompareFormatting(*doc);
    case kCommandInsertPageNumbers: return InsertPageNumbersByDialog(*doc);
    case kCommandColumns: (void)SectionDialogs().columns(*doc); return;
    case kCommandApplyDocumentTemplate: SectionDialogs().applyTemplate(*doc); return;
    case kCommandPageNumberFormat: (void)SectionDialogs().pageNumberFormat(*doc); return;
    case kCommandFindSimilarFont:
    case kCommandFindSimilarParagraph:
    case kCommandFindSimilarFormatting:
      // The first flag is false for the paragraph search alone and the second for the font search
      // alone, so the general search sets both. The window is repainted only when the call returns
      // true.
      if (FindSimilarFormatting(*doc, id != kCommandFindSimilarParagraph, id != kCommandFindSimilarFont))
        doc->Layout().Paint(*doc, nullptr);
      return;
    default: return;
  }
}

// Applies the same distance the other way round: the id whose offset equals the section's break
// type is checked. Without a break in the caret's paragraph none is.
uint8_t GetSectionCommandCheckState(TDoc* doc, int32_t id) {
  if (!doc || !IsBreakKindId(id)) return 0;
  const TSection* section = CaretSectionBreak(*doc);
  return section && static_cast<int32_t>(section->format.breakType) == id - kCommandBreakContinuous ? 1 : 0;
}
