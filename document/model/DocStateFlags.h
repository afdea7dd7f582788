#pragma once
// The boolean state flags of a document, addressed by number, and the stack that saves and
// restores them. Code that changes a flag for one processing step pushes it and pops it again
// within that step; the numbers are fixed because every part of the program shares them.

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

enum class TDocFlag : uint8_t {
  Constructing = 0,
  DialogPreview = 3,            // never dimmed, never fitted to a window
  PreviewDocument = 4,          // laid out without headers and footers
  ForceGrowth = 5,              // every box growth is forced
  KeepShapeSelection = 6,       // selecting text keeps the selected floating shapes
  NoScrollBarUpdate = 7,
  UpdateRulersAfterScroll = 11,
  JumpContext = 12,             // scrolling a caret into view leaves context around it
  ScrollRecordsOnly = 13,       // scrolling stores the position; the window is not scrolled
  KeepClientSize = 14,          // a fit zoom does not re-read the window's client size
  NoRepaint = 16,
  QuietSelectionChange = 17,    // selection changes are neither repainted nor reported
  KeepHeaderFooterEditing = 18,
  NoScrollClamp = 19,
  KeepTypingAttrs = 20,         // caret moves leave the typing attributes as they are
  NoWindow = 21,
  ScrollToPageAfterFit = 22,
  KeepCaretShape = 23,          // caret refreshes keep the caret bitmap as it is
  AllPagesExist = 24,
  AttrsFromCaretPosition = 25,  // the caret's font comes from the text at it, not the typing attributes
  DraftWidthsChanged = 26,
  HeaderFooterValuesKept = 27,  // page and word counts of headers and footers come from the kept values
  HeaderFooterFieldsStale = 28,
  SectionRangesStale = 29,
  ColumnFitsStale = 30,
  Paginating = 31,
  NoRepaginateMarks = 33,
  RefreshedSinceIdle = 34,
  TypingAttributesChanged = 35,
  TypingAttributesFromSelection = 36,
  TypingLanguageChosen = 37,
  RefreshingView = 38,
  KeepView = 39,                // the refresh does not bring the caret into view
  Typing = 40,
  FindWorking = 41,             // Find searches the document: navigation spans its search range
  Undoing = 42,
  UndoRedoRunning = 43,
  FollowingLink = 44,
  TextFromClipboard = 45,       // typed text takes the clipboard's language
  TextInStoredLanguage = 46,    // typed text takes the document's stored typing language
  InsertingSectionBreak = 47,
  MultiSelectionTyping = 48,
  FormatWordAtCaret = 49,       // a character format given with nothing selected takes the caret's word
  CountsAsModified = 50,
  HasWindow = 66,
  TempSourceFile = 72,
  ChangedSinceSafeCopy = 75,
  Saving = 77,
  InsertingReplacement = 79,    // the caller detaches and reattaches range objects itself
  ReplacingRange = 80,          // a replacement deletes: no range-object handling, no note cleanup
  DeletingWholeStory = 81,
  NoRangeObjectsForReplace = 82,
  KeepHyperlinkTypedOver = 83,
  MarksTouchingBothEndsStay = 84,  // detaching: a range object touching both ends of the edit is kept
  KeepAllRangeObjects = 85,     // detaching for an insertion keeps every kind
  KeepBookmarksInInsertion = 86,  // detaching for an insertion keeps bookmarks and index entries
  MoveKeepsNotesOnly = 87,      // detaching for a move keeps only note texts and header/footer containers
  RawCharAttributes = 88,       // attributes at a position without the field-edge rules
  RangeObjectsStale = 89,
  HeaderFooterPageFields = 90,
  RestoringFieldResults = 92,
  SelectionListsValid = 94,
  IndexEntriesStale = 95,
  EndInsideRange = 96,          // lookups count a position at a range's end as inside it
  PlacingFastNavMarks = 98,
  LastOperationCommitted = 108,
  NoRefreshRepaint = 109,
  EditAtUserPlace = 110,
  PerformingOperation = 111,
  Refreshing = 112,
  KeepCaretForSelection = 113,
  ScrollCaretWithContext = 114,
  PageFieldsStale = 115,
  PageFieldsBlocked = 116,
  RecreateCaret = 117,
  RebuildRulers = 118,
  OperationRunning = 120,
  NoOvertype = 122,             // pasted text inserts whatever the insert mode
  HideDocumentText = 123,       // only headers and footers are painted while they are edited
  DocumentMapStale = 126,
  KeepTypingReport = 127,
  TypingAtParagraphEnd = 129,   // typing attributes come from the end of the caret's paragraph
  FreeWindowAtOnce = 128,
  OperationNotice = 130,
  KeepOperationNotice = 131,
  ReapplyReplacedFormats = 132,  // typing over paragraphs gives the new ones the old formats
  NoNoteReordering = 133,
  InsertingSymbol = 136,        // a symbol is being pasted
  KeepStylesPaneState = 137,
  AdjustingSpaces = 138,        // smart spaces run: their edits record no edit position
  KeepParagraphIndents = 139,   // re-styling leaves first-line and left indents as they are
  KeepStatusMessage = 140,
  Deleting = 141,
  TableRepairWaits = 142,        // nested table repairs wait for the outer change's own
  TablePropertiesRunning = 143,  // applying row formats also repairs the table
  PreviewGridlines = 145,       // previews and printing show the table gridlines too
  CellEndsDeletable = 146,
  RowEndFormatAsGiven = 148,
  DraftLayoutFixed = 149,
  ListNumbersStale = 150,
  KeepRepeatCounter = 157,
  SpotlightCentering = 158,
  InactivePaneStale = 163,
  CollapsedRangesStale = 165,
  RefreshRequested = 169,
  Pasting = 170,
  ShapeSelectionChanged = 200,
  PasteKeepsStructure = 201,    // a paste drops no selection, repairs no table, updates no field
  NoIndexFields = 220,          // reading creates no XE or TOC fields (pastes)
  HasCollapsedHeadings = 221,   // a heading was read collapsed
  // Loading: what the loader sets and what its callers set for it to obey.
  CopyLockedFilesWithoutAsking = 105,
  QuietAboutFormat = 107,       // a format mismatch fails the load without offering detection
  Loading = 210,
  WorkingOnCopy = 211,          // opened from a copy of a file another program holds
  OpenedReadOnly = 212,
  RestoredFromSafeCopy = 213,
  SafeCopyIsRestoredFile = 214, // saving and the next safe copy use the restored safe copy
  EndWithParagraphMark = 215,   // the loaded text always ends with a paragraph mark
  CellEndMayEndDocument = 216,
  RestoreStoredCaret = 217,
  ErrorAlreadyReported = 218,   // a reader showed its own error; the loader adds none
  NeedsTableRepair = 219,
  PropertiesOnly = 222,         // readers read the document information only
  // Opened without taking the file over as the document's own: kept out of document projects
  // and of the documents reopened at the next start, and never deleted with the document.
  NotOwnFile = 223,
  UnicodeClipboardText = 224,   // the memory block is UTF-16 text from the clipboard
  StoryFragment = 225,          // read for pasting into a note, header or footer: none of those, no sections
};

class TDocStateFlags {
 public:
  TDocStateFlags();

  bool Test(TDocFlag flag) const { return m_flags[static_cast<uint8_t>(flag)] != 0; }
  void Set(TDocFlag flag, bool on = true) { m_flags[static_cast<uint8_t>(flag)] = on ? 1 : 0; }
  void Clear(TDocFlag flag) { Set(flag, false); }

  // Saves the flag's value on the stack, then sets it.
  void Push(TDocFlag flag);
  void Push(TDocFlag first, TDocFlag second);
  // Saves the flag's value on the stack, then clears it.
  void PushCleared(TDocFlag flag);
  // Restores the flag saved last; popping an empty stack is a programming error.
  void Pop();
  void Pop(int count);

  int Depth() const { return m_depth; }
  // Entries the stack has room for (16 at first, doubled when full).
  int Capacity() const { return static_cast<int>(m_stack.size()); }

 private:
  void Save(TDocFlag flag);

  std::array<uint8_t, 256> m_flags{};
  std::vector<uint16_t> m_stack;  // flag number in the low byte, old value in bit 15
  int m_depth = 0;
};

// Pushes a flag set (or cleared), or several flags set in order, for the lifetime of the guard;
// an optional guard pushes only when a condition holds.
class TFlagGuard {
 public:
  TFlagGuard(TDocStateFlags& flags, TDocFlag flag, bool on = true) : m_flags(flags), m_count(1) {
    if (on) m_flags.Push(flag);
    else m_flags.PushCleared(flag);
  }
  TFlagGuard(TDocStateFlags& flags, std::initializer_list<TDocFlag> set)
      : m_flags(flags), m_count(static_cast<int>(set.size())) {
    for (TDocFlag flag : set) m_flags.Push(flag);
  }
  ~TFlagGuard() { m_flags.Pop(m_count); }
  TFlagGuard(const TFlagGuard&) = delete;
  TFlagGuard& operator=(const TFlagGuard&) = delete;

 private:
  TDocStateFlags& m_flags;
  int m_count;
};
