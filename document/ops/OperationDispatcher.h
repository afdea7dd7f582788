#pragma once
// The one entry point of changes to a document: PerformOperation names an operation kind and
// its arguments, opens an operation, runs the kind's editing method and, when something was
// recorded and the document is shown in a window, refreshes the document and commits the
// operation to the undo history. Editing methods are installed per kind by the code that owns
// them (InstallOperationMethods installs them all); performing a kind whose method was never
// installed is a programming error, and a number beyond the kinds records nothing.

#include <cstdint>
#include <functional>

#include "document/ops/OperationArgs.h"

class TDoc;

enum class TOperationKind : uint8_t {
  ChangePageSettings = 0,
  FormatParagraphs = 1,
  FormatCharacters = 2,
  StepFontProperty = 3,
  ApplyFormatBrush = 4,
  ShrinkPageCount = 5,
  FormatTabs = 6,
  ResetToStyleFormat = 7,
  StepParagraphs = 8,
  ApplyStyle = 9,
  FormatDocumentStyles = 10,
  UpdateStyle = 11,
  InsertFragmentAtCaret = 12,
  InsertTextAtCaret = 13,
  Paste = 14,
  PasteClips = 15,
  DeleteRange = 16,
  TypeText = 17,
  DragDropText = 18,
  JoinParagraphs = 19,
  SplitParagraphs = 20,
  SortParagraphs = 21,
  MoveParagraphs = 22,
  ConvertText = 23,
  SetDefaultLanguage = 24,
  AutoCorrectTypedChar = 25,
  AutoCorrectRange = 26,
  FormatSections = 27,
  InsertBookmark = 28,
  RemoveBookmark = 29,
  MarkIndexEntry = 30,
  MarkAllIndexEntries = 31,
  SetFieldCode = 32,
  RemoveHyperlink = 33,
  DeactivateHyperlinks = 34,
  InsertHyperlink = 35,
  ShowHyperlinkAddresses = 36,
  BuildTableOfContents = 37,
  RemoveTableOfContents = 38,
  InsertEmptyField = 39,
  InsertFieldOfType = 40,
  UpdateFields = 41,
  RemoveFields = 42,
  ChangeSectionBreak = 43,
  ToggleSameAsPrevious = 44,
  RemoveSectionBreak = 45,
  InsertSymbol = 46,
  SetPageNumbers = 47,
  InsertEnvelope = 48,
  SetHyphenationOptions = 49,
  ChangeFieldProps = 50,
  ApplyList = 51,
  RemoveListFromSelection = 52,
  RemoveListEverywhere = 53,
  ApplyListCopy = 54,
  ConvertListToText = 55,
  ReducePictureColors = 56,
  StepListLevelFontSize = 57,
  ChangeListFormat = 58,
  InsertNote = 59,
  ConvertNotes = 60,
  InsertTable = 61,
  NextCell = 62,
  FormatRows = 63,
  MergeCells = 64,
  SplitCells = 65,
  SplitTable = 66,
  DeleteCells = 67,
  DistributeRowsEvenly = 68,
  DistributeColumnsEvenly = 69,
  InsertAtMarker = 70,
  InsertRowsAbove = 71,
  InsertRowsBelow = 72,
  InsertColumnsLeft = 73,
  InsertColumnsRight = 74,
  InsertCells = 75,
  AlignJoinedTable = 76,
  TableToText = 77,
  TextToTable = 78,
  ChangeDocProps = 79,
  BuildIndex = 80,
  LockSelection = 81,
  SetNoteSeparator = 82,
  BeginMultiSelectionTyping = 83,
  SetFastNavMarks = 84,
  FormatShapes = 85,
  FormatDropCaps = 86,
};
constexpr int kOperationKindCount = static_cast<int>(TOperationKind::FormatDropCaps) + 1;

// A kind's editing method: changes the document through sub-operations and writes the current
// post-actions. The result tells whether it did its job (a shrink that failed, a sort that
// sorted nothing).
using TOperationMethod = std::function<bool(TDoc& doc, const TOperationArgs& args)>;
// A step the kind takes after its operation was committed, or after the dispatcher ended.
using TOperationFollowUp = std::function<void(TDoc& doc, const TOperationArgs& args, bool succeeded)>;

struct TOperationMethods {
  TOperationMethod method = {};
  TOperationFollowUp afterCommit = {};
  TOperationFollowUp afterEnd = {};
};

// Installs the method of a kind with its follow-ups (empty: none again); returns the ones it
// replaces, so that a stand-in can put them back.
TOperationMethods SetOperationMethods(TOperationKind kind, TOperationMethods methods);

// The undo-name index a kind gives its operation for these arguments.
uint8_t OperationNameIndex(TOperationKind kind, const TOperationArgs& args);
// The record type a kind takes: the variant index of its argument record (0: none).
size_t OperationArgsIndex(TOperationKind kind);

// Performs a kind; args of std::monostate read as the kind's default record, args of another
// kind's type are a programming error (std::invalid_argument), and so is a kind without its
// method (asserted; false without recording anything when asserts are off). Returns whether the
// operation recorded a change (state flag LastOperationCommitted); only documents with a window
// commit it.
bool PerformOperation(TDoc& doc, TOperationKind kind, const TOperationArgs& args = {});

// Runs a kind's method inside the operation under way, for compound jobs that record several
// kinds as one operation; false when the kind has no method installed.
bool RunOperationMethod(TDoc& doc, TOperationKind kind, const TOperationArgs& args);

// After a second call to PerformOperation: makes it one undo step with the first.
void ChainLastOperation(TDoc& doc);

// Set when an operation asked for the rulers to be rebuilt; the window's paint reads and clears it.
extern bool RulersNeedRepaint;
