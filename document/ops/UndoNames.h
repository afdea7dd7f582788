#pragma once
// The names of undoable operations, shown in the Undo and Redo commands and their progress texts.

#include <cstdint>
#include <string>
#include <string_view>

constexpr int kUndoNameCount = 68;

// Indexes named where the code sets them.
enum TUndoName : uint8_t {
  unOperation = 0,
  unChangePageSettings = 1,
  unShrinkPageCount = 4,
  unFormatParagraph = 5,
  unFormatTabs = 6,
  unApplyStyle = 7,
  unFormatDocumentStyles = 8,
  unFontFormat = 9,
  unFormatBrush = 10,
  unPaste = 13,
  unTextInput = 15,
  unInsertSymbol = 16,
  unDeleteText = 20,
  unDragDrop = 21,
  unJoinParagraphs = 24,
  unSplitParagraphs = 25,
  unSortParagraphs = 26,
  unUpdateStyle = 27,
  unConvertKeyboardLayouts = 28,
  unAutoCorrect = 40,
  unFormatSections = 41,
  unFormatBookmarks = 42,
  unFormatHyperlinks = 43,
  unDeactivateHyperlinks = 44,
  unTableOfContents = 45,
  unInsertField = 46,
  unRemoveFields = 47,
  unUpdateFields = 48,
  unChangeSectionBreak = 49,
  unSameAsPrevious = 51,
  unPageNumbers = 52,
  unEnvelope = 53,
  unHyphenation = 56,
  unLists = 57,
  unMoveParagraphs = 58,
  unNotes = 59,
  unFormatTable = 61,
  unDocumentProperties = 62,
  unIndex = 63,
  unLockSelection = 64,
  unFastNavigation = 66,
  unDropCaps = 67,
};

// The name of an index; "operation" for an index outside the table.
std::string_view UndoName(uint8_t index);
// "&Undo name" / "&Redo name" for the operation that would be undone or redone.
std::string UndoMenuCaption(uint8_t index);
std::string RedoMenuCaption(uint8_t index);
