/*
 * Decides whether the paragraph and character commands may run, and runs them. Both entry points
 * switch on the command id: the enabling one tests the selection and records a reason through
 * RefuseCommand, the executing one turns the selection into paragraph numbers or options and hands
 * them to PerformOperation, which does the editing. The helpers between them read the selection's
 * outer range, and several treat an end at character 0 as not reaching into that paragraph. The
 * execution does not repeat the enabling tests, apart from the field test for moving paragraphs.
 */
#include "commands/TextOperationCommands.h"

#include "base/MessageBox.h"
#include "commands/Command.h"
#include "commands/EditCommandHooks.h"
#include "commands/EditCommands.h"
#include "commands/EditReasons.h"
#include "document/model/CollapsedHeadings.h"
#include "document/model/Document.h"
#include "document/model/DocView.h"
#include "document/model/Paragraph.h"
#include "document/model/RangeText.h"
#include "document/model/SelectionFragments.h"
#include "document/model/SelectionQueries.h"
#include "document/model/TableStructure.h"
#include "document/model/TextBoundaries.h"
#include "document/ops/OperationDispatcher.h"
#include "document/ops/ParagraphOperations.h"
#include "proofing/Calculator.h"
#include "proofing/TextConversion.h"

namespace {

constexpr char16_t kPlainSectionBreak = 3;
constexpr char16_t kPlainColumnBreak = 6;
constexpr char16_t kPlainPageBreak = 8;

// Works on a clone, so normalizing the ranges leaves the document's own selection as the user made
// it.
TFragmentPtr NormalizedSelection(TDoc& doc) {
  TFragmentPtr ranges = CloneCompoundFragment(doc.Selection());
  NormalizeFragments(doc, *ranges);
  return ranges;
}

// One range, or several ranges accepted as one block.
bool IsOneRangeOrBlock(const TDoc& doc) {
  return doc.Selection().GetCount() == 1 || doc.Selection().Shape() == TFragmentShape::Block;
}

// A selection that runs to character 0 of the next paragraph takes in just the paragraph mark:
// from paragraph 4 to paragraph 5, character 0, is still a single paragraph.
bool IsSingleParagraph(const TDoc& doc) {
  const TTextRange outer = doc.Selection().GetOuterRange();
  return outer.start.paragraph == outer.end.paragraph ||
         (outer.end.paragraph == outer.start.paragraph + 1 && outer.end.character == 0);
}

// Part of the selection is in a table and part is not, or a table selection leaves its cell.
bool MixesTables(const TDoc& doc) {
  const TTextRange outer = doc.Selection().GetOuterRange();
  const bool startIn = IsTablePar(doc, outer.start.paragraph);
  if (startIn != IsTablePar(doc, outer.end.paragraph)) return true;
  // Equal ends are not enough: a table standing between two plain paragraphs, or plain text
  // between two tables, shows up only in this walk.
  for (int32_t par = outer.start.paragraph; par <= outer.end.paragraph; ++par)
    if (IsTablePar(doc, par) != startIn) return true;
  return startIn && !InSameCell(doc, outer.start.paragraph, outer.end.paragraph);
}

bool SelectionTouchesTable(const TDoc& doc) {
  const TTextRange outer = doc.Selection().GetOuterRange();
  for (int32_t par = outer.start.paragraph; par <= outer.end.paragraph; ++par)
    if (IsTablePar(doc, par)) return true;
  return false;
}

bool HasCollapsedHeadings(const TDoc& doc) {
  const TTextRange outer = doc.Selection().GetOuterRange();
  for (int32_t par = outer.start.paragraph; par <= outer.end.paragraph; ++par)
    if (IsCollapsedHeading(doc, par)) return true;
  return false;
}

// The selected paragraphs from character 0 of the first to the end of the last.
TTextRange WholeParagraphs(const TDoc& doc, const TTextRange& range) {
  // An end at character 0 selects nothing of its paragraph. From paragraph 2, character 5, to
  // paragraph 5, character 0, the result runs from 2, character 0, to the end of paragraph 4.
  int32_t last = range.end.paragraph;
  if (range.end.character == 0 && last > range.start.paragraph) --last;
  return {TextPosAt(range.start.paragraph, 0), TextPosAt(last, doc.Par(last).CharCount())};
}

// Looks for the break characters in the plain text of the range, where a break stands as one of
// the three control units above.
bool HoldsBreaks(TDoc& doc, const TTextRange& range) {
  for (const char16_t unit : GetMultiParRangeText(doc, range, 0))
    if (unit == kPlainSectionBreak || unit == kPlainColumnBreak || unit == kPlainPageBreak) return true;
  return false;
}

// The first test that fails gives the reason the user sees, so the order matters: a missing
// selection is reported before the tests that read its range.
bool IsSortEnabled(TDoc& doc) {
  if (!HasSelection(doc)) return RefuseCommand(kWhyNothingSelected);
  if (HasCollapsedHeadings(doc)) return RefuseCommand(kWhyCollapsedHeadings);
  if (!IsOneRangeOrBlock(doc)) return RefuseCommand(kWhyMultipleSelection);
  if (IsSingleParagraph(doc)) return RefuseCommand(kWhySingleParagraph);
  if (SelectionTouchesTable(doc)) return RefuseCommand(kWhyContainsTables);
  if (SelectionInNotes(doc)) return RefuseCommand(kWhyNotesSelected);
  // Sorting moves paragraphs as a whole, so fields and breaks are looked for in the full
  // paragraphs, including the parts outside the selection.
  const TTextRange paragraphs = WholeParagraphs(doc, doc.Selection().GetOuterRange());
  if (RangeOverlapsFieldEdge(doc, paragraphs, true)) return RefuseCommand(kWhyComplexFields);
  if (HoldsBreaks(doc, paragraphs)) return RefuseCommand(kWhyBreaks);
  return !ObjectsSelected();
}

// Shifts the paragraphs by one step, -1 for up and 1 for down. The range worked out here serves
// the field test alone; the operation gets just the direction.
void MoveParagraphs(TDoc& doc, int32_t direction) {
  TFragmentPtr moved = GetMoveSelection(doc);
  NormalizeFragments(doc, *moved);
  if (moved->IsEmpty() && moved->GetCount() == 0) return;
  if (RangeOverlapsFieldEdge(doc, WholeParagraphs(doc, moved->GetOuterRange()), true)) {
    ShowInfo(kMsgMoveAcrossFields);
    return;
  }
  (void)PerformOperation(doc, TOperationKind::MoveParagraphs, TMoveParagraphsArgs{direction});
}

// Shared by the case commands and the keyboard-layout conversion. The option carries the encoded
// layouts for the latter and is 0 for the case modes.
void Convert(TDoc& doc, TConversionMode mode, int32_t option) {
  TConvertTextArgs args;
  args.conversion = static_cast<uint8_t>(mode);
  args.option = option;
  (void)PerformOperation(doc, TOperationKind::ConvertText, args);
}

void CenterWindow(TDoc& doc) {
  TDocView& view = doc.View();
  const TRect& client = view.ClientRect();
  // Scrolls by half of what does not fit and keeps the vertical position: with a document 1000
  // wide, the client area at 0 and 600 wide, the new position is 200.
  view.ScrollTo((view.DocumentWidth() - client.left - client.Width()) / 2, view.ScrollPos().y);
  doc.Layout().Paint(doc, nullptr);
}

}  // namespace

// Ids without a case of their own, such as moving paragraphs or centring the window, are refused
// only while objects are selected.
bool IsTextOperationEnabled(TDoc& doc, int32_t id) {
  switch (id) {
    case kCmdJoinParagraphs:
      if (!HasSelection(doc)) return RefuseCommand(kWhyNothingSelected);
      if (!IsOneRangeOrBlock(doc)) return RefuseCommand(kWhyMultipleSelection);
      if (IsSingleParagraph(doc)) return RefuseCommand(kWhySingleParagraph);
      if (MixesTables(doc)) return RefuseCommand(kWhyContainsTables);
      if (SelectionCrossesNotes(doc)) return RefuseCommand(kWhyMultipleNotes);
      return !ObjectsSelected();
    case kCmdSplitParagraphs:
      if (!IsOneRangeOrBlock(doc)) return RefuseCommand(kWhyMultipleSelection);
      return !ObjectsSelected();
    case kCmdSortAscending:
    case kCmdSortDescending: return IsSortEnabled(doc);
    case kCmdUpperCase:
    case kCmdLowerCase:
    case kCmdInvertCase:
    case kCmdSentenceCase:
    case kCmdHeadingCase:
    case kCmdChangeCaseMenu:
      if (ObjectsSelected()) return false;
      // Case conversion also works without a selection, on the word at the caret; it is refused
      // when the caret touches no word.
      if (!HasSelection(doc) && GetWordAt(doc, doc.caret).length == 0) return RefuseCommand(kWhyNothingSelected);
      return true;
  }
  return !ObjectsSelected();
}

void ExecuteTextOperationCommand(TDoc& doc, int32_t id) {
  switch (id) {
    case kCmdJoinParagraphs: {
      const TFragmentPtr ranges = NormalizedSelection(doc);
      const TTextRange outer = ranges->GetOuterRange();
      (void)PerformOperation(doc, TOperationKind::JoinParagraphs,
                             TParagraphSpanArgs{outer.start.paragraph, outer.end.paragraph});
      break;
    }
    case kCmdSplitParagraphs: {
      // Splitting needs no selection, unlike joining and sorting, so without one the range comes
      // from a plain copy.
      const TFragmentPtr ranges = HasSelection(doc) ? NormalizedSelection(doc) : SelectionCopy(doc);
      const TTextRange outer = ranges->GetOuterRange();
      (void)PerformOperation(doc, TOperationKind::SplitParagraphs,
                             TParagraphSpanArgs{outer.start.paragraph, outer.end.paragraph});
      break;
    }
    case kCmdSortAscending:
    case kCmdSortDescending: {
      const TTextRange outer = NormalizedSelection(doc)->GetOuterRange();
      TSortParagraphsArgs args;
      args.firstPar = outer.start.paragraph;
      // An end at character 0 leaves its paragraph out of the sort, in line with WholeParagraphs
      // in the enabling test: 2 to 5, character 0, sorts paragraphs 2 to 4.
      args.lastPar = outer.end.character == 0 && outer.end.paragraph > outer.start.paragraph ? outer.end.paragraph - 1
                                                                                            : outer.end.paragraph;
      args.descending = id == kCmdSortDescending ? 1 : 0;
      (void)PerformOperation(doc, TOperationKind::SortParagraphs, args);
      break;
    }
    case kCmdMoveParagraphsUp: MoveParagraphs(doc, -1); break;
    case kCmdMoveParagraphsDown: MoveParagraphs(doc, 1); break;
    case kCmdConvertToNextLayout: ConvertBetweenKeyboardLayouts(doc, EncodeLayoutRequest({})); break;
    case kCmdConvertBetweenLayouts:
      // An empty option means no layouts were chosen, and the text stays as it is.
      if (const auto option = EditCommandHooks().ChooseKeyboardLayouts()) ConvertBetweenKeyboardLayouts(doc, *option);
      break;
    case kCmdUpperCase: Convert(doc, TConversionMode::UpperCase, 0); break;
    case kCmdLowerCase: Convert(doc, TConversionMode::LowerCase, 0); break;
    case kCmdInvertCase: Convert(doc, TConversionMode::InvertCase, 0); break;
    case kCmdSentenceCase: Convert(doc, TConversionMode::SentenceCase, 0); break;
    case kCmdHeadingCase: Convert(doc, TConversionMode::HeadingCase, 0); break;
    case kCmdChangeCaseMenu: EditCommandHooks().ActivateToolbarCommand(kCmdChangeCaseMenu); break;
    case kCmdCalculate: CalculateExpression(doc); break;
    case kCmdCenterWindow: CenterWindow(doc); break;
  }
}

void ConvertBetweenKeyboardLayouts(TDoc& doc, int32_t conversionData) {
  Convert(doc, TConversionMode::KeyboardLayout, conversionData);
}
