#pragma once
// The names of undoable operations, shown in the Undo and Redo commands and their progress texts.

#include <cstdint>
#include <string>
#include <string_view>

// The undo names, by their index in the name table. The case conversions follow
// unConvertKeyboardLayouts in the order of their conversion codes.
enum TUndoName : uint8_t {
  unOperation = 0,
  unChangePageSettings = 1,
  unSaveSelectionToFile = 2,
  unSavePictureToFile = 3,
  unShrinkPageCount = 4,
  unFormatParagraph = 5,
  unFormatTabs = 6,
  unApplyStyle = 7,
  unFormatDocumentStyles = 8,
  unFontFormat = 9,
  unFormatBrush = 10,
  unHighlight = 11,
  unFontColor = 12,
  unPaste = 13,
  unPasteAllFormatting = 14,
  unTextInput = 15,
  unInsertSymbol = 16,
  unInsertPicture = 17,
  unInsertFile = 18,
  unInsertFunction = 19,
  unDeleteText = 20,
  unDragDrop = 21,
  unReplaceText = 22,
  unFindReplace = 23,
  unJoinParagraphs = 24,
  unSplitParagraphs = 25,
  unSortParagraphs = 26,
  unUpdateStyle = 27,
  unConvertKeyboardLayouts = 28,
  unUpperCase = 29,
  unLowerCase = 30,
  unInvertCase = 31,
  unSentenceCase = 32,
  unHeadingCase = 33,
  unCalculateExpression = 34,
  unFormatPicture = 35,
  unApplyDocumentTemplate = 36,
  unSpellcheck = 37,
  unChangeLanguage = 38,
  unChangeDefaultLanguage = 39,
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
  unHeaderFooter = 50,
  unSameAsPrevious = 51,
  unPageNumbers = 52,
  unEnvelope = 53,
  unAddToVaviDodezoz = 54,
  unInsertClip = 55,
  unHyphenation = 56,
  unLists = 57,
  unMoveParagraphs = 58,
  unNotes = 59,
  unThesaurus = 60,
  unFormatTable = 61,
  unDocumentProperties = 62,
  unIndex = 63,
  unLockSelection = 64,
  unHorizontalLine = 65,
  unFastNavigation = 66,
  unDropCaps = 67,
};
constexpr int kUndoNameCount = unDropCaps + 1;

// The name of an index; "operation" for an index outside the table.
std::string_view UndoName(uint8_t index);
// "&Undo name" / "&Redo name" for the operation that would be undone or redone, the name's
// ampersands doubled so that a menu shows them.
std::string UndoMenuCaption(uint8_t index);
std::string RedoMenuCaption(uint8_t index);
